#include "controls/ControlText.h"

#include "platform/LineEnds.h"

#include <QLabel>

namespace ControlText {

QString literalCaption(const QString& text)
{
    QString caption = text;
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QLabel* addPlainLabel(DesignLayout& layout, QWidget* parent, const QString& name, QRect design, const QString& text,
                      Qt::Alignment alignment, DesignLayout::Locks locks)
{
    auto* label = layout.add<QLabel>(parent, name, design, locks);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    label->setText(text);
    return label;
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
