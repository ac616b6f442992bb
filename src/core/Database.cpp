#include "core/Database.h"

#include "core/DatabaseKey.h"
#include "core/Statement.h"
#include "core/WaitingWriters.h"
#include "platform/RegularFile.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Time to wait for a lock held by another connection to the same file while a connection is made.
constexpr int busyTimeoutMs = Database::lockWaitMs;
// A wait for a lock goes in steps this short: a lock is often held for the few milliseconds of another's commit,
// and a stop is seen soon.
constexpr int lockNapMs = 1;
// Decrypting a page costs far more than reading it: keep up to 16 MB of decrypted pages, so that a list
// that reads a whole table (tens of thousands of contacts) does not decrypt it anew every time.
constexpr int pageCacheKiB = 16384;
// SQLite's own cache, as a connection has it unless told otherwise.
constexpr int smallPageCacheKiB = 2000;

// What tells one file at a path from another: a file replaced, restored or written meanwhile differs in it.
QByteArray fileIdentity(const QByteArray& file)
{
    struct stat status = {};
    if (::stat(file.constData(), &status) != 0)
        return {};
    return QByteArray::number(static_cast<qulonglong>(status.st_dev)) + ':' +
           QByteArray::number(static_cast<qulonglong>(status.st_ino)) + ':' +
           QByteArray::number(static_cast<qlonglong>(status.st_size)) + ':' +
           QByteArray::number(static_cast<qlonglong>(status.st_mtim.tv_sec)) + '.' +
           QByteArray::number(static_cast<qlonglong>(status.st_mtim.tv_nsec));
}

// A connection to the file with the key given, its first page read (which derives a passphrase's key); none when
// any of it fails. A connection is used by one thread only: without its own mutex, reading a value does not lock
// and unlock it each time, which over tens of thousands of rows costs more than the reading.
sqlite3* openKeyed(const QByteArray& file, const QByteArray& key, int flags)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
        sqlite3_extended_result_codes(db, 0) != SQLITE_OK || sqlite3_busy_timeout(db, busyTimeoutMs) != SQLITE_OK ||
        sqlite3_key(db, key.constData(), static_cast<int>(key.size())) != SQLITE_OK ||
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

// The same with the key derived from the passphrase here (DatabaseKey), in less time than SQLCipher takes, and that
// key in rawKey; none where the file has no salt yet, the passphrase is a raw key already, the library derives
// otherwise or the derived key does not open the file, and the passphrase goes the usual way then.
sqlite3* openWithDerivedKey(const QByteArray& file, const Passphrase& passphrase, int flags,
                            std::optional<RawKey>& rawKey)
{
    std::optional<RawKey> raw = DatabaseKey::rawKeyFor(file, passphrase);
    if (!raw)
        return nullptr;
    sqlite3* db = openKeyed(file, raw->bytes(), flags);
    if (db != nullptr)
        rawKey = std::move(raw);
    return db;
}

} // namespace

Database::Database(QString path, Passphrase passphrase) : m_path(std::move(path)), m_key(std::move(passphrase)) {}

Database::Database(QString path, RawKey key) : m_path(std::move(path)), m_key(std::move(key)) {}

Database::~Database()
{
    close();
}

Database::Connecting::Connecting() = default;

Database::Connecting::~Connecting()
{
    sqlite3_close_v2(take(m_path).db);
}

Database::Connecting::Connecting(Connecting&&) noexcept = default;

Database::Connecting& Database::Connecting::operator=(Connecting&& other) noexcept
{
    if (this != &other) {
        sqlite3_close_v2(take(m_path).db);
        m_path = std::move(other.m_path);
        m_made = std::move(other.m_made);
    }
    return *this;
}

Database::Connecting::Made Database::Connecting::take(const QString& path)
{
    if (!m_made.valid())
        return {};
    Made made = m_made.get();
    if (made.db != nullptr && (path != m_path || fileIdentity(m_path.toUtf8()) != made.identity)) {
        sqlite3_close_v2(made.db);
        return {};
    }
    return made;
}

