/*
 * Checks the encrypted database connection on real files in a temporary folder: creating and
 * opening, bound values, transactions, keys and locks between connections. Keys are tested from
 * two sides, through Database and DatabaseKey and through withKey(), which uses SQLCipher
 * directly, so that each has to read what the other wrote. A connection may also be begun early
 * with connectAhead() and handed over by takeOver(), which must come before connect(). The lock
 * tests pair a connection with one from another() on the same file, the last of them on a second
 * thread.
 */
#include "core/Database.h"
#include "core/DatabaseKey.h"

#include "BuildSettings.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Each test gets a folder of its own, removed with the fixture. Connections are local to the test
// bodies, so they are closed before that.
class DatabaseFile : public ::testing::Test
{
protected:
    QString path(const QString& name = QStringLiteral("test.pref")) const { return QDir(m_dir.path()).filePath(name); }
    static Passphrase passphrase() { return Passphrase(BuildSettings::DatabaseKey); }
    // The passphrase's text, for SQLCipher's own connections.
    static QByteArray key() { return passphrase().bytes(); }

    QTemporaryDir m_dir;
};

// The inner block closes the connection first, so that the file is complete when it is read as
// plain bytes.
TEST_F(DatabaseFile, WritesNothingInTheClear)
{
    {
        Database db(path(), passphrase());
        ASSERT_TRUE(db.create());
        ASSERT_TRUE(db.execute(QStringLiteral("create table t (id integer PRIMARY KEY, v varchar)")));
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO t (v) VALUES (?)"), {QStringLiteral("geheim-0049111")}));
    }
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // An empty file would pass the checks below without proving anything.
    EXPECT_GT(bytes.size(), 0);
    // An unencrypted SQLite file begins with this text and stores short text values as they are,
    // so either would show up in the bytes.
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    EXPECT_FALSE(bytes.contains("geheim-0049111"));
    EXPECT_FALSE(bytes.contains("create table"));
}

// SQLCipher accepts any key when it is set and notices a wrong one only when it reads a page.
// connect() therefore has to read from the file before it reports success, and must not stay open
// after the failure.
TEST_F(DatabaseFile, ConnectWithAnotherKeyFailsWithCode26)
{
    {
        Database db(path(), passphrase());
        ASSERT_TRUE(db.create());
        ASSERT_TRUE(db.execute(QStringLiteral("create table t (id integer)")));
    }
    Database other(path(), Passphrase(QByteArrayLiteral("a-different-key-of-thirty-six-chars!")));
    EXPECT_FALSE(other.connect());
    // 26 is SQLITE_NOTADB, the code for a wrong key and for a file that is no database at all; the
    // two can't be told apart.
    EXPECT_EQ(other.lastErrorCode(), 26);
    EXPECT_EQ(other.lastErrorMessage(), QStringLiteral("file is encrypted or is not a database"));
    EXPECT_FALSE(other.isOpen());

    // The failed attempt must not have changed the file: the right key still opens it.
    Database same(path(), passphrase());
    EXPECT_TRUE(same.connect());
    EXPECT_EQ(same.lastErrorCode(), 0);
}

// create() and connect() never stand in for each other. If create() took an existing file it could
// overwrite data, and if connect() made a missing one, a wrong path would look like an empty
// database.
TEST_F(DatabaseFile, CreateRefusesAnExistingFileAndConnectAMissingOne)
{
    QFile existing(path());
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("not a database");
    existing.close();

    Database db(path(), passphrase());
    EXPECT_FALSE(db.create());
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("not a database"));
    existing.close();
    Database missing(path(QStringLiteral("missing.pref")), passphrase());
    EXPECT_FALSE(missing.connect());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("missing.pref"))));
}

TEST_F(DatabaseFile, ANewFileIsForItsOwnerOnlyAndAFailedOneIsGone)
{
    Database db(path(), passphrase());
    ASSERT_TRUE(db.create());
    ASSERT_TRUE(db.execute(QStringLiteral("create table t (id integer)")));
    // Qt reports the rights of the owner and those of the current user as separate flags, and here
    // both are the same person. Comparing the whole set also rules out any right for the group or
    // for others.
    EXPECT_EQ(QFile::permissions(path()), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    Database nowhere(path(QStringLiteral("no-such-folder/new.pref")), passphrase());
    EXPECT_FALSE(nowhere.create());
    EXPECT_NE(nowhere.lastErrorCode(), 0);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("no-such-folder/new.pref"))));
}

