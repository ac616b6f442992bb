#pragma once

#include <QString>
#include <QStringList>

// The small program crash-helper writes its database over and over, so that a test can kill it with SIGKILL at
// any moment: `crash-helper <work> <folder>`. It opens the live database in the folder (made by the test),
// writes "ready", then does its work again and again, writing "done" after each time, until it is killed (or,
// should nobody kill it, a minute has passed).
namespace CrashHelper {

// Where the built helper is.
[[nodiscard]] QString program();

// What the helper does each time, named as on its command line.
namespace Work {
// Imports importRows contacts as the import window does, in committed slices.
constexpr const char* import = "import";
// Writes a backup of the live database to backupFile().
constexpr const char* backup = "backup";
// Restores the live database from the backups restoreFiles() in turn (the restored file is the live one from
// then on), checking each in a process of its own as the program does.
constexpr const char* restore = "restore";
// Rewrites the settings row, its sender taking the texts of settingsSenders() in turn.
constexpr const char* settings = "settings";
// Saves the templates, taking the lists of templateSets() in turn.
constexpr const char* templates = "templates";
} // namespace Work

constexpr int importRows = 3000;

// The files in the helper's folder.
[[nodiscard]] QString liveFile(const QString& folder);
[[nodiscard]] QString backupFile(const QString& folder);
[[nodiscard]] QStringList restoreFiles(const QString& folder);

// The contact that import row i (from 0) stores: name, first name, company and phone, each naming i.
[[nodiscard]] QStringList importedContact(int i);
// Sender and key of a settings row that the helper writes: the key is the sender with "-key".
[[nodiscard]] const QStringList& settingsSenders();
[[nodiscard]] QString settingsKey(const QString& sender);
[[nodiscard]] const QList<QStringList>& templateSets();

// The helper's main(): does the work its arguments name; 2 for arguments it does not know.
[[nodiscard]] int run(int argc, char** argv);

} // namespace CrashHelper
