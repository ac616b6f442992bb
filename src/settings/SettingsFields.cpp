/*
 * Provides fixed texts for the sender field, where the length of the mask, 16 or 11 places,
 * doubles as the field's length limit.
 */
#include "settings/SettingsFields.h"

namespace SettingsFields {

QString senderMask(bool isNumber)
{
    return isNumber ? QStringLiteral("################") : QStringLiteral("AAAAAAaaaaa");
}

QString senderToolTip()
{
    return QStringLiteral("11 Zeichen Text / 16 Zeichen Ziffern\nNICHT erlaubt sind Umlaute, Leerzeichen oder\n"
                          "Sonderzeichen. Bitte beachten.");
}

} // namespace SettingsFields
