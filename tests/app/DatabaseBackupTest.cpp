/*
 * Takes backups of an encrypted database through BackupCommands, restores them, and checks that
 * the data arrives whole and that a refused or failed command changes nothing. SetUp fills the
 * live database with known rows; a test then makes a backup, alters the file, the disk or the live
 * data, and restores. File dialogs and questions are answered from replies that must be set before
 * the step that asks, and the outcome is read from the recorded messages. A successful restore
 * closes the live database and ends the program, so tests open the file anew; after a refusal,
 * expectLiveIntact tries the database that is still open.
 */
#include "controls/QtFileDialogs.h"
#include "core/App.h"
#include "core/BackupCommands.h"
#include "core/Database.h"
#include "core/DatabaseSchema.h"
#include "core/FileTypes.h"
#include "core/VersionText.h"
#include "settings/winPreferencesPassword.h"

#include "testkit/AppFixture.h"
#include "testkit/DiskTrouble.h"
#include "testkit/TempDatabase.h"
#include "testkit/TestPlatform.h"
#include "testkit/Windows.h"

#include "BuildSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// These three texts are compared whole with the recorded messages, line breaks included, so a new
// wording in the program has to be followed here.
const QString restoreFailed = QStringLiteral("Fehler beim Wiederherstellen.");
const QString restoreQuestion =
    QStringLiteral("Achtung!\n\nBeim Wiederherstellen der Daten aus einer Datensicherung gehen Ihre jetzigen Daten "
                   "unwiederruflich verloren.\nMöchten Sie den Vorgang fortsetzen?");
const QString restoreDone =
    QStringLiteral("Wiederherstellung erfolgreich.\n\nDamit die Änderungen aktiv werden, muss sich das Programm jetzt "
                   "neu Starten. Das Programm beendet sich deshalb jetzt.");

// The live file and its backups open with this one key, so a test can look into either of them
// directly.
Passphrase key()
{
    return Passphrase(BuildSettings::DatabaseKey);
}

// Returns the first field of each row as text. Queries that need several values join them with ||,
// which gives NULL as soon as one part is NULL. A failed query counts as a test failure with
// SQLite's message and returns an empty list.
QStringList column(Database& db, const QString& sql)
{
    QStringList values;
    const std::optional<RecordSet> rows = db.select(sql);
    // An ASSERT cannot stand in a function that returns a value, so the function goes on after a
    // failure, and the loop tests rows before it uses them.
    EXPECT_TRUE(rows.has_value()) << db.lastErrorMessage().toStdString();
    for (int row = 0; rows && row < rows->RecordCount(); ++row)
        values.append(rows->Field(row, 0));
    return values;
}

class BackupRestore : public AppFixture
{
protected:
    // Makes the tables directly instead of through a start, so no window opens. The tests count on
    // the ids that come out: Ahrens 1, Brandt 2, and 3 used up by the deleted Claasen, so the next
    // contact gets 4. Group 1, "All Contacts", comes with the schema and "Verein" gets 2.
    void SetUp() override
    {
        ASSERT_TRUE(live().create());
        ASSERT_TRUE(DatabaseSchema::create(live(), App::dbMyContacts(), VersionText()));
        for (const char* name : {"Ahrens", "Brandt", "Claasen"})
            addContact(QString::fromLatin1(name));
        // The highest id handed out stays handed out, even though its row is gone.
        ASSERT_TRUE(live().execute(QStringLiteral("DELETE FROM addressbook WHERE name = 'Claasen'")));
        ASSERT_TRUE(live().execute(QStringLiteral("INSERT INTO groups (group_name) VALUES ('Verein')")));
        ASSERT_TRUE(live().execute(QStringLiteral("INSERT INTO drafts (draft) VALUES ('Bis später!')")));
        ASSERT_TRUE(live().execute(QStringLiteral("INSERT INTO sent (receiver, text, status) VALUES (?, ?, ?)"),
                                   {QStringLiteral("0049111"), QStringLiteral("Hallo"), QStringLiteral("100")}));
        ASSERT_TRUE(live().execute(QStringLiteral("UPDATE settings SET appkey = 'abc123'")));
    }

    Database& live() { return m_app.DBprefs(); }

    // Puts the contact into group 1, which the schema provides. A failing ASSERT leaves only this
    // helper; the calling test goes on.
    void addContact(const QString& name)
    {
        ASSERT_TRUE(live().execute(QStringLiteral("INSERT INTO addressbook (name, phone, group_id) VALUES (?, ?, '1')"),
                                   {name, QStringLiteral("0049111")}));
    }

    // The default is the name the program itself suggests in its file dialogs.
    [[nodiscard]] QString documents(const QString& name = QStringLiteral("backup_kvelta.pref")) const
    {
        return QDir(m_test.folders.documents()).filePath(name);
    }

    // Makes a backup that must succeed. The messages are cleared at the end so that the caller
    // sees only those of its next command; the list of file dialog requests is kept and goes on
    // growing.
    void takeBackup(const QString& target)
    {
        m_test.fileDialogs.answer(target);
        // The command returns true after a failure or a cancelled dialog as well, so the message
        // below is the real proof of success.
        EXPECT_TRUE(BackupCommands::backup(m_app));
        EXPECT_EQ(m_test.dialogs.lastMessage(), QStringLiteral("Sicherung erfolgreich."));
        m_test.dialogs.clear();
    }

    // Restores the file, answering Yes to the question.
    void restore(const QString& file)
    {
        // Both replies have to be in place before the command asks. Whether the file was accepted
        // is left to the caller, who checks the messages.
        m_test.fileDialogs.answer(file);
        m_test.dialogs.answer(true);
        EXPECT_TRUE(BackupCommands::restore(m_app));
    }

