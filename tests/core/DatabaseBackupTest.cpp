/*
 * Runs the backup and restore commands on a live, keyed database in test folders and checks what
 * the user is told, what ends up on disk and whether the live database survives. The fixture fills
 * that database with known rows. File names and answers have to be queued in the test dialogs
 * before a command runs, and the dialogs record what was asked and shown. A successful restore
 * closes the live database and quits the program, so its result is read through a new Database on
 * the same path. After a failure or a refusal, expectLiveIntact() checks that the live one still
 * works.
 */
#include "core/App.h"
#include "core/BackupCommands.h"
#include "core/Database.h"
#include "core/DatabaseSchema.h"
#include "core/FileTypes.h"
#include "core/VersionText.h"
#include "settings/winPreferencesPassword.h"

#include "testkit/AppFixture.h"
#include "testkit/TestPlatform.h"
#include "testkit/Windows.h"

#include "BuildSettings.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

// This text and the two below are compared word for word with what the dialogs recorded, so they
// have to change together with the program's wording.
const QString restoreFailed = QStringLiteral("Fehler beim Wiederherstellen.");
const QString restoreQuestion =
    QStringLiteral("Achtung!\n\nBeim Wiederherstellen der Daten aus einer Datensicherung gehen Ihre jetzigen Daten "
                   "unwiederruflich verloren.\nMöchten Sie den Vorgang fortsetzen?");
const QString restoreDone =
    QStringLiteral("Wiederherstellung erfolgreich.\n\nDamit die Änderungen aktiv werden, muss sich das Programm jetzt "
                   "neu Starten. Das Programm beendet sich deshalb jetzt.");

QByteArray key()
{
    return QByteArray(BuildSettings::DatabaseKey);
}

QStringList column(Database& db, const QString& sql)
{
    QStringList values;
    const std::optional<RecordSet> rows = db.select(sql);
    // googletest's ASSERT macros need a function that returns void, so a failed query is noted
    // with EXPECT_TRUE and the loop tests rows once more. The result is then an empty list.
    EXPECT_TRUE(rows.has_value()) << db.lastErrorMessage().toStdString();
    for (int row = 0; rows && row < rows->RecordCount(); ++row)
        values.append(rows->Field(row, 0));
    return values;
}

class BackupRestore : public AppFixture
{
protected:
    // Leaves the contacts 1 and 2 with the counter of addressbook at 3, and the groups 1 All
    // Contacts and 2 Verein. The ids expected in the tests rest on these numbers, so a row added
    // here changes them.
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

    // A failed ASSERT_TRUE leaves this function alone; the caller carries on.
    void addContact(const QString& name)
    {
        ASSERT_TRUE(live().execute(QStringLiteral("INSERT INTO addressbook (name, phone, group_id) VALUES (?, ?, '1')"),
                                   {name, QStringLiteral("0049111")}));
    }

    [[nodiscard]] QString documents(const QString& name = QStringLiteral("backup_kvelta.pref")) const
    {
        return QDir(m_test.folders.documents()).filePath(name);
    }

    void takeBackup(const QString& target)
    {
        // Queued first, because the command asks for the file while it runs.
        m_test.fileDialogs.answer(target);
        EXPECT_TRUE(BackupCommands::backup(m_app));
        EXPECT_EQ(m_test.dialogs.lastMessage(), QStringLiteral("Sicherung erfolgreich."));
        // Drops the success message, so that a test can later compare the whole list of messages
        // with what its own steps brought up.
        m_test.dialogs.clear();
    }

    // Restores the file, answering Yes to the question.
    void restore(const QString& file)
    {
        // The command returns true whether the restore succeeds, fails or is cancelled, so the
        // return value says nothing about the outcome. Tests look at the messages for that.
        m_test.fileDialogs.answer(file);
        m_test.dialogs.answer(true);
        EXPECT_TRUE(BackupCommands::restore(m_app));
    }

    // The live database is open, usable, and holds what it held before.
    void expectLiveIntact()
    {
        ASSERT_TRUE(live().isOpen());
        EXPECT_EQ(column(live(), QStringLiteral("SELECT name FROM addressbook ORDER BY id")),
                  (QStringList{QStringLiteral("Ahrens"), QStringLiteral("Brandt")}));
        // Adding a row shows that the database can still be written, not just read. The caller has
        // to delete Dietz before it calls this function again, as the names are compared with
        // Ahrens and Brandt alone.
        addContact(QStringLiteral("Dietz"));
        // AUTOINCREMENT does not give out an id twice: the first Dietz gets 4 and, once that row
        // is deleted, the next one 5. Hence at least 4 and not exactly 4. An id of 3 would mean
        // that the counter was lost.
        EXPECT_GE(live().lastInsertRowId(), 4);
        EXPECT_FALSE(m_test.application.quitCalled());
        // Hidden files are listed too, so a journal or a temporary copy left beside the database
        // is noticed.
        EXPECT_EQ(QDir(m_test.folders.preferences()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("net.kvelta.pref")});
    }
};

