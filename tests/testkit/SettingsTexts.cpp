#include "testkit/SettingsTexts.h"

#include "core/Settings.h"

namespace SettingsTexts {

bool store(Database& db, Settings& settings, const SettingsRow::Values& texts)
{
    return SettingsRow(db).update(texts) && settings.load();
}

} // namespace SettingsTexts