    // The live database is open, sound, usable, and holds what it held before (a contact added to try it is
    // removed again).
    void expectLiveIntact()
    {
        ASSERT_TRUE(live().isOpen());
        EXPECT_EQ(column(live(), QStringLiteral("SELECT name FROM addressbook ORDER BY id")),
                  (QStringList{QStringLiteral("Ahrens"), QStringLiteral("Brandt")}));
        // SQLite answers this check with the single row "ok" for a sound file, and with a list of
        // the damage otherwise.
        EXPECT_EQ(column(live(), QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
        EXPECT_EQ(column(live(), QStringLiteral("SELECT appkey FROM settings")), QStringList{QStringLiteral("abc123")});
        addContact(QStringLiteral("Dietz"));
        // At least 4, not exactly 4, because a test may call this several times. Each call uses up
        // an id although the contact is deleted again: the first gets 4, the second 5.
        EXPECT_GE(live().lastInsertRowId(), 4);
        ASSERT_TRUE(live().execute(QStringLiteral("DELETE FROM addressbook WHERE name = 'Dietz'")));
        EXPECT_FALSE(m_test.application.quitCalled());
        // The complete list of files, hidden ones included, so a temporary file left by a refused
        // restore fails the test.
        EXPECT_EQ(QDir(m_test.folders.preferences()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("net.kvelta.pref")});
    }

    // Needs a backup under the default name first. Changes are made to a copy so that the good
    // backup stays for the next case, and the name has to be new, because QFile::copy does not
    // overwrite.
    QString copyOfBackup(const QString& name)
    {
        const QString file = documents(name);
        EXPECT_TRUE(QFile::copy(documents(), file));
        return file;
    }

    // A file to be refused, with the name that marks its failures in the trace. make builds the
    // file when its turn comes and returns the path.
    struct Refused
    {
        const char* name;
        std::function<QString()> make;
    };
    // Restores each file: every one is refused and leaves the live database as it was.
    void expectEachRefused(const std::vector<Refused>& cases)
    {
        // The live database is checked after each file rather than once at the end, so damage is
        // reported under the name of the case that did it.
        for (const Refused& c : cases) {
            SCOPED_TRACE(c.name);
            m_test.dialogs.clear();
            restore(c.make());
            EXPECT_EQ(m_test.dialogs.messages(), QStringList{restoreFailed});
            expectLiveIntact();
        }
    }
};

TEST_F(BackupRestore, ARestoredBackupHasEveryRowWithItsIdAndTheCountersGoOn)
{
    takeBackup(documents());
    ASSERT_EQ(m_test.fileDialogs.requests().size(), 1u);
    const FileDialogRequest& save = m_test.fileDialogs.requests()[0];
    EXPECT_EQ(save.title, QStringLiteral("Backup"));
    EXPECT_EQ(save.folder, m_test.folders.documents());
    EXPECT_EQ(save.suggestedName, QStringLiteral("backup_kvelta.pref"));
    EXPECT_EQ(save.filter, FileTypes::Pref().filter());
    EXPECT_EQ(QDir(m_test.folders.documents()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("backup_kvelta.pref")});

    // This contact is not in the backup. It has to be gone after the restore, which shows that the
    // rows come from the file and not from the live database.
    addContact(QStringLiteral("Neu nach dem Backup"));
    restore(documents());

    ASSERT_EQ(m_test.fileDialogs.requests().size(), 2u);
    const FileDialogRequest& open = m_test.fileDialogs.requests()[1];
    EXPECT_EQ(open.title, QStringLiteral("Backup"));
    EXPECT_EQ(open.folder, m_test.folders.documents());
    EXPECT_EQ(open.suggestedName, QStringLiteral("backup_kvelta.pref"));
    EXPECT_EQ(open.filter, FileTypes::Pref().filter());
    EXPECT_EQ(m_test.dialogs.questions(), QStringList{restoreQuestion});
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{restoreDone});
    EXPECT_EQ(m_test.application.exitCode(), std::optional<int>(0));
    // The live connection stays closed after a success, so the test needs a Database of its own to
    // look at the result.
    EXPECT_FALSE(live().isOpen());
    EXPECT_EQ(QDir(m_test.folders.preferences()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("net.kvelta.pref")});

    Database restored(m_app.databaseFile(), key());
    ASSERT_TRUE(restored.connect());
    EXPECT_EQ(column(restored, QStringLiteral("SELECT id || ' ' || name FROM addressbook ORDER BY id")),
              (QStringList{QStringLiteral("1 Ahrens"), QStringLiteral("2 Brandt")}));
    EXPECT_EQ(column(restored, QStringLiteral("SELECT id || ' ' || group_name FROM groups ORDER BY id")),
              (QStringList{QStringLiteral("1 All Contacts"), QStringLiteral("2 Verein")}));
    EXPECT_EQ(column(restored, QStringLiteral("SELECT draft FROM drafts")), QStringList{QStringLiteral("Bis später!")});
    EXPECT_EQ(column(restored, QStringLiteral("SELECT receiver || ' ' || text || ' ' || status FROM sent")),
              QStringList{QStringLiteral("0049111 Hallo 100")});
    EXPECT_EQ(column(restored, QStringLiteral("SELECT appkey FROM settings")), QStringList{QStringLiteral("abc123")});
    EXPECT_EQ(column(restored, QStringLiteral("SELECT db_version FROM version")), QStringList{VersionText()});
    EXPECT_EQ(column(restored, QStringLiteral("SELECT top || ',' || left FROM window")),
              QStringList{QStringLiteral("100,100")});
    // sqlite_sequence is where SQLite keeps the AUTOINCREMENT counters. Copying both the rows and
    // the counters must still leave a single entry for the table.
    EXPECT_EQ(column(restored, QStringLiteral("SELECT count(*) FROM sqlite_sequence WHERE name = 'addressbook'")),
              QStringList{QStringLiteral("1")});

    ASSERT_TRUE(restored.execute(QStringLiteral("INSERT INTO addressbook (name) VALUES ('Danach')")));
    // The highest contact left is 2, so an id counted from the rows would be 3. Only the counter
    // brought along from the backup, which remembers 3 for Claasen, leads to 4.
    EXPECT_EQ(restored.lastInsertRowId(), 4);
    ASSERT_TRUE(restored.execute(QStringLiteral("INSERT INTO groups (group_name) VALUES ('Danach')")));
    EXPECT_EQ(restored.lastInsertRowId(), 3);
}

TEST_F(BackupRestore, ABackupOfAnOlderSchemaRestoresAsItWas)
{
    const QString old = documents(QStringLiteral("old.pref"));
    {
        Database db(old, key());
        ASSERT_TRUE(db.create());
        // This schema has no drafts, sent or groups table. The restore must neither refuse the
        // file for that nor add them.
        for (const char* sql :
             {"create table window (id integer PRIMARY KEY AUTOINCREMENT, top integer, left integer)",
              "create table addressbook (id integer PRIMARY KEY AUTOINCREMENT, name varchar, phone varchar)",
              "create table settings (id integer PRIMARY KEY AUTOINCREMENT, appkey varchar, send_number varchar, "
              "sender varchar, search_updates varchar, show_assistant varchar)",
              "create table version (id integer PRIMARY KEY AUTOINCREMENT, db_version varchar)",
              "INSERT INTO addressbook (name, phone) VALUES ('Alt', '0111')",
              "INSERT INTO settings (appkey) VALUES ('old')", "INSERT INTO version (db_version) VALUES ('1.00')"})
            ASSERT_TRUE(db.execute(QString::fromLatin1(sql))) << sql;
    }
    restore(old);
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{restoreDone});