TEST_F(BackupRestore, ARestoredBackupHasEveryRowWithItsIdAndTheCountersGoOn)
{
    takeBackup(documents());
    ASSERT_EQ(m_test.fileDialogs.requests().size(), 1u);
    const FileDialogRequest& save = m_test.fileDialogs.requests()[0];
    EXPECT_EQ(save.title, QStringLiteral("Backup"));
    EXPECT_EQ(save.prompt, QStringLiteral("Führen Sie ein Backup der Programmdatenbank durch"));
    EXPECT_EQ(save.folder, m_test.folders.documents());
    EXPECT_EQ(save.suggestedName, QStringLiteral("backup_kvelta.pref"));
    EXPECT_EQ(save.filter, FileTypes::Pref().filter());
    EXPECT_EQ(QDir(m_test.folders.documents()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("backup_kvelta.pref")});

    // Comes after the backup, so it must be missing from the restored rows below. It takes id 4 in
    // the live database, and the restored one gives out 4 again.
    addContact(QStringLiteral("Neu nach dem Backup"));
    restore(documents());

    ASSERT_EQ(m_test.fileDialogs.requests().size(), 2u);
    const FileDialogRequest& open = m_test.fileDialogs.requests()[1];
    EXPECT_EQ(open.title, QStringLiteral("Backup"));
    EXPECT_EQ(open.prompt, QStringLiteral("Datenrücksicherung durchführen"));
    EXPECT_EQ(open.folder, m_test.folders.documents());
    EXPECT_EQ(open.suggestedName, QStringLiteral("backup_kvelta.pref"));
    EXPECT_EQ(open.filter, FileTypes::Pref().filter());
    EXPECT_EQ(m_test.dialogs.questions(), QStringList{restoreQuestion});
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{restoreDone});
    EXPECT_EQ(m_test.application.exitCode(), std::optional<int>(0));
    // The restore has replaced the file under this connection, so the connection must be closed by
    // now. What the file holds is read below through a connection of its own.
    EXPECT_FALSE(live().isOpen());
    EXPECT_EQ(QDir(m_test.folders.preferences()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("net.kvelta.pref")});

    Database restored(m_app.databaseFile(), key());
    ASSERT_TRUE(restored.connect());
    // The id is joined to the name, so rows that came back under new numbers would fail as well.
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
    // SQLite's sqlite_sequence has no unique rule on name, so a counter written twice would show
    // as a second row for the table.
    EXPECT_EQ(column(restored, QStringLiteral("SELECT count(*) FROM sqlite_sequence WHERE name = 'addressbook'")),
              QStringList{QStringLiteral("1")});

    ASSERT_TRUE(restored.execute(QStringLiteral("INSERT INTO addressbook (name) VALUES ('Danach')")));
    // The largest id among the restored rows is 2, so rows copied without their counter would lead
    // to 3 here. 4 shows that the id of the deleted Claasen still counts as used.
    EXPECT_EQ(restored.lastInsertRowId(), 4);
    ASSERT_TRUE(restored.execute(QStringLiteral("INSERT INTO groups (group_name) VALUES ('Danach')")));
    // No group was deleted, so the id after 2 is 3.
    EXPECT_EQ(restored.lastInsertRowId(), 3);
}

