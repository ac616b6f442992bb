#pragma once

#include "core/AppSettings.h"
#include "core/SettingsRow.h"

#include <QString>

// What the setup assistant's Finish makes of the settings: the account key, the sender and its kind as
// entered, every other setting as the application holds it.
struct AssistantForm
{
    QString AppKey;
    QString Sender;
    bool senderIsNumber = true;

    // The settings after Finish: Sender_Number "true" or "false".
    [[nodiscard]] AppSettings applied(const AppSettings& before) const;
    // The row Finish writes: send_number "True" or "False", the other settings written back as they are
    // held, show_assistant left out (NULL), so that the assistant no longer opens at start.
    [[nodiscard]] SettingsRow::Values row(const AppSettings& applied) const;
};