Database::Connecting Database::connectAhead(const QString& path, const Passphrase& passphrase)
{
    Connecting connecting;
    connecting.m_path = path;
    // SQLite would open a FIFO or a device as a database too, and wait on it or write into it.
    if (!RegularFile::isRegular(path))
        return connecting;
    // The thread gets copies; the connection it makes is used by one thread at a time, handed over by the future.
    connecting.m_made = std::async(std::launch::async, [file = path.toUtf8(), passphrase] {
        Connecting::Made made;
        made.identity = fileIdentity(file);
        // The same steps as open()'s, and the first read of the schema.
        sqlite3* db = openWithDerivedKey(file, passphrase, SQLITE_OPEN_READWRITE, made.rawKey);
        made.keyDerivedHere = db != nullptr;
        if (db == nullptr)
            db = openKeyed(file, passphrase.bytes(), SQLITE_OPEN_READWRITE);
        if (db == nullptr || made.identity.isEmpty() || fileIdentity(file) != made.identity) {
            sqlite3_close_v2(db);
            return Connecting::Made{};
        }
        made.db = db;
        return made;
    });
    return connecting;
}

void Database::takeOver(Connecting connecting)
{
    m_ahead = std::make_unique<Connecting>(std::move(connecting));
}

sqlite3* Database::takeAhead()
{
    if (m_ahead == nullptr)
        return nullptr;
    Connecting::Made made = m_ahead->take(m_path);
    m_ahead.reset();
    m_keyDerivedHere = made.db != nullptr && made.keyDerivedHere;
    m_derivedKey = std::move(made.rawKey);
    return made.db;
}

bool Database::create()
{
    close();
    // A new file keyed with a raw key gets a salt of its own, from which the passphrase derives another key: it could
    // never be opened with the passphrase.
    if (!std::holds_alternative<Passphrase>(m_key))
        return fail(SQLITE_MISUSE, QStringLiteral("a new file is made with the passphrase only"));
    // Made here and only here: a file that appeared meanwhile is never taken over, and only its owner
    // may read the new one.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        return fail(SQLITE_CANTOPEN, error == EEXIST ? QStringLiteral("the file already exists")
                                                     : QString::fromLocal8Bit(std::strerror(error)));
    }
    ::close(fd);
    if (!open(SQLITE_OPEN_READWRITE)) {
        QFile::remove(m_path);
        return false;
    }
    return true;
}

bool Database::connect()
{
    // What SQLite reports for a file it cannot open, a folder among them.
    if (!RegularFile::isRegular(m_path))
        return fail(SQLITE_CANTOPEN, QStringLiteral("unable to open database file"));
    close();
    // A connection begun ahead has made every step of open() and read the schema once; what follows runs as for
    // any other, and is quick now that the key is derived.
    if (sqlite3* ahead = takeAhead()) {
        m_db = ahead;
        return proveKey();
    }
    return open(SQLITE_OPEN_READWRITE);
}

bool Database::open(int flags)
{
    close();
    const QByteArray file = m_path.toUtf8();
    if (const Passphrase* passphrase = std::get_if<Passphrase>(&m_key)) {
        if (sqlite3* derived = openWithDerivedKey(file, *passphrase, flags, m_derivedKey)) {
            m_db = derived;
            m_keyDerivedHere = true;
            return proveKey();
        }
    }
    // The usual way, which also reports what went wrong.
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db != nullptr ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        sqlite3_close(db);
        return fail(rc, message);
    }
    m_db = db;
    sqlite3_extended_result_codes(m_db, 0);
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    const QByteArray& key = keyBytes();
    rc = sqlite3_key(m_db, key.constData(), static_cast<int>(key.size()));
    if (rc != SQLITE_OK) {
        fail(rc);
        close();
        return false;
    }
    return proveKey();
}

