#pragma once

#include <QString>
#include <QStringList>

// A kind of file the dialogs offer: its name and extensions (".pref").
struct FileType
{
    QString name;
    QStringList extensions;

    // The Qt name filter for dialogs, "pref (*.pref)".
    [[nodiscard]] QString filter() const;
};

namespace FileTypes {

// Import and export files: ".text", ".txt" and ".csv".
[[nodiscard]] const FileType& TextPlain();
// Backups of the database: ".pref".
[[nodiscard]] const FileType& Pref();

} // namespace FileTypes