    Database restored(m_app.databaseFile(), key());
    ASSERT_TRUE(restored.connect());
    // sqlite_sequence is in the list because SQLite makes it itself as soon as a table uses
    // AUTOINCREMENT.
    EXPECT_EQ(column(restored, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")),
              (QStringList{QStringLiteral("addressbook"), QStringLiteral("settings"), QStringLiteral("sqlite_sequence"),
                           QStringLiteral("version"), QStringLiteral("window")}));
    EXPECT_EQ(column(restored, QStringLiteral("SELECT db_version FROM version")), QStringList{QStringLiteral("1.00")});
    EXPECT_EQ(column(restored, QStringLiteral("SELECT name FROM addressbook")), QStringList{QStringLiteral("Alt")});
}

TEST_F(BackupRestore, AFailedRestoreKeepsTheLiveDatabaseOpenAndUnchanged)
{
    takeBackup(documents());
    // Enough rows that a cut file loses whole pages.
    ASSERT_TRUE(live().begin());
    // Each row holds 200 characters, the hex form of 100 random bytes, which makes about 60000
    // characters in all. One transaction around the loop spares a commit for each row.
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(live().execute(QStringLiteral("INSERT INTO drafts (draft) VALUES (hex(randomblob(100)))")));
    ASSERT_TRUE(live().commit());
    takeBackup(documents(QStringLiteral("big.pref")));
    // Removes the bulk from the live database again. The backup just taken keeps it.
    ASSERT_TRUE(live().execute(QStringLiteral("DELETE FROM drafts WHERE id > 1")));

    // A copy of the file that lacks the last 1/n of it, rounded to whole pages.
    const auto cutBackup = [this](const QString& from, int n) {
        QFile big(from);
        EXPECT_TRUE(big.open(QIODevice::ReadOnly));
        const QByteArray bytes = big.readAll();
        // Makes sure that the file is large enough for both cuts to take a real part away and
        // leave a real part standing.
        EXPECT_GT(bytes.size(), 8 * 1024);
        // With n = 1 just the last 1024 bytes go; otherwise the first 1/n stays, rounded down to a
        // multiple of 1024. A file of 66560 bytes gives 65536 for n = 1. For n = 2 half of it is
        // 33280, which is rounded down to 32768.
        const qsizetype keep = n == 1 ? bytes.size() - 1024 : (bytes.size() / n) / 1024 * 1024;
        const QString file = documents(QStringLiteral("cut-%1.pref").arg(n));
        QFile cut(file);
        EXPECT_TRUE(cut.open(QIODevice::WriteOnly));
        cut.write(bytes.left(keep));
        return file;
    };
    expectEachRefused({
        {"missing file", [&] { return documents(QStringLiteral("missing.pref")); }},
        {"another key",
         [&] {
             // This file has the full current schema, so the key is the only reason to refuse it.
             const QString file = documents(QStringLiteral("other-key.pref"));
             Database other(file, Passphrase(QByteArrayLiteral("a-different-key-of-thirty-six-chars!")));
             EXPECT_TRUE(other.create());
             EXPECT_TRUE(DatabaseSchema::create(other, App::dbMyContacts(), VersionText()));
             return file;
         }},
        {"file cut in half", [&] { return cutBackup(documents(QStringLiteral("big.pref")), 2); }},
        {"file without its last page", [&] { return cutBackup(documents(QStringLiteral("big.pref")), 1); }},
        {"not a database",
         [&] {
             const QString file = documents(QStringLiteral("text.pref"));
             QFile text(file);
             EXPECT_TRUE(text.open(QIODevice::WriteOnly));
             text.write(QByteArray(5000, 'x'));
             return file;
         }},
    });
}

TEST_F(BackupRestore, ACraftedBackupIsRefusedAndTheProgramGoesOn)
{
    takeBackup(documents());
    // Makes a copy of the backup in which the stored CREATE statement of one table is replaced by
    // the given text. The table's rows stay as they were, so only the text is out of order.
    const auto withSchemaRow = [this](const QString& name, const QString& table, const QString& sql) {
        const QString file = copyOfBackup(name);
        Database db(file, key());
        EXPECT_TRUE(db.connect());
        // SQLite allows writes to sqlite_master only while this is on. It does not check the new
        // text at the UPDATE; the text is parsed when the schema is next loaded, which is when the
        // restore opens the file.
        EXPECT_TRUE(db.execute(QStringLiteral("PRAGMA writable_schema = ON")));
        EXPECT_TRUE(db.execute(QStringLiteral("UPDATE sqlite_master SET sql = ? WHERE name = ?"), {sql, table}));
        EXPECT_TRUE(db.execute(QStringLiteral("PRAGMA writable_schema = OFF")));
        return file;
    };
    // Without settings or version the file is refused, while tables such as drafts may be absent,
    // as they are in the backups of older versions. The table name goes into the statement as text
    // because SQL takes no bound parameter in that place.
    const auto withoutTable = [this](const QString& table) {
        const QString file = copyOfBackup(QStringLiteral("no-%1.pref").arg(table));
        Database db(file, key());
        EXPECT_TRUE(db.connect());
        EXPECT_TRUE(db.execute(QStringLiteral("DROP TABLE %1").arg(table)));
        return file;
    };
    expectEachRefused({
        {"a second statement in sqlite_master",
         [&] {
             // A restore that ran the stored text as it stands would also run the DELETE behind
             // the semicolon.
             return withSchemaRow(QStringLiteral("second-statement.pref"), QStringLiteral("drafts"),
                                  QStringLiteral("CREATE TABLE drafts (id integer PRIMARY KEY AUTOINCREMENT, "
                                                 "draft varchar); DELETE FROM settings"));
         }},
        {"a stored statement that makes another table",
         [&] {
             // The row is still named drafts, but its statement would make a table called evil, so
             // the name alone says nothing about what the text does.
             return withSchemaRow(QStringLiteral("other-table.pref"), QStringLiteral("drafts"),
                                  QStringLiteral("CREATE TABLE evil (id integer)"));
         }},
        {"a stored statement that crashes the database library while the file is opened",
         [&] {
             return withSchemaRow(QStringLiteral("crash.pref"), QStringLiteral("version"),
                                  QStringLiteral("CREATE TABLE version AS SELECT * FROM settings"));
         }},
        // SQLite tells apart names that differ in any letter but an ASCII one's case: "ſent" (long s) is a table of its
        // own there, and "sent" in another case where letter case does not count.
        {"a table there twice, once in another letter case",
         [&] {
             const QString file = copyOfBackup(QStringLiteral("twice.pref"));
             Database db(file, key());
             EXPECT_TRUE(db.connect());
             EXPECT_TRUE(db.execute(QStringLiteral("CREATE TABLE \"ſent\" (id integer PRIMARY KEY AUTOINCREMENT, "
                                                   "receiver varchar, text varchar)")));
             // Gives the second table a row of its own, so a restore that took it for "sent" would
             // have something wrong to copy.
             EXPECT_TRUE(db.execute(QStringLiteral("INSERT INTO \"ſent\" (id, receiver, text) VALUES (7, '0049999', "
                                                   "'untergeschoben')")));
             return file;
         }},
        {"no settings table", [&] { return withoutTable(QStringLiteral("settings")); }},
        {"no version table", [&] { return withoutTable(QStringLiteral("version")); }},
    });
}

TEST_F(BackupRestore, NoSqlTextOfABackupComesAlongOnlyItsData)
{
    takeBackup(documents());
    {
        Database db(documents(), key());
        ASSERT_TRUE(db.connect());
        // The statements run in this order on the backup itself. Copying the contacts into a new
        // addressbook leaves its counter at 2, the highest id copied, so the update of
        // sqlite_sequence sets it back to 3. The last statement changes drafts without setting off
        // the trigger, which reacts to inserts only.
        for (const char* sql : {
                 // A constraint that every later write of the settings would run.
                 "PRAGMA writable_schema = ON",
                 "UPDATE sqlite_master SET sql = 'CREATE TABLE settings (id integer PRIMARY KEY AUTOINCREMENT, "
                 "appkey varchar CHECK (length(appkey) < 0), send_number varchar, sender varchar, search_updates "
                 "varchar, show_assistant varchar, user_password varchar, admin_password varchar, use_gateway1 "
                 "varchar, use_gateway2 varchar, use_gateway3 varchar, use_gateway4 varchar, use_gateway10 varchar, "
                 "use_gateway11 varchar, use_gateway20 varchar, use_gateway21 varchar, drafts_admin varchar, "
                 "disable_text varchar, use_growl varchar)' WHERE name = 'settings'",
                 "PRAGMA writable_schema = OFF",
                 "CREATE TRIGGER wipe AFTER INSERT ON drafts BEGIN DELETE FROM settings; END",
                 "CREATE VIEW everything AS SELECT * FROM settings",
                 "CREATE INDEX by_name ON addressbook (name)",
                 "CREATE TABLE evil (payload varchar)",
                 "INSERT INTO evil VALUES ('x')",
                 // Columns in another order, one of them missing and one foreign.
                 "ALTER TABLE addressbook RENAME TO old_addressbook",
                 "CREATE TABLE addressbook (evil varchar, phone varchar, name varchar, id integer PRIMARY KEY "
                 "AUTOINCREMENT, group_id, first_name varchar)",
                 "INSERT INTO addressbook (evil, phone, name, id, group_id, first_name) SELECT 'x', phone, name, "
                 "id, group_id, 'Vorname' FROM old_addressbook",
                 "DROP TABLE old_addressbook",
                 "UPDATE sqlite_sequence SET seq = 3 WHERE name = 'addressbook'",
                 "UPDATE drafts SET draft = x'00ff10'",
             })
            ASSERT_TRUE(db.execute(QString::fromLatin1(sql))) << sql << db.lastErrorMessage().toStdString();
    }
    restore(documents());
    ASSERT_EQ(m_test.dialogs.messages(), QStringList{restoreDone});

    Database restored(m_app.databaseFile(), key());
    ASSERT_TRUE(restored.connect());
    TempDatabase fresh;
    const QString schema = QStringLiteral("SELECT type || ' ' || name || ' ' || sql FROM sqlite_master ORDER BY name");
    // Compares type, name and SQL of all entries with a database made fresh by the program. The
    // CHECK, the trigger, the view, the index or the table evil would each show as a difference.
    EXPECT_EQ(column(restored, schema), column(fresh.db(), schema));
    // The values have to follow their column names, since the backup has the columns in another
    // order. Its foreign column is dropped, and company, which it lacks, becomes NULL; ifnull
    // makes that visible, as a bare NULL would turn the whole joined row into NULL.
    EXPECT_EQ(
        column(restored, QStringLiteral("SELECT id || ' ' || name || ' ' || phone || ' ' || first_name || ' ' || "
                                        "ifnull(company, 'NULL') || ' ' || group_id FROM addressbook ORDER BY id")),
        (QStringList{QStringLiteral("1 Ahrens 0049111 Vorname NULL 1"),
                     QStringLiteral("2 Brandt 0049111 Vorname NULL 1")}));
    // The value must stay a blob with all three bytes. Copied as text, it could end at its leading
    // zero byte.
    EXPECT_EQ(column(restored, QStringLiteral("SELECT typeof(draft) || ' ' || hex(draft) FROM drafts")),
              QStringList{QStringLiteral("blob 00FF10")});
    // No text has a length below zero, so this update could not succeed if the CHECK had come
    // along. The insert after it would set off the trigger, and the settings row read next would
    // be gone.
    EXPECT_TRUE(restored.execute(QStringLiteral("UPDATE settings SET appkey = 'neu'")));
    EXPECT_TRUE(restored.execute(QStringLiteral("INSERT INTO drafts (draft) VALUES ('neu')")));
    EXPECT_EQ(column(restored, QStringLiteral("SELECT appkey FROM settings")), QStringList{QStringLiteral("neu")});
    // The counters came along although the ids were copied into a table made anew.
    ASSERT_TRUE(restored.execute(QStringLiteral("INSERT INTO addressbook (name) VALUES ('Danach')")));
    EXPECT_EQ(restored.lastInsertRowId(), 4);
}

// One older version: its number, which also decides which statements build its file, and the names
// of its tables, sorted and separated by blanks as the query in the test returns them.
struct OlderVersion
{
    const char* version;
    const char* tables;
};

// Takes over SetUp and the helpers, so each version is restored over a live database that has the
// current schema and other rows.
class OlderBackup : public BackupRestore, public ::testing::WithParamInterface<OlderVersion>
{
};

// Made by hand the way each version made its file, then restored and upgraded at the next start.
INSTANTIATE_TEST_SUITE_P(Versions, OlderBackup,
                         ::testing::Values(OlderVersion{"1.00", "addressbook settings version window"},
                                           OlderVersion{"1.10", "addressbook settings version window"},
                                           OlderVersion{"1.20", "addressbook drafts sent settings version window"}),
                         [](const ::testing::TestParamInfo<OlderVersion>& version) {
                             // Test names may not contain a dot, so "1.10" becomes "110".
                             return QString::fromLatin1(version.param.version).remove(QLatin1Char('.')).toStdString();
                         });

TEST_P(OlderBackup, RestoresIntoThatVersionsTablesAndIsUpgradedAtTheNextStart)
{
    const OlderVersion& c = GetParam();
    const QString old = documents(QStringLiteral("old-%1.pref").arg(QLatin1String(c.version)));
    {
        Database db(old, key());
        ASSERT_TRUE(db.create());
        // The statements build up from version to version: this list is 1.00, the next block adds
        // what 1.10 brought, and the last one what came with 1.20.
        QStringList sql = {
            QStringLiteral("create table window (id integer PRIMARY KEY AUTOINCREMENT, top integer, left integer)"),
            QStringLiteral(
                "create table addressbook (id integer PRIMARY KEY AUTOINCREMENT, name varchar, phone varchar)"),
            QStringLiteral("create table settings (id integer PRIMARY KEY AUTOINCREMENT, appkey varchar, "
                           "send_number varchar, sender varchar, search_updates varchar, show_assistant varchar)"),
            QStringLiteral("create table version (id integer PRIMARY KEY AUTOINCREMENT, db_version varchar)"),
            QStringLiteral("INSERT INTO addressbook (name, phone) VALUES ('Alt', '0111')"),
            QStringLiteral("INSERT INTO settings (appkey) VALUES ('old')"),
        };
        // True for 1.10 and 1.20, so a 1.20 file gets both blocks, in the order in which the
        // versions followed each other.
        if (QLatin1String(c.version) != QLatin1String("1.00")) {
            sql << QStringLiteral("ALTER TABLE settings ADD user_password varchar")
                << QStringLiteral("ALTER TABLE settings ADD admin_password varchar")
                << QStringLiteral("ALTER TABLE addressbook ADD first_name varchar")
                << QStringLiteral("ALTER TABLE addressbook ADD company varchar")
                << QStringLiteral("UPDATE settings SET user_password = 'geheim'");
        }
        if (QLatin1String(c.version) == QLatin1String("1.20")) {
            sql << QStringLiteral("create table drafts (id integer PRIMARY KEY AUTOINCREMENT, draft varchar)")
                << QStringLiteral("INSERT INTO drafts (draft) VALUES ('Bin gleich da')")
                << QStringLiteral("create table sent (id integer PRIMARY KEY AUTOINCREMENT, date varchar, "
                                  "time varchar, gateway varchar, receiver varchar, text varchar)")
                << QStringLiteral("ALTER TABLE settings ADD use_gateway1 varchar")
                << QStringLiteral("UPDATE settings SET use_gateway1 = 'true'");
        }
        sql << QStringLiteral("INSERT INTO version (db_version) VALUES ('%1')").arg(QLatin1String(c.version));
        for (const QString& statement : sql)
            ASSERT_TRUE(db.execute(statement)) << statement.toStdString();
    }
    restore(old);
    ASSERT_EQ(m_test.dialogs.messages(), QStringList{restoreDone});

    Database restored(m_app.databaseFile(), key());
    ASSERT_TRUE(restored.connect());
    // The inner query sorts the names before group_concat joins them with blanks. sqlite_sequence
    // is left out because it belongs to SQLite and not to a version's tables.
    EXPECT_EQ(column(restored, QStringLiteral("SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master "
                                              "WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY name)")),
              QStringList{QString::fromLatin1(c.tables)});
    EXPECT_EQ(column(restored, QStringLiteral("SELECT db_version FROM version")),
              QStringList{QString::fromLatin1(c.version)});
    EXPECT_EQ(column(restored, QStringLiteral("SELECT name FROM addressbook")), QStringList{QStringLiteral("Alt")});
    if (QLatin1String(c.version) != QLatin1String("1.00")) {
        EXPECT_EQ(column(restored, QStringLiteral("SELECT user_password FROM settings")),
                  QStringList{QStringLiteral("geheim")});
    }
    if (QLatin1String(c.version) == QLatin1String("1.20")) {
        EXPECT_EQ(column(restored, QStringLiteral("SELECT draft FROM drafts")),
                  QStringList{QStringLiteral("Bin gleich da")});
        // The backup made above has no use_gateway2 column, yet the restored table must have one.
        // So the restore makes the tables as that version defines them and leaves NULL where the
        // file has no value. || binds tighter than IS: "true" joined with NULL is NULL, and the
        // test for it gives 1.
        EXPECT_EQ(column(restored, QStringLiteral("SELECT use_gateway1 || use_gateway2 IS NULL FROM settings")),
                  QStringList{QStringLiteral("1")});
    }
    // The start after the restore upgrades the file as it would have upgraded the original.
    restored.close();
    // The next start gets its own platform and a copy of the restored file, which was closed first
    // so that the copy is complete.
    TestPlatform next;
    App app(next.platform, QUrl(QStringLiteral("http://127.0.0.1:9")));
    WindowDirectory appWindows(app);
    ASSERT_TRUE(QFile::copy(m_app.databaseFile(), app.databaseFile()));
    ASSERT_TRUE(app.DBprefs().connect());
    // Called directly instead of through Event_Open, because two of the three versions store a
    // user password and a whole start would stop at its prompt. The database has to be connected
    // before.
    app.UpdateDB();
    EXPECT_TRUE(next.dialogs.messages().isEmpty());
    EXPECT_EQ(column(app.DBprefs(), QStringLiteral("SELECT db_version FROM version")), QStringList{VersionText()});
    // The old files know no groups. The upgrade has to make the table with its first group and put
    // the existing contact into it.
    EXPECT_EQ(column(app.DBprefs(), QStringLiteral("SELECT group_id FROM addressbook")),
              QStringList{QStringLiteral("1")});
    EXPECT_EQ(column(app.DBprefs(), QStringLiteral("SELECT group_name FROM groups")),
              QStringList{QStringLiteral("All Contacts")});
}

// The indexes every start makes are no part of what is saved: a backup holds the tables alone, and restores.
TEST_F(BackupRestore, ABackupCarriesTheTablesButNotTheIndexes)
{
    // SetUp makes only the tables, so the indexes that a start would add are made here.
    ASSERT_TRUE(DatabaseSchema::createIndexes(live()));
    // The test for a stored statement leaves out the indexes SQLite makes on its own for
    // constraints, which have no SQL text.
    const QString indexes = QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
                                           "ORDER BY name");
    ASSERT_EQ(column(live(), indexes),
              (QStringList{QStringLiteral("addressbook_group_id"), QStringLiteral("sent_status_id")}));
    const QString tables = QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY name");
    takeBackup(documents());
    {
        Database backup(documents(), key());
        ASSERT_TRUE(backup.connect());
        // Asks for everything that is not a table, so a view or trigger in the backup would fail
        // here just as an index would.
        EXPECT_EQ(column(backup, QStringLiteral("SELECT type || ' ' || name FROM sqlite_master WHERE type <> 'table'")),
                  QStringList());
        EXPECT_EQ(column(backup, tables), column(live(), tables));
    }
    restore(documents());
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{restoreDone});
}