TEST_F(DatabaseFile, BoundValuesStayData)
{
    Database db(path(), passphrase());
    ASSERT_TRUE(db.create());
    ASSERT_TRUE(db.execute(QStringLiteral("create table t (id integer PRIMARY KEY AUTOINCREMENT, v varchar)")));
    // The quote would end a text literal and the rest would run as SQL if the value were pasted
    // into the statement. The umlauts and the emoji, a surrogate pair in UTF-16, check the way to
    // UTF-8 and back.
    const QString hostile = QStringLiteral("x'); DROP TABLE t; --  \"Grüße\" 😀");
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO t (v) VALUES (?)"), {hostile}));
    EXPECT_EQ(db.lastInsertRowId(), 1);

    const auto rows = db.select(QStringLiteral("SELECT v FROM t WHERE v = ?"), {hostile});
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->RecordCount(), 1);
    // The column is called v and asked for as "V": names are matched without regard to case.
    EXPECT_EQ(rows->Field(0, QStringLiteral("V")), hostile);
}

// A second statement is refused as a whole, before the first one runs. Blanks after the semicolon
// are not a statement and are allowed. Too few values are an error too, where SQLite itself would
// quietly insert NULL.
TEST_F(DatabaseFile, RefusesMoreThanOneStatementAndWrongValueCounts)
{
    Database db(path(), passphrase());
    ASSERT_TRUE(db.create());
    ASSERT_TRUE(db.execute(QStringLiteral("create table t (v varchar)")));
    EXPECT_FALSE(db.execute(QStringLiteral("INSERT INTO t VALUES ('a'); DROP TABLE t")));
    EXPECT_TRUE(db.hasError());
    EXPECT_FALSE(db.execute(QStringLiteral("INSERT INTO t VALUES (?)"), {}));
    EXPECT_TRUE(db.execute(QStringLiteral("INSERT INTO t VALUES ('a');  ")));
    EXPECT_FALSE(db.hasError());
    // Only the accepted insert counts. Had the first half of the refused text run there would be
    // two rows, and the missing value would have added another.
    EXPECT_EQ(db.select(QStringLiteral("SELECT * FROM t"))->RecordCount(), 1);
}

// A failing statement leaves the transaction open, so the caller has to roll back.
TEST_F(DatabaseFile, RollbackUndoesTheTransactionAndKeepsTheError)
{
    Database db(path(), passphrase());
    ASSERT_TRUE(db.create());
    ASSERT_TRUE(db.execute(QStringLiteral("create table t (v varchar)")));
    ASSERT_TRUE(db.begin());
    EXPECT_TRUE(db.inTransaction());
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO t VALUES ('a')")));
    EXPECT_FALSE(db.execute(QStringLiteral("INSERT INTO missing VALUES ('b')")));
    const QString error = db.lastErrorMessage();
    EXPECT_TRUE(db.rollback());
    // Callers report the error after rolling back, so a successful rollback must not replace the
    // message with its own result.
    EXPECT_EQ(db.lastErrorMessage(), error);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(db.select(QStringLiteral("SELECT * FROM t"))->RecordCount(), 0);
}

// Field() never fails: NULL, an unknown column and a row past the end all read as empty text, and
// numbers are turned into text. Code that must tell NULL from empty text needs more than Field().
TEST_F(DatabaseFile, NullsAndMissingColumnsReadAsEmptyText)
{
    Database db(path(), passphrase());
    ASSERT_TRUE(db.create());
    ASSERT_TRUE(db.execute(QStringLiteral("create table t (a varchar, b integer)")));
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO t VALUES (NULL, 42)")));
    const auto rows = db.select(QStringLiteral("SELECT * FROM t"));
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->Field(0, QStringLiteral("a")), QString());
    EXPECT_EQ(rows->Field(0, QStringLiteral("b")), QStringLiteral("42"));
    EXPECT_EQ(rows->Field(0, QStringLiteral("nope")), QString());
    EXPECT_EQ(rows->Field(5, QStringLiteral("b")), QString());
}