bool Database::proveKey()
{
    // Without the cipher the file would be written in the clear; refuse to go on.
    const std::optional<RecordSet> cipher = select(QStringLiteral("PRAGMA cipher_version"));
    if (!cipher || cipher->Field(0, 0).isEmpty()) {
        const int code = m_errorCode != 0 ? m_errorCode : SQLITE_ERROR;
        const QString message =
            m_errorCode != 0 ? m_errorMessage : QStringLiteral("the database library has no encryption");
        close();
        return fail(code, message);
    }
    // A wrong key is noticed only when the first page is read.
    if (!select(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        const int code = m_errorCode;
        const QString message = m_errorMessage;
        close();
        return fail(code, message);
    }
    // Only a hint: a database that refuses it works the same, just slower.
    static_cast<void>(useLargePageCache(true));
    m_commits = 0;
    watchLocks();
    ++m_openings;
    succeed();
    return true;
}

bool Database::useLargePageCache(bool large)
{
    // A pragma takes no bound values; the figure is one of two constants.
    return execute(QStringLiteral("PRAGMA cache_size = -%1").arg(large ? pageCacheKiB : smallPageCacheKiB));
}

const QByteArray& Database::keyBytes() const
{
    return std::visit([](const auto& key) -> const QByteArray& { return key.bytes(); }, m_key);
}

void Database::close()
{
    setWaitingToWrite(false);
    m_keyDerivedHere = false;
    m_derivedKey.reset();
    if (m_db == nullptr)
        return;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

std::unique_ptr<Database> Database::another() const
{
    if (m_derivedKey)
        return std::make_unique<Database>(m_path, *m_derivedKey);
    return std::visit([this](const auto& key) { return std::make_unique<Database>(m_path, key); }, m_key);
}

bool Database::execute(const QString& sql, const QVariantList& values)
{
    const auto waitEnds = qScopeGuard([this] { setWaitingToWrite(false); });
    if (m_db == nullptr)
        return fail(SQLITE_MISUSE, QStringLiteral("the database is not open"));
    Statement statement(m_db, sql);
    if (!statement.isValid() || !statement.bind(values))
        return fail(statement.errorCode(), statement.errorMessage());
    if (statement.step() == Statement::Step::Error)
        return fail(statement.errorCode(), statement.errorMessage());
    succeed();
    return true;
}

std::optional<RecordSet> Database::select(const QString& sql, const QVariantList& values)
{
    const auto waitEnds = qScopeGuard([this] { setWaitingToWrite(false); });
    if (m_db == nullptr) {
        fail(SQLITE_MISUSE, QStringLiteral("the database is not open"));
        return std::nullopt;
    }
    Statement statement(m_db, sql);
    if (!statement.isValid() || !statement.bind(values)) {
        fail(statement.errorCode(), statement.errorMessage());
        return std::nullopt;
    }
    const int columnCount = statement.columnCount();
    QStringList columns;
    columns.reserve(columnCount);
    for (int i = 0; i < columnCount; ++i)
        columns.append(statement.columnName(i));
    std::vector<std::vector<QVariant>> rows;
    for (;;) {
        const Statement::Step step = statement.step();
        if (step == Statement::Step::Done)
            break;
        if (step == Statement::Step::Error) {
            fail(statement.errorCode(), statement.errorMessage());
            return std::nullopt;
        }
        std::vector<QVariant> row;
        row.reserve(static_cast<size_t>(columnCount));
        for (int i = 0; i < columnCount; ++i)
            row.push_back(statement.value(i));
        rows.push_back(std::move(row));
    }
    succeed();
    return RecordSet(std::move(columns), std::move(rows));
}

bool Database::isIntact()
{
    const std::optional<RecordSet> rows = select(QStringLiteral("PRAGMA quick_check"));
    return rows && rows->RecordCount() == 1 && rows->Field(0, 0) == QLatin1String("ok");
}

bool Database::begin()
{
    return execute(QStringLiteral("BEGIN"));
}

bool Database::beginWriting()
{
    return execute(QStringLiteral("BEGIN IMMEDIATE"));
}

bool Database::executeAll(const Statements& statements)
{
    if (!begin())
        return false;
    for (const auto& [sql, values] : statements) {
        if (!execute(sql, values)) {
            rollback();
            return false;
        }
    }
    if (!commit()) {
        rollback();
        return false;
    }
    return true;
}

bool Database::commit()
{
    // Outside a transaction every statement has been committed already.
    if (!inTransaction()) {
        if (m_db == nullptr)
            return fail(SQLITE_MISUSE, QStringLiteral("the database is not open"));
        succeed();
        return true;
    }
    return execute(QStringLiteral("COMMIT"));
}

bool Database::rollback()
{
    if (!inTransaction())
        return true;
    // Keep the error that made the caller roll back.
    const int code = m_errorCode;
    const QString message = m_errorMessage;
    Statement statement(m_db, QStringLiteral("ROLLBACK"));
    const bool ok = statement.isValid() && statement.step() != Statement::Step::Error;
    m_errorCode = code;
    m_errorMessage = message;
    return ok;
}

bool Database::inTransaction() const
{
    return m_db != nullptr && sqlite3_get_autocommit(m_db) == 0;
}

std::optional<Database::ChangeStamp> Database::changeStamp() const
{
    if (m_db == nullptr)
        return std::nullopt;
    const auto pragma = [this](const QString& sql) -> std::optional<qint64> {
        Statement statement(m_db, sql);
        if (!statement.isValid() || statement.step() != Statement::Step::Row)
            return std::nullopt;
        return statement.value(0).toLongLong();
    };
    // data_version moves with what other connections commit, total_changes with this connection's rows, and
    // schema_version with any table made, changed or dropped.
    const std::optional<qint64> dataVersion = pragma(QStringLiteral("PRAGMA data_version"));
    const std::optional<qint64> schemaVersion = pragma(QStringLiteral("PRAGMA schema_version"));
    if (!dataVersion || !schemaVersion)
        return std::nullopt;
    return ChangeStamp{m_openings, sqlite3_total_changes(m_db), *dataVersion, *schemaVersion};
}

void Database::setLockWait(int limitMs, const std::atomic<bool>& stop)
{
    m_lockWaitMs = limitMs;
    m_stopWaiting = &stop;
}

bool Database::writerWaiting() const
{
    return m_waitingWriters != nullptr && m_waitingWriters->load(std::memory_order_relaxed) > 0;
}

void Database::letWaitingWritersIn() const
{
    for (int waitedMs = 0; writerWaiting() && waitedMs < m_lockWaitMs && !stopAsked(); waitedMs += lockNapMs)
        sqlite3_sleep(lockNapMs);
}

void Database::watchLocks()
{
    m_waitingWriters = WaitingWriters::of(m_path);
    sqlite3_busy_handler(m_db, &Database::waitForLock, this);
    sqlite3_commit_hook(m_db, &Database::countCommit, this);
}

bool Database::isWriting() const
{
    for (sqlite3_stmt* statement = sqlite3_next_stmt(m_db, nullptr); statement != nullptr;
         statement = sqlite3_next_stmt(m_db, statement)) {
        if (sqlite3_stmt_busy(statement) != 0 && sqlite3_stmt_readonly(statement) == 0)
            return true;
    }
    return false;
}

void Database::setWaitingToWrite(bool waiting)
{
    if (waiting == m_waitingToWrite || m_waitingWriters == nullptr)
        return;
    m_waitingToWrite = waiting;
    m_waitingWriters->fetch_add(waiting ? 1 : -1, std::memory_order_relaxed);
}

bool Database::stopAsked() const
{
    return m_stopWaiting != nullptr && m_stopWaiting->load(std::memory_order_relaxed);
}

int Database::countCommit(void* database)
{
    ++static_cast<Database*>(database)->m_commits;
    // Zero lets the commit go on.
    return 0;
}

int Database::waitForLock(void* database, int attempts)
{
    auto* self = static_cast<Database*>(database);
    // A writer says that it waits, so that a connection that holds the lock for long lets it in soon. It waits until
    // its statement ends (the commit of a statement of its own comes before that, and may wait too), or gives up.
    if (attempts == 0 && self->isWriting())
        self->setWaitingToWrite(true);
    if (self->stopAsked() || attempts * lockNapMs >= self->m_lockWaitMs) {
        self->setWaitingToWrite(false);
        return 0;
    }
    sqlite3_sleep(lockNapMs);
    return 1;
}

qint64 Database::lastInsertRowId() const
{
    return m_db == nullptr ? 0 : sqlite3_last_insert_rowid(m_db);
}

QString Database::quoteIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool Database::fail(int code)
{
    const QString message =
        m_db != nullptr ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code));
    return fail(code, message);
}

bool Database::fail(int code, const QString& message)
{
    m_errorCode = code == SQLITE_OK ? SQLITE_ERROR : (code & 0xff);
    m_errorMessage = message;
    return false;
}

void Database::succeed()
{
    m_errorCode = 0;
    m_errorMessage.clear();
}