// The desktop's own file dialogs, as the two commands open them, are titled "Backup" and nothing more.
TEST(BackupDialogs, AreTitledBackupAlone)
{
    TestPlatform test;
    // The one part that is not a test double: the dialogs are real Qt windows, because the title
    // they show is what is tested. The initializer follows the order of Platform's members.
    QtFileDialogs desktopDialogs(test.folders);
    Platform platform{test.dialogs, desktopDialogs,   test.urlOpener, test.folders,
                      test.clock,   test.application, test.notifier,  test.systemInformation};
    App app(platform, QUrl(QStringLiteral("http://127.0.0.1:9")));
    WindowDirectory appWindows(app);
    ASSERT_TRUE(app.CreateDBprefs());
    struct Case
    {
        const char* name;
        bool (*command)(App&);
    };
    const Case cases[] = {{"backup", &BackupCommands::backup}, {"restore", &BackupCommands::restore}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays without a value when no file dialog appears, so a missing dialog fails the
        // comparison as well as a wrong title does.
        std::optional<QString> title;
        // The command does not return while its dialog is open. The timer therefore has to be set
        // before the call; it fires in the dialog's own event loop, reads the title and cancels
        // the dialog, which lets the command go on.
        QTimer::singleShot(0, [&title] {
            if (auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                title = shown->windowTitle();
                shown->reject();
            }
        });
        EXPECT_TRUE(c.command(app));
        EXPECT_EQ(title, std::optional<QString>(QStringLiteral("Backup")));
    }
    EXPECT_TRUE(test.dialogs.messages().isEmpty());
}