TEST_F(DatabaseFile, AConnectionBegunAheadReadsTheFile)
{
    {
        Database db(path(), passphrase());
        ASSERT_TRUE(db.create());
        ASSERT_TRUE(db.execute(QStringLiteral("create table t (v varchar)")));
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO t (v) VALUES (?)"), {QStringLiteral("eins")}));
    }
    Database db(path(), passphrase());
    // takeOver() only hands the connection over; connect() still has to be called, and it reports
    // the result as if it had opened the file itself.
    db.takeOver(Database::connectAhead(path(), passphrase()));
    ASSERT_TRUE(db.connect());
    EXPECT_EQ(db.lastErrorCode(), 0);
    const std::optional<RecordSet> rows = db.select(QStringLiteral("SELECT v FROM t"));
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->Field(0, 0), QStringLiteral("eins"));
    // Shows that the connection taken over can write as well as read.
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO t (v) VALUES (?)"), {QStringLiteral("zwei")}));
    const std::optional<RecordSet> cache = db.select(QStringLiteral("PRAGMA cache_size"));
    ASSERT_TRUE(cache.has_value());
    // A negative cache_size is in KiB, so this is 16 MiB. It shows that the connection begun ahead
    // gets this setting too.
    EXPECT_EQ(cache->Field(0, 0), QStringLiteral("-16384"));
}

// Each file holds its own name as its only row, so the value read at the end tells which file the
// connection belongs to.
TEST_F(DatabaseFile, AConnectionBegunAheadGivesWayToAFileReplacedMeanwhile)
{
    for (const QString& name : {QStringLiteral("a.pref"), QStringLiteral("b.pref")}) {
        Database db(path(name), passphrase());
        ASSERT_TRUE(db.create());
        ASSERT_TRUE(db.execute(QStringLiteral("create table t (v varchar)")));
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO t (v) VALUES (?)"), {name}));
    }
    Database db(path(QStringLiteral("a.pref")), passphrase());
    db.takeOver(Database::connectAhead(path(QStringLiteral("a.pref")), passphrase()));
    // A restore puts another file in its place before the start connects.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("a.pref"))));
    ASSERT_TRUE(QFile::rename(path(QStringLiteral("b.pref")), path(QStringLiteral("a.pref"))));
    // The connection begun ahead belongs to the file that was removed, and its key to that file's
    // salt. connect() has to notice the exchange and open what is at the path now.
    ASSERT_TRUE(db.connect());
    const std::optional<RecordSet> rows = db.select(QStringLiteral("SELECT v FROM t"));
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->Field(0, 0), QStringLiteral("b.pref"));
}

TEST_F(DatabaseFile, AConnectionBegunAheadReportsWhatConnectWould)
{
    {
        Database db(path(), passphrase());
        ASSERT_TRUE(db.create());
        ASSERT_TRUE(db.execute(QStringLiteral("create table t (id integer)")));
    }
    const Passphrase otherKey(QByteArrayLiteral("a-different-key-of-thirty-six-chars!"));
    // The error of an early attempt must reach the caller through connect(), with the same code
    // and text as a direct attempt gives.
    Database other(path(), otherKey);
    other.takeOver(Database::connectAhead(path(), otherKey));
    EXPECT_FALSE(other.connect());
    EXPECT_EQ(other.lastErrorCode(), 26);
    EXPECT_EQ(other.lastErrorMessage(), QStringLiteral("file is encrypted or is not a database"));
    EXPECT_FALSE(other.isOpen());

    // Beginning ahead must not create the file either, or a missing database would look like an
    // existing one.
    Database missing(path(QStringLiteral("missing.pref")), passphrase());
    missing.takeOver(Database::connectAhead(path(QStringLiteral("missing.pref")), passphrase()));
    EXPECT_FALSE(missing.connect());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("missing.pref"))));

    // Begun and never taken: the connection is closed with what holds it.
    static_cast<void>(Database::connectAhead(path(), passphrase()));
    Database same(path(), passphrase());
    EXPECT_TRUE(same.connect());
}

