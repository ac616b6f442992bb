#pragma once

#include "core/AppSettings.h"
#include "core/SettingsRow.h"

#include <QString>

// What the setup assistant and the preferences share: the rules of the account key and sender fields, the
// two forms a flag takes, and the settings row both store.
namespace SettingsFields {

// Characters of an account key.
constexpr int appKeyLength = 8;

// The sender field's mask: up to 16 digits for a number, up to 11 letters and digits for a text.
[[nodiscard]] QString senderMask(bool isNumber);
// The tip on the sender field.
[[nodiscard]] QString senderToolTip();

// A flag as the application holds it: "true" or "false".
[[nodiscard]] QString heldFlag(bool on);
// A flag as the settings windows store it: "True" or "False".
[[nodiscard]] QString storedFlag(bool on);

// The row for the settings as given, every column as they hold it, but show_assistant left out (NULL), so
// that the setup assistant no longer opens at start.
[[nodiscard]] SettingsRow::Values row(const AppSettings& settings);

} // namespace SettingsFields
