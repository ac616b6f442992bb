/*
 * Prepares labels, captions and combo boxes so that text appears literally and fits its place. The
 * functions keep no state; those that measure rely on the widget's current font and style, so call
 * them after these are set.
 */
#include "controls/ControlText.h"

#include "platform/LineEnds.h"

#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace ControlText {

QString literalCaption(const QString& text)
{
    // Works on a copy, as replace changes the string in place: "A & B" becomes "A && B".
    QString caption = text;
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QLabel* addPlainLabel(DesignLayout& layout, QWidget* parent, const QString& name, QRect design, const QString& text,
                      Qt::Alignment alignment, DesignLayout::Locks locks)
{
    auto* label = layout.add<QLabel>(parent, name, design, locks);
    // Set before the text, so that the label never guesses whether it is markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    label->setText(text);
    return label;
}

int comboBoxWidth(const QComboBox& box)
{
    // Filled by hand because QComboBox keeps its own initStyleOption protected.
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.frame = box.hasFrame();
    option.iconSize = box.iconSize();
    option.subControls = QStyle::SC_All;
    const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box);
    // The style draws the chosen row one pixel in from either side of its field.
    const int chrome = box.width() - field.width() + 2;
    // A box without rows yields the chrome alone. With a width of 120, a field of 96 and a widest
    // row of 80, the result is 80 + 26 = 106.
    int widest = 0;
    for (int row = 0; row < box.count(); ++row)
        widest = std::max(widest, box.fontMetrics().horizontalAdvance(box.itemText(row)));
    return widest + chrome;
}

void setFittingPointSize(QLabel& label, qreal points, QSize room)
{
    // Below this a heading would no longer stand out from the text around it.
    constexpr qreal smallest = 8;
    QFont font = label.font();
    font.setPointSizeF(points);
    label.setFont(font);
    const auto fits = [&label, room] {
        const QSize needed = label.sizeHint();
        return needed.width() <= room.width() && needed.height() <= room.height();
    };
    // The size hint follows the label's font, so each half-point step is applied before measuring
    // again. The loop can end with text that still does not fit.
    while (!fits() && font.pointSizeF() > smallest) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        label.setFont(font);
    }
}

void setLabel(QLabel& label, const QString& text, bool severalLines)
{
    label.setTextFormat(Qt::PlainText);
    label.setText(LineEnds::toDisplay(text));
    label.setWordWrap(severalLines);
    label.setAlignment(Qt::AlignLeft | (severalLines ? Qt::AlignTop : Qt::AlignVCenter));
    label.setTextInteractionFlags(Qt::NoTextInteraction);
}

} // namespace ControlText