TEST_F(BackupRestore, ARestoreWritesThroughASymbolicLinkToTheLiveDatabase)
{
    const QString elsewhere = QDir(m_test.folders.root()).filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString real = QDir(elsewhere).filePath(QStringLiteral("real.pref"));
    // The connection is closed before the file moves and opened again through the link. The link's
    // text is relative, so it is resolved from the preferences folder that holds the link, not
    // from the current folder.
    live().close();
    ASSERT_TRUE(QFile::rename(m_app.databaseFile(), real));
    ASSERT_TRUE(QFile::link(QStringLiteral("../elsewhere/real.pref"), m_app.databaseFile()));
    ASSERT_TRUE(live().connect());

    takeBackup(documents());
    addContact(QStringLiteral("Neu nach dem Backup"));
    restore(documents());
    ASSERT_EQ(m_test.dialogs.messages(), QStringList{restoreDone});

    // A restore that renamed its result over the given path would leave a plain file here and the
    // old data in the other folder. The link must stay, the file behind it must change, and
    // neither folder may keep a temporary file.
    EXPECT_TRUE(QFileInfo(m_app.databaseFile()).isSymLink());
    EXPECT_EQ(QDir(m_test.folders.preferences()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("net.kvelta.pref")});
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("real.pref")});
    Database restored(real, key());
    ASSERT_TRUE(restored.connect());
    EXPECT_EQ(column(restored, QStringLiteral("SELECT name FROM addressbook ORDER BY id")),
              (QStringList{QStringLiteral("Ahrens"), QStringLiteral("Brandt")}));
}