// The raw key derived here for the file, as SQLCipher takes it; empty where none is.
QByteArray derivedKey(const QString& file, const QByteArray& passphrase)
{
    const std::optional<RawKey> key = DatabaseKey::rawKeyFor(QFile::encodeName(file), Passphrase(passphrase));
    return key ? key->bytes() : QByteArray();
}

// Runs the statements on a connection of SQLCipher's own, opened with that key; the first column of the last
// statement's rows, or nothing when the file does not open with the key.
std::optional<QStringList> withKey(const QString& file, const QByteArray& key, const std::vector<const char*>& sql)
{
    // SQLite normally sets a handle even when opening fails, so it is closed at the end on every
    // path; closing a null handle does nothing.
    sqlite3* db = nullptr;
    std::optional<QStringList> rows;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
            SQLITE_OK &&
        sqlite3_key(db, key.constData(), static_cast<int>(key.size())) == SQLITE_OK) {
        rows = QStringList();
        for (const char* statement : sql) {
            // Each statement starts with an empty list, so only the last one's rows are returned.
            rows->clear();
            sqlite3_stmt* stmt = nullptr;
            // With a wrong key this is usually where it shows: preparing a statement on a table
            // makes SQLite read the schema.
            if (sqlite3_prepare_v2(db, statement, -1, &stmt, nullptr) != SQLITE_OK) {
                rows.reset();
                break;
            }
            int rc = SQLITE_ROW;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
                rows->append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))));
            // Finalized before rc is examined, so that the statement is released on the failing
            // path too.
            sqlite3_finalize(stmt);
            if (rc != SQLITE_DONE) {
                rows.reset();
                break;
            }
        }
    }
    sqlite3_close_v2(db);
    return rows;
}

TEST_F(DatabaseFile, TheKeyDerivedHereIsTheKeySQLCipherDerivesFromThePassphrase)
{
    ASSERT_TRUE(withKey(path(), key(), {"CREATE TABLE t (v varchar)", "INSERT INTO t VALUES ('eins')"}));
    const QByteArray raw = derivedKey(path(), key());
    // A raw key is written as a blob literal: x, then 64 hexadecimal digits in quotes, which are
    // 32 bytes.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^x'[0-9A-F]{64}'$")).match(QString::fromLatin1(raw)).hasMatch())
        << raw.constData();
    // What one writes, the other reads, both ways.
    EXPECT_EQ(withKey(path(), raw, {"INSERT INTO t VALUES ('zwei')", "SELECT v FROM t"}),
              QStringList({QStringLiteral("eins"), QStringLiteral("zwei")}));
    EXPECT_EQ(withKey(path(), key(), {"SELECT v FROM t"}),
              QStringList({QStringLiteral("eins"), QStringLiteral("zwei")}));
    // Another passphrase gives another key, which opens nothing; and the salt is the file's own.
    const QByteArray other = derivedKey(path(), "a-different-key-of-thirty-six-chars!");
    // The salt is the same here, so the difference comes from the passphrase alone.
    EXPECT_NE(other, raw);
    EXPECT_FALSE(withKey(path(), other, {"SELECT v FROM t"}));
    ASSERT_TRUE(withKey(path(QStringLiteral("second.pref")), key(), {"CREATE TABLE t (v varchar)"}));
    // SQLCipher gives each new file a random salt, so one passphrase leads to different keys. A
    // derived key must not be reused for another file.
    EXPECT_NE(derivedKey(path(QStringLiteral("second.pref")), key()), raw);
    // The program's own connections open it too, and see what was written.
    Database db(path(), passphrase());
    ASSERT_TRUE(db.connect());
    EXPECT_EQ(db.select(QStringLiteral("SELECT count(*) FROM t"))->Field(0, 0), QStringLiteral("2"));
}

