#pragma once

#include <QString>

// What the setup assistant and the preferences share: the rules of the account key and sender fields.
namespace SettingsFields {

// Characters of an account key.
constexpr int appKeyLength = 8;

// The sender field's mask: up to 16 digits for a number, up to 11 letters and digits for a text.
[[nodiscard]] QString senderMask(bool isNumber);
// The tip on the sender field.
[[nodiscard]] QString senderToolTip();

} // namespace SettingsFields