TEST_F(BackupRestore, ABackupWritesThroughASymbolicLinkAndOnlyItsOwnerMayReadIt)
{
    const QString real = documents(QStringLiteral("real-backup.pref"));
    const QString link = documents(QStringLiteral("link.pref"));
    // The link's target does not exist yet.
    ASSERT_TRUE(QFile::link(QStringLiteral("real-backup.pref"), link));
    // The link points at nothing yet, so the backup has to make the target file instead of
    // replacing the link.
    takeBackup(link);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    Database written(real, key());
    ASSERT_TRUE(written.connect());
    EXPECT_EQ(column(written, QStringLiteral("SELECT name FROM addressbook ORDER BY id")),
              (QStringList{QStringLiteral("Ahrens"), QStringLiteral("Brandt")}));
    written.close();

    // On Unix Qt reports the owner's rights twice, as Owner and, when the file belongs to the
    // current user, as User. Read and write for the owner alone therefore give these four flags.
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    EXPECT_EQ(QFile::permissions(real), ownerOnly);
    takeBackup(documents());
    EXPECT_EQ(QFile::permissions(documents()), ownerOnly);
    restore(documents());
    ASSERT_EQ(m_test.dialogs.messages(), QStringList{restoreDone});
    // The restored file becomes the live database and has to be as closed to others as the backup
    // was.
    EXPECT_EQ(QFile::permissions(m_app.databaseFile()), ownerOnly);
}

