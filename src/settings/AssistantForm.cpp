#include "settings/AssistantForm.h"

AppSettings AssistantForm::applied(const AppSettings& before) const
{
    AppSettings after = before;
    after.AppKey = AppKey;
    after.Sender = Sender;
    after.Sender_Number = senderIsNumber ? QStringLiteral("true") : QStringLiteral("false");
    return after;
}

SettingsRow::Values AssistantForm::row(const AppSettings& applied) const
{
    return {
        {QStringLiteral("appkey"), applied.AppKey},
        {QStringLiteral("send_number"), senderIsNumber ? QStringLiteral("True") : QStringLiteral("False")},
        {QStringLiteral("sender"), applied.Sender},
        {QStringLiteral("search_updates"), applied.search_updates},
        {QStringLiteral("admin_password"), applied.AdminPassword},
        {QStringLiteral("user_password"), applied.UserPassword},
        {QStringLiteral("use_gateway1"), applied.use_gateway1},
        {QStringLiteral("use_gateway2"), applied.use_gateway2},
        {QStringLiteral("use_gateway3"), applied.use_gateway3},
        {QStringLiteral("use_gateway4"), applied.use_gateway4},
        {QStringLiteral("use_gateway10"), applied.use_gateway10},
        {QStringLiteral("use_gateway11"), applied.use_gateway11},
        {QStringLiteral("use_gateway20"), applied.use_gateway20},
        {QStringLiteral("use_gateway21"), applied.use_gateway21},
        {QStringLiteral("drafts_admin"), applied.drafts_admin},
        {QStringLiteral("disable_text"), applied.disable_text},
        {QStringLiteral("use_growl"), applied.use_growl},
    };
}
