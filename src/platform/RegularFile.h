#pragma once

#include <QString>

class QFile;

// Opening a file the user chose, which may be, or may become before it is read, something other than a file: a
// named pipe, a device or a socket. Reading one of those may wait for ever (a pipe without a writer) or never
// end (a device), and on the thread that draws the windows nothing may wait.
namespace RegularFile {

enum class Opened
{
    Yes,
    // The path names a pipe, a device or a socket.
    NotRegular,
    // Missing, not readable, or any other failure.
    Failed,
};

// Opens path for reading without waiting on what it names, and keeps it open in file only when it is a regular
// file (symbolic links followed): the check looks at what was opened, so that nothing swapped in between counts.
[[nodiscard]] Opened openForReading(QFile& file, const QString& path);

// Whether path names something that exists and is no regular file (symbolic links followed).
[[nodiscard]] bool isSpecial(const QString& path);

// Whether path names a regular file (symbolic links followed): not missing, no folder, nothing special.
[[nodiscard]] bool isRegular(const QString& path);

// The program's own text that names the refused file.
[[nodiscard]] QString notRegularText(const QString& path);

} // namespace RegularFile