TEST_F(DatabaseFile, TheKeyDerivedHereKeepsItsBytes)
{
    // The keys of files made before: PBKDF2 with HMAC-SHA1, 64,000 rounds, from the salt at the file's start.
    struct Case
    {
        const char* name;
        QByteArray passphrase;
        QByteArray salt;
        const char* key;
    };
    // The third case matters because HMAC treats long keys differently: SHA-1 works on blocks of
    // 64 bytes, and a key above that, such as these 100 bytes, is hashed first.
    const Case cases[] = {
        {"the default passphrase", QByteArrayLiteral("5b1f0c7e-93a2-4d6b-8e41-2fa7c9d03b16"),
         QByteArray::fromHex("000102030405060708090a0b0c0d0e0f"),
         "x'4EB25E95833CCB143A9B401FE232F978F069AA3B163657091BC8D70DE06B4BED'"},
        {"another passphrase", QByteArrayLiteral("a-different-key-of-thirty-six-chars!"), QByteArray(16, '\xff'),
         "x'B8BDE759319BBB7086AF2DE15A495CE6D3377D2C2B6EFFD6BD6A941606C85ABD'"},
        {"a passphrase longer than a hash block", QByteArray(100, 'k'), QByteArrayLiteral("saltsaltsaltsalt"),
         "x'CDE580B032DC68EA7D898055250C6E2D7D563D09748BF288AD6AA667E112542D'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 16 bytes of salt and 4080 of filler make 4096. The file is no database, as the
        // derivation needs only the salt at its start.
        ASSERT_EQ(file.write(c.salt + QByteArray(4080, 'a')), 4096);
        file.close();
        EXPECT_EQ(derivedKey(path(), c.passphrase), QByteArray(c.key));
    }
}

// A key derived with another number of rounds opens nothing, so the count has to be the one the
// library uses itself. The in-memory connection needs no file to tell it.
TEST_F(DatabaseFile, TheRoundsAreTheLibrarysOwn)
{
    // What a connection of the library keyed with the passphrase derives with.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_key(db, key().constData(), static_cast<int>(key().size())), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA kdf_iter", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    const int rounds = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    EXPECT_EQ(DatabaseKey::libraryRounds(), std::optional<int>(rounds));
    // The fixed number makes a library with another default fail here, before it meets files whose
    // keys were derived with 64,000 rounds.
    EXPECT_EQ(rounds, 64000);
}

TEST_F(DatabaseFile, OpensWithTheKeyDerivedHereAtTheFirstTry)
{
    // A file made by the program, and one made by SQLCipher from the passphrase as its command line tool makes it.
    {
        Database made(path(QStringLiteral("program.pref")), passphrase());
        ASSERT_TRUE(made.create());
        ASSERT_TRUE(made.execute(QStringLiteral("create table t (v varchar)")));
        // create() starts from a file that has no salt yet, so there is nothing to derive a key
        // from; the library does it from the passphrase.
        EXPECT_FALSE(made.keyDerivedHere());
    }
    ASSERT_TRUE(withKey(path(QStringLiteral("library.pref")), key(), {"CREATE TABLE t (v varchar)"}));
    for (const QString& name : {QStringLiteral("program.pref"), QStringLiteral("library.pref")}) {
        SCOPED_TRACE(name.toStdString());
        Database db(path(name), passphrase());
        ASSERT_TRUE(db.connect());
        EXPECT_TRUE(db.keyDerivedHere());
        Database ahead(path(name), passphrase());
        ahead.takeOver(Database::connectAhead(path(name), passphrase()));
        ASSERT_TRUE(ahead.connect());
        EXPECT_TRUE(ahead.keyDerivedHere());
        ahead.close();
        // Closing drops this state too: keyDerivedHere() speaks of the open connection, not of the
        // file.
        EXPECT_FALSE(ahead.keyDerivedHere());
    }
}

TEST_F(DatabaseFile, AFileWithoutItsSaltYetHasNoKeyDerivedHere)
{
    EXPECT_TRUE(derivedKey(path(QStringLiteral("missing.pref")), key()).isEmpty());
    // The salt takes 16 bytes, so 15 is the longest file that is still too short. No key may come
    // from a partial salt.
    for (const int bytes : {0, 15}) {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(QByteArray(bytes, 'a')), bytes);
        file.close();
        EXPECT_TRUE(derivedKey(path(), key()).isEmpty()) << bytes << " bytes";
    }
    // A file that is not a database of ours is refused as before, the key derived here or not.
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(QByteArray(4096, 'a')), 4096);
    file.close();
    Database db(path(), passphrase());
    // These 4096 bytes do have a salt's length at the start, so a key can be derived; it just
    // decrypts nothing, which gives the same code 26 as a wrong passphrase.
    EXPECT_FALSE(db.connect());
    EXPECT_EQ(db.lastErrorCode(), 26);
    EXPECT_FALSE(db.isOpen());
}