TEST_F(BackupRestore, TheNextBackupOrRestoreRemovesWhatAKilledOneLeftBehind)
{
    const auto make = [](const QString& file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    };
    const QDir documentsFolder(m_test.folders.documents());
    const QDir preferences(m_test.folders.preferences());
    // Temporary names are a dot, the target's name, a dot, six characters and ".part", with
    // "-journal" added for SQLite's journal. Each look-alike below breaks one part of this: five
    // characters, a longer ending, another target's name, or no leading dot.
    const QStringList leftInDocuments = {QStringLiteral(".backup_kvelta.pref.a1B2c3.part"),
                                         QStringLiteral(".backup_kvelta.pref.a1B2c3.part-journal")};
    const QStringList leftInPreferences = {QStringLiteral(".net.kvelta.pref.Zz9Yy8.part"),
                                           QStringLiteral(".net.kvelta.pref.Zz9Yy8.part-journal")};
    // Look-alikes that are not ours stay.
    const QStringList others = {
        QStringLiteral(".backup_kvelta.pref.a1B2c.part"), QStringLiteral(".backup_kvelta.pref.a1B2c3.partx"),
        QStringLiteral(".other.pref.a1B2c3.part"), QStringLiteral("backup_kvelta.pref.a1B2c3.part")};
    for (const QString& name : leftInDocuments + others)
        make(documentsFolder.filePath(name));
    for (const QString& name : leftInPreferences)
        make(preferences.filePath(name));

    takeBackup(documents());
    QStringList expected = others;
    expected.append(QStringLiteral("backup_kvelta.pref"));
    expected.sort();
    // Both lists are put in order by the same sort, since the order in which QDir returns names
    // need not be the one QStringList uses.
    QStringList found = documentsFolder.entryList(QDir::Files | QDir::Hidden);
    found.sort();
    EXPECT_EQ(found, expected);

    // The leftovers in the preferences folder bear the live database's name, so it falls to a
    // restore, which writes there, to remove them.
    restore(documents());
    ASSERT_EQ(m_test.dialogs.messages(), QStringList{restoreDone});
    EXPECT_EQ(preferences.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("net.kvelta.pref")});
}

TEST_F(BackupRestore, ABackupReplacesAnExistingFileOnlyWhenItSucceeded)
{
    const QString target = documents();
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the previous backup");
    }
    // The old content is not even a database, so opening the target afterwards proves that it was
    // replaced as a whole.
    takeBackup(target);
    Database written(target, key());
    ASSERT_TRUE(written.connect());
    EXPECT_EQ(column(written, QStringLiteral("SELECT name FROM addressbook ORDER BY id")),
              (QStringList{QStringLiteral("Ahrens"), QStringLiteral("Brandt")}));
    written.close();

    const QString keep = documents(QStringLiteral("keep.pref"));
    {
        QFile old(keep);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the previous backup");
    }
    // A live database without settings cannot make a backup.
    ASSERT_TRUE(live().execute(QStringLiteral("ALTER TABLE settings RENAME TO settings_away")));
    // The command is called directly because takeBackup would insist on success.
    m_test.fileDialogs.answer(keep);
    EXPECT_TRUE(BackupCommands::backup(m_app));
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{QStringLiteral("Fehler beim Sichern.")});
    QFile kept(keep);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the previous backup"));
    // The failed attempt must leave no temporary file beside the backup it did not replace.
    EXPECT_EQ(QDir(m_test.folders.documents()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("backup_kvelta.pref"), QStringLiteral("keep.pref")}));
}

TEST_F(BackupRestore, ABackupNeverReplacesTheLiveDatabaseNorWritesWhereItCannot)
{
    // The first target is the live file itself, the second lies in a folder that does not exist.
    // Both have to end in the plain failure message and an unharmed live database.
    for (const QString& target : {m_app.databaseFile(), documents(QStringLiteral("no-such-folder/backup.pref"))}) {
        SCOPED_TRACE(target.toStdString());
        m_test.dialogs.clear();
        m_test.fileDialogs.answer(target);
        EXPECT_TRUE(BackupCommands::backup(m_app));
        EXPECT_EQ(m_test.dialogs.messages(), QStringList{QStringLiteral("Fehler beim Sichern.")});
        expectLiveIntact();
    }
}

// A chosen path that names a named pipe or a device: opening or reading one could wait for ever, and renaming
// over one takes its name away. Each is refused with a reason, at once, and nothing changes.
TEST_F(BackupRestore, APipeOrADeviceIsNeitherRestoredNorReplaced)
{
    const QString pipe = documents(QStringLiteral("pipe.pref"));
    // Opening a pipe for reading waits until somebody opens it for writing, and reading /dev/zero
    // never ends. A command that tried either would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString device = documents(QStringLiteral("device.pref"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    for (const QString& path : {pipe, device}) {
        SCOPED_TRACE(path.toStdString());
        // The message names the chosen file without its folder. For the device that is the link's
        // own name, not that of its target.
        const QString reason = QStringLiteral("\n\n„%1“ ist keine gewöhnliche Datei.").arg(QFileInfo(path).fileName());
        m_test.dialogs.clear();
        restore(path);
        EXPECT_EQ(m_test.dialogs.messages(), QStringList{restoreFailed + reason});
        expectLiveIntact();

        m_test.dialogs.clear();
        m_test.fileDialogs.answer(path);
        EXPECT_TRUE(BackupCommands::backup(m_app));
        EXPECT_EQ(m_test.dialogs.messages(), QStringList{QStringLiteral("Fehler beim Sichern.") + reason});
        expectLiveIntact();
    }
    EXPECT_FALSE(QFileInfo(pipe).isFile());
    EXPECT_TRUE(QFileInfo(device).isSymLink());
}

TEST_F(BackupRestore, CancelAndNoChangeNothing)
{
    // A reply without a path is what a cancelled file dialog gives.
    m_test.fileDialogs.answer(QString());
    EXPECT_TRUE(BackupCommands::backup(m_app));
    m_test.fileDialogs.answer(QString());
    EXPECT_TRUE(BackupCommands::restore(m_app));

    takeBackup(documents());
    m_test.fileDialogs.answer(documents());
    m_test.dialogs.answer(false);
    EXPECT_TRUE(BackupCommands::restore(m_app));
    // Two restores have run by now, but one question is recorded: a cancelled file dialog must end
    // the command before it asks.
    EXPECT_EQ(m_test.dialogs.questions(), QStringList{restoreQuestion});
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
    expectLiveIntact();
}

