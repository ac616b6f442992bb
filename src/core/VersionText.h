#pragma once

#include <QString>

// The version as the database, the update check and the about window write it: major, ".", then
// minor and bug-fix number written together (2.0.0 gives "2.00", 1.2.10 gives "1.210").
[[nodiscard]] QString VersionText(int major, int minor, int bug);
// The running build's version.
[[nodiscard]] QString VersionText();
