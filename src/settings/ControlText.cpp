/*
 * Prepares texts for Qt controls so that their characters are shown, not interpreted.
 */
#include "settings/ControlText.h"

#include "platform/LineEnds.h"

#include <QLabel>

namespace ControlText {

QString literalCaption(const QString& text)
{
    QString caption = text;
    // "R&D" becomes "R&&D", which Qt draws as "R&D".
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void setLabel(QLabel& label, const QString& text, bool severalLines)
{
    // Set before the text, so Qt never guesses at markup.
    label.setTextFormat(Qt::PlainText);
    label.setText(LineEnds::toDisplay(text));
    label.setWordWrap(severalLines);
    label.setAlignment(Qt::AlignLeft | (severalLines ? Qt::AlignTop : Qt::AlignVCenter));
    label.setTextInteractionFlags(Qt::NoTextInteraction);
}

} // namespace ControlText