TEST_F(DatabaseFile, AnotherConnectionTakesTheKeyAsItIsAndCountsItsOwnCommits)
{
    {
        Database made(path(), passphrase());
        ASSERT_TRUE(made.create());
        ASSERT_TRUE(made.execute(QStringLiteral("create table t (v varchar)")));
        // A file just made has had no key derived here: the other connection derives its own.
        std::unique_ptr<Database> other = made.another();
        ASSERT_TRUE(other->connect());
        ASSERT_TRUE(other->execute(QStringLiteral("INSERT INTO t (v) VALUES (?)"), {QStringLiteral("eins")}));
    }
    Database opened(path(), passphrase());
    ASSERT_TRUE(opened.connect());
    Database ahead(path(), passphrase());
    ahead.takeOver(Database::connectAhead(path(), passphrase()));
    ASSERT_TRUE(ahead.connect());
    // Both ways of opening, directly and begun ahead, must hand on a key that another() can use.
    for (Database* db : {&opened, &ahead}) {
        std::unique_ptr<Database> other = db->another();
        ASSERT_TRUE(other->connect()) << other->lastErrorMessage().toStdString();
        EXPECT_EQ(other->commits(), 0);
        ASSERT_TRUE(other->execute(QStringLiteral("INSERT INTO t (v) VALUES (?)"), {QStringLiteral("zwei")}));
        // An insert outside a transaction commits by itself and counts as one; the three inserts
        // below share a transaction and add only one more.
        EXPECT_EQ(other->commits(), 1);
        ASSERT_TRUE(other->beginWriting());
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(other->execute(QStringLiteral("INSERT INTO t (v) VALUES (?)"), {QStringLiteral("drei")}));
        ASSERT_TRUE(other->commit());
        EXPECT_EQ(other->commits(), 2);
        // Commits are counted for each connection, not for the file: what the other one wrote
        // leaves this count at 0.
        EXPECT_EQ(db->commits(), 0);
    }
    // One row comes from the connection made by the first block, then four from each of the two
    // rounds: 1 + 2 × 4 = 9.
    EXPECT_EQ(opened.select(QStringLiteral("SELECT count(*) FROM t"))->Field(0, 0), QStringLiteral("9"));
}

TEST_F(DatabaseFile, AWaitForALockEndsWhenAskedToStop)
{
    Database db(path(), passphrase());
    ASSERT_TRUE(db.create());
    ASSERT_TRUE(db.execute(QStringLiteral("create table t (v varchar)")));
    std::unique_ptr<Database> other = db.another();
    ASSERT_TRUE(other->connect());
    // beginWriting() takes the write lock at once, not at the first insert, so the other
    // connection finds it held although nothing has been written.
    ASSERT_TRUE(db.beginWriting());
    // Told to stop, it gives up at once however long it might wait: the lock is busy (5).
    std::atomic<bool> stop = true;
    other->setLockWait(600000, stop);
    // The wait allowed is 600,000 ms, ten minutes, so a test that ends quickly shows that the flag
    // is heeded.
    EXPECT_FALSE(other->beginWriting());
    EXPECT_EQ(other->lastErrorCode(), 5);
    ASSERT_TRUE(db.commit());
    stop = false;
    // The refused attempt must leave the connection usable: with the lock free and the flag
    // cleared, it gets its transaction.
    EXPECT_TRUE(other->beginWriting());
    EXPECT_TRUE(other->commit());
}

