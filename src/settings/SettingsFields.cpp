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

QString heldFlag(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

QString storedFlag(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

SettingsRow::Values row(const AppSettings& settings)
{
    return {
        {QStringLiteral("appkey"), settings.AppKey},
        {QStringLiteral("send_number"), settings.Sender_Number},
        {QStringLiteral("sender"), settings.Sender},
        {QStringLiteral("search_updates"), settings.search_updates},
        {QStringLiteral("admin_password"), settings.AdminPassword},
        {QStringLiteral("user_password"), settings.UserPassword},
        {QStringLiteral("use_gateway1"), settings.use_gateway1},
        {QStringLiteral("use_gateway2"), settings.use_gateway2},
        {QStringLiteral("use_gateway3"), settings.use_gateway3},
        {QStringLiteral("use_gateway4"), settings.use_gateway4},
        {QStringLiteral("use_gateway10"), settings.use_gateway10},
        {QStringLiteral("use_gateway11"), settings.use_gateway11},
        {QStringLiteral("use_gateway20"), settings.use_gateway20},
        {QStringLiteral("use_gateway21"), settings.use_gateway21},
        {QStringLiteral("drafts_admin"), settings.drafts_admin},
        {QStringLiteral("disable_text"), settings.disable_text},
        {QStringLiteral("use_growl"), settings.use_growl},
    };
}

} // namespace SettingsFields
