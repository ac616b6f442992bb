#pragma once

#include "core/RecordSet.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <optional>
#include <utility>
#include <vector>

struct sqlite3;

// One encrypted SQLite file, opened with a key. Every value goes into a statement as a bound
// parameter. Statements commit on their own unless a transaction was begun; then commit() or
// rollback() ends it. lastErrorCode() and lastErrorMessage() describe the most recent call: 0 and
// the empty text after a success.
class Database
{
public:
    Database(QString path, QByteArray key);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Creates a new file, readable by its owner only, and connects to it; fails when the file cannot be
    // made or is there already. On failure nothing of it is left.
    [[nodiscard]] bool create();
    // Connects to an existing file and proves the key by reading the schema: a wrong key fails here
    // with code 26.
    [[nodiscard]] bool connect();
    void close();
    [[nodiscard]] bool isOpen() const { return m_db != nullptr; }
    [[nodiscard]] const QString& path() const { return m_path; }

    [[nodiscard]] bool execute(const QString& sql, const QVariantList& values = {});
    // The rows, or nothing when the statement fails.
    [[nodiscard]] std::optional<RecordSet> select(const QString& sql, const QVariantList& values = {});
    // Whether SQLite's quick check finds the file sound; false also when the check cannot run.
    [[nodiscard]] bool isIntact();

    // Statements with their values, run one after the other.
    using Statements = std::vector<std::pair<QString, QVariantList>>;
    // Runs the statements in one transaction: all of them, or after a failure none, and the last error says
    // why.
    [[nodiscard]] bool executeAll(const Statements& statements);

    [[nodiscard]] bool begin();
    [[nodiscard]] bool commit();
    bool rollback();
    [[nodiscard]] bool inTransaction() const;

    // Attaches another file encrypted with this database's key under a plain identifier.
    [[nodiscard]] bool attach(const QString& file, const QString& name);
    bool detach(const QString& name);

    // Differs after every change of the file's rows or tables, whoever made it: this connection, another one,
    // or an opening anew. What was read before can be kept for as long as the stamp stays the same.
    struct ChangeStamp
    {
        quint64 opening = 0;
        qint64 ownChanges = 0;
        qint64 dataVersion = 0;
        qint64 schemaVersion = 0;
        bool operator==(const ChangeStamp&) const = default;
    };
    // Nothing when the database is not open or the stamp cannot be read. Leaves the last error as it was.
    [[nodiscard]] std::optional<ChangeStamp> changeStamp() const;

    [[nodiscard]] qint64 lastInsertRowId() const;
    [[nodiscard]] int lastErrorCode() const { return m_errorCode; }
    [[nodiscard]] QString lastErrorMessage() const { return m_errorMessage; }
    [[nodiscard]] bool hasError() const { return m_errorCode != 0; }

    // The raw handle, for code that steps through large results itself.
    [[nodiscard]] sqlite3* handle() const { return m_db; }

    // SQL identifier quoting: "name" with inner quotes doubled.
    [[nodiscard]] static QString quoteIdentifier(const QString& name);

private:
    bool open(int flags);
    bool fail(int code);
    bool fail(int code, const QString& message);
    void succeed();

    QString m_path;
    QByteArray m_key;
    sqlite3* m_db = nullptr;
    // Counts the openings, for the change stamp.
    quint64 m_openings = 0;
    int m_errorCode = 0;
    QString m_errorMessage;
};
