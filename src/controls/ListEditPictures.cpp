/*
 * Draws three small pictures for list editing with QPainter and makes icon-only tool buttons that
 * show them. The picture functions pass a file name and a drawing function to Pictures::get, so
 * the drawing code is reached through that call. addButton has the layout create and place the
 * button, then chooses picture and spoken name together from the action.
 */
#include "controls/ListEditPictures.h"

#include "core/Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

namespace {

constexpr int side = 16;
const QColor ink(0x40, 0x40, 0x40);

QImage drawAdd()
{
    QImage picture = Pictures::transparent(side, side);
    QPainter painter(&picture);
    // The upright bar covers x 7 to 8 and y 3 to 12, the level bar the same turned round, so the
    // plus leaves 3 pixels free on all four sides of the 16.
    painter.fillRect(QRect(7, 3, 2, 10), ink);
    painter.fillRect(QRect(3, 7, 10, 2), ink);
    return picture;
}

QImage drawRemove()
{
    QImage picture = Pictures::transparent(side, side);
    QPainter painter(&picture);
    painter.fillRect(QRect(3, 7, 10, 2), ink);
    return picture;
}

// A pencil lying from the lower left to the upper right.
QImage drawEdit()
{
    QImage picture = Pictures::transparent(side, side);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    body.moveTo(3, 11);
    body.lineTo(11, 3);
    body.lineTo(13, 5);
    body.lineTo(5, 13);
    body.closeSubpath();
    painter.fillPath(body, ink);
    // The tip shares the edge from (3, 11) to (5, 13) with the body, so the two shapes join;
    // moving one means moving the other.
    QPainterPath tip;
    tip.moveTo(3, 11);
    tip.lineTo(5, 13);
    tip.lineTo(2, 14);
    tip.closeSubpath();
    painter.fillPath(tip, ink);
    return picture;
}

} // namespace

namespace ListEditPictures {

QImage add_icon()
{
    return Pictures::get(QStringLiteral("add_icon.png"), drawAdd);
}

QImage remove_icon()
{
    return Pictures::get(QStringLiteral("remove_icon.png"), drawRemove);
}

QImage edit_icon()
{
    return Pictures::get(QStringLiteral("edit_icon.png"), drawEdit);
}

QToolButton* addButton(DesignLayout& layout, QWidget* parent, const QString& name, QRect design, Action action,
                       DesignLayout::Locks locks)
{
    auto* button = layout.add<QToolButton>(parent, name, design, locks);
    QImage picture;
    switch (action) {
    case Action::Add:
        picture = add_icon();
        button->setAccessibleName(QStringLiteral("Hinzufügen"));
        break;
    case Action::Remove:
        picture = remove_icon();
        button->setAccessibleName(QStringLiteral("Entfernen"));
        break;
    case Action::Edit:
        picture = edit_icon();
        button->setAccessibleName(QStringLiteral("Bearbeiten"));
        break;
    }
    button->setIcon(QIcon(QPixmap::fromImage(picture)));
    // Without this the style's own icon size would apply, which need not be the 16 pixels the
    // pictures are drawn at.
    button->setIconSize(QSize(side, side));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace ListEditPictures
