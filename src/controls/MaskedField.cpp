#include "controls/MaskedField.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

MaskedField::MaskedField(const QString& inputMask, QWidget* parent) : QLineEdit(parent)
{
    setInputMask(inputMask);
    m_emptyText = QLineEdit::text();
}

MaskedField::~MaskedField() = default;

bool MaskedField::isBlank() const
{
    return QLineEdit::text() == m_emptyText;
}

QString MaskedField::text() const
{
    return isBlank() ? QString() : QLineEdit::text();
}

void MaskedField::setCueText(const QString& cue)
{
    if (cue == m_cueText)
        return;
    m_cueText = cue;
    update();
}

void MaskedField::keyPressEvent(QKeyEvent* event)
{
    emit keyDown(event->text());
    QLineEdit::keyPressEvent(event);
}

void MaskedField::paintEvent(QPaintEvent* event)
{
    // A blank field shows its cue, or nothing at all: the mask's separators appear only while the user
    // types into the field.
    if (!isBlank() || (m_cueText.isEmpty() && hasFocus())) {
        QLineEdit::paintEvent(event);
        return;
    }
    // Drawn as QLineEdit draws its placeholder: the frame, then the cue in the placeholder colour inside
    // the same margins, and the cursor where the field has the focus.
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    area = area.marginsRemoved(textMargins());
    painter.setClipRect(area);
    constexpr int horizontalMargin = 2;
    const QFontMetrics metrics = fontMetrics();
    const int lineHeight = qMax(metrics.boundingRect(m_cueText).height(), metrics.height());
    const QRect line(area.x() + horizontalMargin, area.y() + (area.height() - lineHeight + 1) / 2,
                     area.width() - 2 * horizontalMargin, lineHeight);
    painter.setPen(palette().placeholderText().color());
    painter.drawText(line, QStyle::visualAlignment(Qt::LeftToRight, alignment()),
                     metrics.elidedText(m_cueText, Qt::ElideRight, line.width()));
    if (hasFocus() && !isReadOnly()) {
        const QRect cursor = cursorRect();
        painter.fillRect(QRect(cursor.center().x(), cursor.top(), 1, cursor.height()), palette().text());
    }
}
