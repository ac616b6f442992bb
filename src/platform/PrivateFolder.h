#pragma once

#include <QString>

// Folders that only the user may enter (mode 0700).
namespace PrivateFolder {

// Makes every missing folder of path, each one for the user alone; folders already there stay as
// they are. True when path is a folder afterwards.
[[nodiscard]] bool create(const QString& path);

// Whether path is a folder of the user's own, not a symbolic link, that nobody else may enter.
[[nodiscard]] bool isPrivate(const QString& path);

// Makes path a folder of the user's own that nobody else may enter: made when missing, its mode
// narrowed when it is the user's own. False when it belongs to someone else or is no folder.
[[nodiscard]] bool ensure(const QString& path);

} // namespace PrivateFolder