TEST_F(BackupRestore, ABackupOfAnOlderSchemaRestoresAsItWas)
{
    const QString old = documents(QStringLiteral("old.pref"));
    {
        // Lives in a block of its own, so that this Database is gone before the restore reads the
        // file.
        Database db(old, key());
        ASSERT_TRUE(db.create());
        // This schema has no groups, drafts or sent, and its addressbook has fewer columns. It
        // does have settings and version, the two tables without which a restore is refused in the
        // next test.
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
    // The restore adds no tables that the backup lacks, and the version stays at 1.00.
    // sqlite_sequence is SQLite's own table, which comes with AUTOINCREMENT.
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
    // hex(randomblob(100)) gives 200 characters, so 300 rows add about 60000 bytes, more than 58
    // blocks of 1024.
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(live().execute(QStringLiteral("INSERT INTO drafts (draft) VALUES (hex(randomblob(100)))")));
    ASSERT_TRUE(live().commit());
    takeBackup(documents(QStringLiteral("big.pref")));
    // Brings the live database back to its one draft; the many rows are needed in big.pref alone.
    ASSERT_TRUE(live().execute(QStringLiteral("DELETE FROM drafts WHERE id > 1")));

    // Replaces the stored CREATE statement of one table and leaves its rows as they are. SQLite
    // refuses an UPDATE of sqlite_master unless writable_schema is on.
    const auto withSchemaRow = [](const QString& file, const QString& name, const QString& sql) {
        Database db(file, key());
        ASSERT_TRUE(db.connect());
        ASSERT_TRUE(db.execute(QStringLiteral("PRAGMA writable_schema = ON")));
        ASSERT_TRUE(db.execute(QStringLiteral("UPDATE sqlite_master SET sql = ? WHERE name = ?"), {sql, name}));
        ASSERT_TRUE(db.execute(QStringLiteral("PRAGMA writable_schema = OFF")));
    };
    // A copy of the file that lacks the last 1/n of it, rounded to whole pages.
    const auto cutBackup = [this](const QString& from, int n) {
        QFile big(from);
        EXPECT_TRUE(big.open(QIODevice::ReadOnly));
        const QByteArray bytes = big.readAll();
        EXPECT_GT(bytes.size(), 8 * 1024);
        // An n of 1 takes off just the last 1024 bytes. Otherwise size / n is kept, rounded down
        // to whole blocks of 1024: of 72704 bytes, which are 71 blocks, an n of 2 keeps 35840
        // bytes, which are 35.
        const qsizetype keep = n == 1 ? bytes.size() - 1024 : (bytes.size() / n) / 1024 * 1024;
        const QString file = documents(QStringLiteral("cut-%1.pref").arg(n));
        QFile cut(file);
        EXPECT_TRUE(cut.open(QIODevice::WriteOnly));
        // QFile may hold the bytes in its buffer until cut is destroyed at the end of the lambda,
        // which is before the restore opens the file.
        cut.write(bytes.left(keep));
        return file;
    };
    // QFile::copy does not overwrite an existing file, so each caller has to pass a name that is
    // not yet taken.
    const auto copyOfBackup = [this](const QString& name) {
        const QString file = documents(name);
        EXPECT_TRUE(QFile::copy(documents(), file));
        return file;
    };
    // Works on a copy, so the good backup stays usable for the other cases. The missing table is
    // all that sets the result apart from it.
    const auto withoutTable = [&](const QString& table) {
        const QString file = copyOfBackup(QStringLiteral("no-%1.pref").arg(table));
        Database db(file, key());
        EXPECT_TRUE(db.connect());
        EXPECT_TRUE(db.execute(QStringLiteral("DROP TABLE %1").arg(table)));
        return file;
    };

    struct Case
    {
        const char* name;
        // Called in the loop just before the restore, so that a failure while making the file is
        // reported under the name of its case.
        std::function<QString()> make;
    };
    const Case cases[] = {
        {"missing file", [&] { return documents(QStringLiteral("missing.pref")); }},
        {"another key",
         [&] {
             const QString file = documents(QStringLiteral("other-key.pref"));
             // The schema is the one a proper backup has, so the key is what the restore stumbles
             // over.
             Database other(file, QByteArrayLiteral("a-different-key-of-thirty-six-chars!"));
             EXPECT_TRUE(other.create());
             EXPECT_TRUE(DatabaseSchema::create(other, App::dbMyContacts(), VersionText()));
             return file;
         }},
        {"file cut in half", [&] { return cutBackup(documents(QStringLiteral("big.pref")), 2); }},
        {"file without its last page", [&] { return cutBackup(documents(QStringLiteral("big.pref")), 1); }},
        {"a second statement in sqlite_master",
         [&] {
             const QString file = copyOfBackup(QStringLiteral("second-statement.pref"));
             // The text starts with the right statement for drafts, so executing it as it stands
             // would make the table and then empty settings as well.
             withSchemaRow(file, QStringLiteral("drafts"),
                           QStringLiteral("CREATE TABLE drafts (id integer PRIMARY KEY AUTOINCREMENT, draft varchar); "
                                          "DELETE FROM settings"));
             return file;
         }},
        {"a stored statement that makes another table",
         [&] {
             const QString file = copyOfBackup(QStringLiteral("other-table.pref"));
             // The entry in sqlite_master is still called drafts, while its statement would create
             // a table of another name.
             withSchemaRow(file, QStringLiteral("drafts"), QStringLiteral("CREATE TABLE evil (id integer)"));
             return file;
         }},
        {"no settings table", [&] { return withoutTable(QStringLiteral("settings")); }},
        {"no version table", [&] { return withoutTable(QStringLiteral("version")); }},
        {"not a database",
         [&] {
             const QString file = documents(QStringLiteral("text.pref"));
             QFile text(file);
             EXPECT_TRUE(text.open(QIODevice::WriteOnly));
             text.write(QByteArray(5000, 'x'));
             return file;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_test.dialogs.clear();
        restore(c.make());
        // The question was answered with Yes, so the single message is the failure itself, with no
        // word of success before it.
        EXPECT_EQ(m_test.dialogs.messages(), QStringList{restoreFailed});
        expectLiveIntact();
        // Removes the row that expectLiveIntact() added, so that the next case finds Ahrens and
        // Brandt alone again.
        ASSERT_TRUE(live().execute(QStringLiteral("DELETE FROM addressbook WHERE name = 'Dietz'")));
    }
}

TEST_F(BackupRestore, ABackupReplacesAnExistingFileOnlyWhenItSucceeded)
{
    const QString target = documents();
    {
        // The old content is not a database, so the connection below could not be made if the
        // backup had left it in place.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the previous backup");
    }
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
    m_test.fileDialogs.answer(keep);
    // A failed backup returns true as well; the message is what tells the user.
    EXPECT_TRUE(BackupCommands::backup(m_app));
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{QStringLiteral("Fehler beim Sichern.")});
    QFile kept(keep);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the previous backup"));
    // Besides the two backups nothing may remain in the folder, so a file written on the way to
    // the failed backup has to be gone.
    EXPECT_EQ(QDir(m_test.folders.documents()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("backup_kvelta.pref"), QStringLiteral("keep.pref")}));
}

TEST_F(BackupRestore, ABackupNeverReplacesTheLiveDatabaseNorWritesWhereItCannot)
{
    // The first target is the live file itself, which a backup would replace while it is in use.
    // The second lies in a folder that does not exist. Both end in the same message.
    for (const QString& target : {m_app.databaseFile(), documents(QStringLiteral("no-such-folder/backup.pref"))}) {
        SCOPED_TRACE(target.toStdString());
        m_test.dialogs.clear();
        m_test.fileDialogs.answer(target);
        EXPECT_TRUE(BackupCommands::backup(m_app));
        EXPECT_EQ(m_test.dialogs.messages(), QStringList{QStringLiteral("Fehler beim Sichern.")});
        expectLiveIntact();
        ASSERT_TRUE(live().execute(QStringLiteral("DELETE FROM addressbook WHERE name = 'Dietz'")));
    }
}

TEST_F(BackupRestore, CancelAndNoChangeNothing)
{
    // An empty file name is how the dialog reports a cancel. Neither command counts this as an
    // error.
    m_test.fileDialogs.answer(QString());
    EXPECT_TRUE(BackupCommands::backup(m_app));
    m_test.fileDialogs.answer(QString());
    EXPECT_TRUE(BackupCommands::restore(m_app));

    takeBackup(documents());
    m_test.fileDialogs.answer(documents());
    // A No comes after the file was chosen and ends the restore without a message, neither of
    // success nor of failure.
    m_test.dialogs.answer(false);
    EXPECT_TRUE(BackupCommands::restore(m_app));
    EXPECT_EQ(m_test.dialogs.questions(), QStringList{restoreQuestion});
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
    expectLiveIntact();
}

TEST_F(BackupRestore, TheAdministratorPasswordIsAskedBeforeARestore)
{
    takeBackup(documents());
    m_app.AdminPassword = QStringLiteral("Chef");
    // Returns true as soon as the password window is open; the restore itself goes on from that
    // window.
    EXPECT_TRUE(BackupCommands::restore(m_app));
    // Nothing is asked before the password.
    ASSERT_NE(winPreferencesPassword::existing(), nullptr);
    // The one request is the save dialog from takeBackup(), so no file was asked for yet. The
    // count must stay the same after Cancel.
    EXPECT_EQ(m_test.fileDialogs.requests().size(), 1u);
    QTest::mouseClick(winPreferencesPassword::existing()->findChild<QPushButton*>(QStringLiteral("btnCancel")),
                      Qt::LeftButton);
    EXPECT_EQ(m_test.fileDialogs.requests().size(), 1u);
    // Takes the first prompt away, so that existing() below finds the one the second restore
    // opens.
    closeAllWindows();

    EXPECT_TRUE(BackupCommands::restore(m_app));
    QWidget* prompt = winPreferencesPassword::existing();
    ASSERT_NE(prompt, nullptr);
    // The password was set as Chef and is typed in capitals; it is accepted, so case does not
    // matter here.
    QTest::keyClicks(prompt->findChild<QLineEdit*>(QStringLiteral("txtPassword")), QStringLiteral("CHEF"));
    // Both answers have to wait in the queue before the click, because btnOK runs the restore at
    // once, with its file dialog and its question.
    m_test.fileDialogs.answer(documents());
    m_test.dialogs.answer(true);
    QTest::mouseClick(prompt->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{restoreDone});
    EXPECT_EQ(m_test.application.exitCode(), std::optional<int>(0));
}

} // namespace
