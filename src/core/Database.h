#pragma once

#include "core/Passphrase.h"
#include "core/RawKey.h"
#include "core/RecordSet.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;

// One encrypted SQLite file, opened with the passphrase, or with the raw key derived from it for that file. Every value
// goes into a statement as a bound parameter. Statements commit on their own unless a transaction was begun; then
// commit() or rollback() ends it. lastErrorCode() and lastErrorMessage() describe the most recent call: 0 and the empty
// text after a success.
class Database
{
public:
    Database(QString path, Passphrase passphrase);
    // For the file that the key was derived for (another()'s): it opens that file only, and makes none.
    Database(QString path, RawKey key);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Creates a new file, readable by its owner only, and connects to it; fails when the file cannot be
    // made or is there already, and for a Database made from a raw key. On failure nothing of it is left.
    [[nodiscard]] bool create();
    // Connects to an existing file and proves the key by reading the schema: a wrong key fails here
    // with code 26. Something there that is no regular file (a folder, a FIFO, a device; links followed)
    // fails with code 14, as a file that cannot be opened.
    [[nodiscard]] bool connect();
    // The work of connect() begun on a thread of its own, for a Database of that path and key to take over.
    class Connecting;
    // Begins the work of connect() on a thread of its own and returns at once: the key derivation, most of a
    // connection's cost, then runs while the caller goes on with other work, before the Database exists if need
    // be. Nothing is begun when the file does not exist.
    [[nodiscard]] static Connecting connectAhead(const QString& path, const Passphrase& passphrase);
    // The next connect() takes the connection begun ahead when the file is still the one it opened, and
    // otherwise connects anew, so that it reports what it would have reported without it.
    void takeOver(Connecting connecting);
    void close();
    // Another Database for the same file, for a connection of its own on another thread; connect() opens it. Where
    // this one's key was derived here from the passphrase, the other gets the derived key and derives nothing.
    [[nodiscard]] std::unique_ptr<Database> another() const;
    [[nodiscard]] bool isOpen() const { return m_db != nullptr; }
    [[nodiscard]] const QString& path() const { return m_path; }
    // Whether the open connection took the key derived here (DatabaseKey) rather than deriving its own from the
    // passphrase, which costs a second derivation after the first has failed.
    [[nodiscard]] bool keyDerivedHere() const { return m_keyDerivedHere; }

    // Decrypted pages stay in a large cache, so that a list that reads a whole table again does not decrypt it
    // anew. A table read once from end to end where memory counts may ask for SQLite's own small cache meanwhile
    // (false), and for the large one again afterwards (true). Only a hint: false where the database refuses it.
    bool useLargePageCache(bool large);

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
    // A transaction that takes the write lock at once (BEGIN IMMEDIATE), so that a writer never holds a read lock
    // while it waits for the write lock, and no statement inside it waits for the lock again.
    [[nodiscard]] bool beginWriting();
    [[nodiscard]] bool commit();
    bool rollback();
    [[nodiscard]] bool inTransaction() const;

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

    // How long a statement waits for a lock that another connection holds, unless told otherwise.
    static constexpr int lockWaitMs = 5000;
    // How long a statement of this connection waits for a lock at most, while the open connection stays, and a wait
    // ends early once stop is set: for a connection on a thread of its own that the thread that owns it may ask to
    // stop.
    void setLockWait(int limitMs, const std::atomic<bool>& stop);
    // Whether another connection of this process to the same file waits for the write lock. A connection that holds
    // the lock for long asks after each statement, and then commits at once.
    [[nodiscard]] bool writerWaiting() const;
    // Waits in short naps until no connection of this process waits for the write lock of the file any more, as
    // long as a statement would wait for a lock at most, and not past a stop: between two transactions of a
    // connection that writes for long, so that a writer that waited has the lock before it is taken again.
    void letWaitingWritersIn() const;
    // The transactions this connection has committed since it was opened (each statement outside a transaction
    // is one), as SQLite counts them: each is a wait for the disk.
    [[nodiscard]] qint64 commits() const { return m_commits; }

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
    // The key as SQLCipher takes it: the passphrase, or the raw key given.
    [[nodiscard]] const QByteArray& keyBytes() const;
    // The checks of a connection whose key is set: the cipher is there and the key reads the schema.
    bool proveKey();
    // The connection begun ahead, if any is left to take; notes how its key was given.
    [[nodiscard]] sqlite3* takeAhead();
    bool fail(int code);
    bool fail(int code, const QString& message);
    void succeed();
    // Waits for locks in short naps, and counts this connection among the file's waiting writers while a statement
    // that writes waits (until the statement ends, for one run by execute() or select()).
    void watchLocks();
    // Whether a statement under way on this connection writes.
    [[nodiscard]] bool isWriting() const;
    void setWaitingToWrite(bool waiting);
    [[nodiscard]] bool stopAsked() const;
    static int countCommit(void* database);
    static int waitForLock(void* database, int attempts);

    QString m_path;
    // What the file is opened with.
    std::variant<Passphrase, RawKey> m_key;
    // The raw key that the open connection's key was derived into from the passphrase, where it was.
    std::optional<RawKey> m_derivedKey;
    sqlite3* m_db = nullptr;
    bool m_keyDerivedHere = false;
    std::unique_ptr<Connecting> m_ahead;
    // Counts the openings, for the change stamp.
    quint64 m_openings = 0;
    qint64 m_commits = 0;
    int m_lockWaitMs = lockWaitMs;
    const std::atomic<bool>* m_stopWaiting = nullptr;
    // The count of this process's connections that wait for the file's write lock, and whether this one does.
    std::shared_ptr<std::atomic<int>> m_waitingWriters;
    bool m_waitingToWrite = false;
    int m_errorCode = 0;
    QString m_errorMessage;
};

class Database::Connecting
{
public:
    Connecting();
    ~Connecting();
    Connecting(Connecting&&) noexcept;
    Connecting& operator=(Connecting&&) noexcept;

private:
    friend class Database;
    // The connection, with what the file was when it was opened; none where a step failed.
    struct Made
    {
        sqlite3* db = nullptr;
        QByteArray identity;
        bool keyDerivedHere = false;
        std::optional<RawKey> rawKey;
    };

    // Waits for the thread; the connection when the file at path is still the one it opened, else none (and then
    // no raw key).
    [[nodiscard]] Made take(const QString& path);

    QString m_path;
    std::future<Made> m_made;
};
