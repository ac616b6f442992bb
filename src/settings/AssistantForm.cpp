/*
 * Copies the entered fields into an otherwise default-constructed SettingsChange.
 */
#include "settings/AssistantForm.h"

SettingsChange AssistantForm::change() const
{
    SettingsChange change;
    change.appKey = AppKey;
    change.sender = Sender;
    change.senderIsNumber = senderIsNumber;
    return change;
}
