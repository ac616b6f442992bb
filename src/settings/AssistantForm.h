#pragma once

#include "core/SettingsChange.h"

#include <QString>

// What the setup assistant's Finish makes of the settings: the account key, the sender and its kind as
// entered; every other setting is written back as it is stored.
struct AssistantForm
{
    QString AppKey;
    QString Sender;
    bool senderIsNumber = true;

    [[nodiscard]] SettingsChange change() const;
};
