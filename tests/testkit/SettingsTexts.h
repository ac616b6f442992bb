#pragma once

#include "core/SettingsRow.h"

class Database;
class Settings;

// Settings stored as texts, the way an older version or a hand edit leaves them in the file.
namespace SettingsTexts {

// Sets the named columns of the settings row to the texts as given, the other columns as they are, and lets the
// settings read the row as a start would (which tells whoever follows them). False when either step fails.
[[nodiscard]] bool store(Database& db, Settings& settings, const SettingsRow::Values& texts);

} // namespace SettingsTexts