// A connection that writes for long on a thread of its own asks after each statement whether a writer of this process
// waits, then commits and lets it in before it takes the lock again: each write waits for a statement and a commit,
// never until the wait for the lock runs out and the write fails.
TEST_F(DatabaseFile, AWriterThatWaitsIsLetInBetweenTheTransactionsOfALongWriter)
{
    Database db(path(), passphrase());
    ASSERT_TRUE(db.create());
    ASSERT_TRUE(db.execute(QStringLiteral("create table t (v varchar)")));
    std::unique_ptr<Database> longWriter = db.another();
    std::atomic<bool> stop = false;
    std::atomic<int> transactions = 0;
    std::thread writing([&] {
        // Connected, used and closed on this thread alone; the test's own thread never touches
        // longWriter once the thread is started.
        ASSERT_TRUE(longWriter->connect());
        longWriter->setLockWait(Database::lockWaitMs, stop);
        while (!stop) {
            // Comes before the lock is taken again. Without this pause the loop could win the lock
            // back each time, before the waiting writer gets its turn.
            longWriter->letWaitingWritersIn();
            // The lock may be held by the other writer or the wait may have been stopped; the loop
            // then looks at stop again and either ends or retries.
            if (!longWriter->beginWriting())
                continue;
            // Counted only once the lock is held, as the other thread takes the count as the sign
            // that a transaction has begun.
            ++transactions;
            // The insert comes before the question, so each transaction writes at least one row
            // even if a writer is already waiting.
            do {
                ASSERT_TRUE(longWriter->execute(QStringLiteral("INSERT INTO t (v) VALUES ('lang')")));
            } while (!stop && !longWriter->writerWaiting());
            ASSERT_TRUE(longWriter->commit());
        }
        longWriter->close();
    });
    EXPECT_FALSE(db.writerWaiting());
    constexpr int writes = 20;
    const qint64 commitsBefore = db.commits();
    qint64 longest = 0;
    for (int i = 0; i < writes; ++i) {
        // Each write comes while the long writer holds the lock again, in a transaction after the last write's.
        ASSERT_TRUE(QTest::qWaitFor([&] { return transactions > i; }, 20000));
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(db.execute(QStringLiteral("INSERT INTO t (v) VALUES ('kurz')")))
            << db.lastErrorMessage().toStdString();
        longest = std::max(longest, clock.elapsed());
    }
    // Read before stop is set. The last write waited for more than 19 transactions, so at least 20
    // have begun by now.
    const int before = transactions;
    stop = true;
    // After this the long writer has committed and closed its connection, so the counts below are
    // final.
    writing.join();
    // Far below the wait for a lock that ends in a failure.
    EXPECT_LT(longest, Database::lockWaitMs / 5);
    // Each insert commits by itself, and the long writer's commits belong to its own connection,
    // so the difference is exactly 20.
    EXPECT_EQ(db.commits() - commitsBefore, writes);
    EXPECT_GE(before, writes);
    EXPECT_EQ(db.select(QStringLiteral("SELECT count(*) FROM t WHERE v = 'kurz'"))->Field(0, 0), QStringLiteral("20"));
    EXPECT_FALSE(db.writerWaiting());
}

TEST(DatabaseKeys, RawKeysAreTakenAsTheyAre)
{
    const QByteArray digits(64, 'a');
    struct Case
    {
        QByteArray key;
        bool raw;
    };
    // 64 digits are the key alone, 96 the key with the 16-byte salt after it. The digits and the x
    // may be in either case, but 63 digits, a "g", another letter in front or a missing quote make
    // the text an ordinary passphrase, from which a key would have to be derived.
    const Case cases[] = {
        {"x'" + digits + "'", true},
        {"x'" + digits + QByteArray(32, 'F') + "'", true},
        {"x'" + QByteArray(64, '0') + "'", true},
        {"x'" + digits.left(63) + "'", false},
        {"x'" + digits.left(63) + "g'", false},
        {"X'" + digits + "'", true},
        {"y'" + digits + "'", false},
        {"x'" + digits, false},
        {QByteArray(BuildSettings::DatabaseKey), false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DatabaseKey::isRaw(c.key), c.raw) << c.key.constData();
}

TEST(DatabaseQuoting, QuotesIdentifiers)
{
    EXPECT_EQ(Database::quoteIdentifier(QStringLiteral("sent")), QStringLiteral("\"sent\""));
    // In SQL a quotation mark inside a quoted name is doubled, so a"b becomes "a""b"; left single,
    // it would end the name early.
    EXPECT_EQ(Database::quoteIdentifier(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
}

} // namespace