TEST_F(BackupRestore, TheAdministratorPasswordIsAskedBeforeARestore)
{
    takeBackup(documents());
    storeSettings({{QStringLiteral("admin_password"), QStringLiteral("Chef")}});
    // The command returns true while the prompt is still open. The restore itself goes on only
    // when the prompt is confirmed.
    EXPECT_TRUE(BackupCommands::restore(m_app));
    // Nothing is asked before the password.
    ASSERT_NE(winPreferencesPassword::existing(), nullptr);
    // The one request comes from the backup above, so the restore has not opened a file dialog
    // yet, and cancelling the prompt must not open one either.
    EXPECT_EQ(m_test.fileDialogs.requests().size(), 1u);
    QTest::mouseClick(winPreferencesPassword::existing()->findChild<QPushButton*>(QStringLiteral("btnCancel")),
                      Qt::LeftButton);
    EXPECT_EQ(m_test.fileDialogs.requests().size(), 1u);
    closeAllWindows();

    EXPECT_TRUE(BackupCommands::restore(m_app));
    QWidget* prompt = winPreferencesPassword::existing();
    ASSERT_NE(prompt, nullptr);
    // The stored password is "Chef". Typing it in capitals shows that letter case does not count.
    QTest::keyClicks(prompt->findChild<QLineEdit*>(QStringLiteral("txtPassword")), QStringLiteral("CHEF"));
    // The replies have to be ready before the click on OK, since that click runs the rest of the
    // restore.
    m_test.fileDialogs.answer(documents());
    m_test.dialogs.answer(true);
    QTest::mouseClick(prompt->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{restoreDone});
    EXPECT_EQ(m_test.application.exitCode(), std::optional<int>(0));
}

// A full disk, or a read-only folder where the files go: the command says it failed and nothing is lost.
class BackupRestoreInTrouble : public BackupRestore
{
protected:
    enum class Trouble
    {
        ReadOnlyDocuments,
        ReadOnlyPreferences,
        FullDisk
    };

    // Runs the command on the troubled disk; false (with the reason) where a read-only folder cannot be had.
    bool inTrouble(Trouble trouble, const std::function<void()>& command, std::string& why)
    {
        // At most one of the two is made, and it lives until the function returns. The command
        // thus runs in the trouble, while the caller's checks, which write to the live database,
        // come after it.
        std::optional<ReadOnlyFolder> readOnly;
        std::optional<FullDisk> full;
        if (trouble == Trouble::FullDisk) {
            full.emplace();
            EXPECT_TRUE(full->isFull());
        } else {
            readOnly.emplace(trouble == Trouble::ReadOnlyDocuments ? m_test.folders.documents()
                                                                   : m_test.folders.preferences());
            // Folder rights do not stop a privileged user such as root, so the folder may still be
            // writable. The command is not run then, and the caller skips the test with the reason
            // given.
            if (!readOnly->isReadOnly()) {
                why = readOnly->why().toStdString();
                return false;
            }
        }
        command();
        return true;
    }

    // Returns an empty array for a file that cannot be opened, so a missing file and an empty one
    // look alike.
    [[nodiscard]] static QByteArray contentsOf(const QString& file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
};

TEST_F(BackupRestoreInTrouble, ABackupThatCannotBeWrittenSaysSoAndKeepsTheOldBackup)
{
    takeBackup(documents());
    const QByteArray old = contentsOf(documents());
    struct Case
    {
        const char* name;
        Trouble trouble;
    };
    // The full disk comes first because GTEST_SKIP leaves the whole test: where a read-only folder
    // cannot be had, the first case has still been checked.
    for (const Case& c : {Case{"full disk", Trouble::FullDisk}, Case{"read-only folder", Trouble::ReadOnlyDocuments}}) {
        SCOPED_TRACE(c.name);
        m_test.dialogs.clear();
        m_test.fileDialogs.answer(documents());
        std::string why;
        if (!inTrouble(
                c.trouble, [this] { EXPECT_TRUE(BackupCommands::backup(m_app)); }, why))
            GTEST_SKIP() << why;
        EXPECT_EQ(m_test.dialogs.messages(), QStringList{QStringLiteral("Fehler beim Sichern.")});
        // Compares bytes, not rows, so even a rewrite of the old backup with the same data would
        // be noticed if it changed the file.
        EXPECT_EQ(contentsOf(documents()), old);
        EXPECT_EQ(QDir(m_test.folders.documents()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("backup_kvelta.pref")});
        expectLiveIntact();
    }
}

TEST_F(BackupRestoreInTrouble, AReadOnlyPreferencesFolderStillGivesAWholeBackup)
{
    m_test.fileDialogs.answer(documents());
    std::string why;
    // The live database lies in the folder that is read-only here. The backup has to succeed
    // without making any file beside it, since only the documents folder can be written.
    if (!inTrouble(
            Trouble::ReadOnlyPreferences, [this] { EXPECT_TRUE(BackupCommands::backup(m_app)); }, why))
        GTEST_SKIP() << why;
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{QStringLiteral("Sicherung erfolgreich.")});
    Database copy(documents(), key());
    ASSERT_TRUE(copy.connect());
    EXPECT_EQ(column(copy, QStringLiteral("SELECT name FROM addressbook ORDER BY id")),
              (QStringList{QStringLiteral("Ahrens"), QStringLiteral("Brandt")}));
    expectLiveIntact();
}

TEST_F(BackupRestoreInTrouble, ARestoreThatCannotBeWrittenSaysSoAndKeepsTheDatabase)
{
    takeBackup(documents());
    struct Case
    {
        const char* name;
        Trouble trouble;
    };
    for (const Case& c :
         {Case{"full disk", Trouble::FullDisk}, Case{"read-only preferences folder", Trouble::ReadOnlyPreferences}}) {
        SCOPED_TRACE(c.name);
        // Clears the questions along with the messages; otherwise the second case would find two
        // questions.
        m_test.dialogs.clear();
        std::string why;
        if (!inTrouble(
                c.trouble, [&] { restore(documents()); }, why))
            GTEST_SKIP() << why;
        // The question was asked and answered with Yes, so the failure comes from the writing
        // itself, and the user's consent must not have cost the old data.
        EXPECT_EQ(m_test.dialogs.questions(), QStringList{restoreQuestion});
        EXPECT_EQ(m_test.dialogs.messages(), QStringList{restoreFailed});
        expectLiveIntact();
    }
}

} // namespace
