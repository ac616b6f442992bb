#pragma once

#include "core/Passphrase.h"

#include <QString>

class Database;

// Copies the program's database into a backup file and back. The copy is always built in a new hidden
// temporary file beside its destination, checked, and only then renamed into place: a failure leaves
// neither a half-written backup nor a damaged live database. Temporary files that a killed program
// left behind are removed by the next backup, restore or start.
//
// A copy holds the program's own tables for the source's version, filled column by column with bound
// values (DatabaseCopy); no SQL text from a file ever runs. A chosen backup file is only ever opened by
// a check in a process of its own (BackupCheck), which also builds the restored database.
//
// A destination that is a symbolic link is written through: its target gets the new file and the
// link stays.
class DatabaseBackup
{
public:
    // Files are opened and made with this passphrase, the live database's. checkProgram runs the check of a
    // backup before a restore (normally the running executable).
    DatabaseBackup(Passphrase passphrase, QString checkProgram);
    ~DatabaseBackup();

    // Writes a copy of the live database to target; an existing target is replaced only on success.
    [[nodiscard]] bool backup(Database& live, const QString& target);

    // Replaces the live database file by one built from the backup file. On success live is closed and
    // stays so: the program must end. On failure live is open and unchanged.
    [[nodiscard]] bool restore(Database& live, const QString& backupFile);

    // What went wrong last, for the log; never holds the key.
    [[nodiscard]] const QString& lastError() const { return m_error; }
    // Whether the last failure was a chosen file that is a pipe, a device or a socket.
    [[nodiscard]] bool refusedNotRegular() const { return m_notRegular; }

    // Removes the temporary files that a killed backup or restore left beside file.
    static void removeLeftovers(const QString& file);

    // Where writing to path ends up: the final target of a symbolic link (also of one whose target is
    // missing), else path itself.
    [[nodiscard]] static QString resolvedPath(const QString& path);

private:
    // The built file opens with the key and holds the program's tables and nothing else.
    [[nodiscard]] bool isProgramDatabase(const QString& file);
    // Record the failure and return false.
    bool fail(const QString& what);
    bool fail(const QString& what, const Database& db);

    Passphrase m_passphrase;
    QString m_checkProgram;
    QString m_error;
    bool m_notRegular = false;
};
