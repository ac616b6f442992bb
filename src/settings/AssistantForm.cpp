#include "settings/AssistantForm.h"

#include "settings/SettingsFields.h"

AppSettings AssistantForm::applied(const AppSettings& before) const
{
    AppSettings after = before;
    after.AppKey = AppKey;
    after.Sender = Sender;
    after.Sender_Number = SettingsFields::heldFlag(senderIsNumber);
    return after;
}

SettingsRow::Values AssistantForm::row(const AppSettings& applied) const
{
    AppSettings written = applied;
    written.Sender_Number = SettingsFields::storedFlag(senderIsNumber);
    return SettingsFields::row(written);
}
