#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

class Database;

// Copies the program's database into a backup file and back, table by table inside the database
// engine. The copy is always built in a new temporary file beside its destination, checked, and only
// then renamed into place: a failure leaves neither a half-written backup nor a damaged live database.
//
// Only the program's own tables are taken from a source file, each by its one stored CREATE TABLE
// statement; nothing else in the file (views, triggers, further statements) ever runs.
class DatabaseBackup
{
public:
    // Files are opened and made with this key, the live database's.
    explicit DatabaseBackup(QByteArray key);
    ~DatabaseBackup();

    // Writes a copy of the live database to target; an existing target is replaced only on success.
    [[nodiscard]] bool backup(const Database& live, const QString& target);

    // Replaces the live database file by one built from the backup file. On success live is closed and
    // stays so: the program must end. On failure live is open and unchanged.
    [[nodiscard]] bool restore(Database& live, const QString& backupFile);

    // What went wrong last, for the log; never holds the key.
    [[nodiscard]] const QString& lastError() const { return m_error; }

private:
    struct Table
    {
        QString name;
        QString sql;
    };
    struct Source
    {
        std::vector<Table> tables;
        bool hasSequence = false;
    };

    [[nodiscard]] std::optional<Source> readSource(const QString& file);
    [[nodiscard]] bool build(const QString& sourceFile, const Source& source, const QString& targetFile);
    // Record the failure and return false.
    bool fail(const QString& what);
    bool fail(const QString& what, const Database& db);

    QByteArray m_key;
    QString m_error;
};
