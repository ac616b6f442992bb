/*
 * Takes the two backup commands from the choice of a file to the closing message. Both work on
 * app.DBprefs() with a DatabaseBackup made for that one call, and share the file dialog's settings
 * and the wording of failures. Backup runs straight through, while restore hands its work to
 * guardAdmin() as a callback, so its outcome does not reach the caller.
 */
#include "core/BackupCommands.h"

#include "core/App.h"
#include "core/AppWindows.h"
#include "core/DatabaseBackup.h"
#include "core/FileTypes.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/RegularFile.h"
#include "platform/SpecialFolders.h"

#include "BuildSettings.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

FileDialogRequest backupFileRequest(App& app)
{
    return {QStringLiteral("Backup"), app.platform().folders.documents(), QStringLiteral("backup_kvelta.pref"),
            FileTypes::Pref().filter()};
}

// The failure's text, with the reason where the user can act on it.
QString withReason(const QString& failure, const DatabaseBackup& copier, const QString& file)
{
    // Other causes reach only the log, where both callers write lastError().
    if (!copier.refusedNotRegular())
        return failure;
    return failure + QStringLiteral("\n\n") + RegularFile::notRegularText(file);
}

void restoreChosenFile(App& app)
{
    Platform& platform = app.platform();
    const QString file = platform.fileDialogs.openFile(backupFileRequest(app));
    if (file.isEmpty())
        return;
    // Asked before any data is touched: up to here only a path has been chosen, and any answer but
    // yes ends the command without a message.
    if (!platform.dialogs.askYesNo(
            QStringLiteral("Achtung!\n\nBeim Wiederherstellen der Daten aus einer Datensicherung gehen Ihre "
                           "jetzigen Daten unwiederruflich verloren.\nMöchten Sie den Vorgang fortsetzen?")))
        return;
    DatabaseBackup copier{Passphrase(BuildSettings::DatabaseKey), QCoreApplication::applicationFilePath()};
    if (!copier.restore(app.DBprefs(), file)) {
        qWarning().noquote() << "Restore failed:" << copier.lastError();
        platform.dialogs.message(withReason(QStringLiteral("Fehler beim Wiederherstellen."), copier, file));
        return;
    }
    platform.dialogs.message(QStringLiteral("Wiederherstellung erfolgreich.\n\nDamit die Änderungen aktiv werden, "
                                            "muss sich das Programm jetzt neu Starten. Das Programm beendet sich "
                                            "deshalb jetzt."));
    // Reached only after a successful restore; each earlier return leaves the program running.
    app.quit(0);
}

} // namespace

namespace BackupCommands {

bool backup(App& app)
{
    Platform& platform = app.platform();
    const QString target = platform.fileDialogs.saveFile(backupFileRequest(app));
    // An empty path, as when no file was chosen, still counts as a handled command: true, and no
    // message.
    if (target.isEmpty())
        return true;
    DatabaseBackup copier{Passphrase(BuildSettings::DatabaseKey), QCoreApplication::applicationFilePath()};
    if (copier.backup(app.DBprefs(), target)) {
        platform.dialogs.message(QStringLiteral("Sicherung erfolgreich."));
    } else {
        qWarning().noquote() << "Backup failed:" << copier.lastError();
        platform.dialogs.message(withReason(QStringLiteral("Fehler beim Sichern."), copier, target));
    }
    return true;
}

bool restore(App& app)
{
    // A restore rewrites the settings, the passwords among them.
    app.windows().guardAdmin([&app] { restoreChosenFile(app); });
    return true;
}

} // namespace BackupCommands
