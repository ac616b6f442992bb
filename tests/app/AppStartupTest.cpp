/*
 * Runs the program's start, App::Event_Open, on a test platform and checks what it leaves behind:
 * the database file, the recorded messages, the exit code and the open windows. A test first
 * brings the database file into some state (absent, without tables, under another key, short of a
 * table, or filled by an earlier start) and then starts. Where a used database is needed,
 * firstStart makes it, settings or tables are changed in the file, and a second App starts on the
 * result. The windows are looked up through static existing() functions, so they are closed
 * between two starts, or a check could find those of the earlier one.
 */
#include "app/winMainPassword.h"
#include "core/App.h"
#include "core/Database.h"
#include "core/VersionText.h"
#include "mainwindow/winMain.h"
#include "settings/winAssisistent.h"

#include "testkit/AppFixture.h"
#include "testkit/TestPlatform.h"
#include "testkit/Windows.h"

#include "BuildSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

class Startup : public AppFixture
{
protected:
    // Leaves a database as a first start makes it, with no window left open. The closing of the
    // assistant is arranged before Event_Open because the assistant comes up in the course of that
    // start.
    void firstStart()
    {
        closeAssistantWhenShown();
        m_app.Event_Open();
        closeAllWindows();
    }
};

TEST_F(Startup, FirstStartCreatesTheDatabaseShowsTheAssistantAndOpensTheMainWindow)
{
    // Without this precondition, finding the file after the start would not show that the start
    // made it.
    EXPECT_FALSE(QFile::exists(m_app.databaseFile()));
    closeAssistantWhenShown();
    m_app.Event_Open();

    EXPECT_TRUE(QFile::exists(m_app.databaseFile()));
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
    EXPECT_FALSE(m_test.application.quitCalled());
    // The flags are checked twice: storedText shows the exact spelling written to the file, "True"
    // with a capital, and showAssistant shows what the program makes of it.
    EXPECT_EQ(m_app.settings().storedText(QStringLiteral("show_assistant")), QStringLiteral("True"));
    EXPECT_TRUE(m_app.settings().showAssistant());
    EXPECT_EQ(m_app.settings().storedText(QStringLiteral("use_gateway10")), QStringLiteral("False"));
    EXPECT_FALSE(m_app.settings().useGateway(RouteFlag::Gateway10));
    EXPECT_EQ(m_app.settings().appKey(), QString());
    // An ASSERT, because the next two checks go through the pointer.
    ASSERT_NE(winMain::existing(), nullptr);
    EXPECT_TRUE(winMain::existing()->isVisible());
    EXPECT_EQ(winMain::existing()->windowTitle(), QStringLiteral("Kvelta"));
}

TEST_F(Startup, TheStartRemovesWhatAKilledRestoreLeftBesideTheDatabase)
{
    firstStart();
    // An empty text counts as off, so the second start brings up no assistant that would need
    // closing.
    setStoredSetting(QStringLiteral("show_assistant"), QString());
    const QDir preferences(m_test.folders.preferences());
    // The first two names are built as a dot, the database's file name, a dot, six characters and
    // ".part", the second with SQLite's "-journal" ending as well. The third shares only the
    // beginning and has to survive the start.
    for (const char* name :
         {".net.kvelta.pref.Ab12Cd.part", ".net.kvelta.pref.Ab12Cd.part-journal", ".net.kvelta.pref.notours"}) {
        QFile file(preferences.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The same platform means the same folders, so this App finds the database of the first start.
    // The URL points at this machine, so nothing sent to it leaves the computer.
    App app(m_test.platform, QUrl(QStringLiteral("http://127.0.0.1:9")));
    WindowDirectory appWindows(app);
    app.Event_Open();
    closeAllWindows();
    // QDir::Hidden is needed because names with a leading dot are otherwise left out on Unix, and
    // a leftover would go unnoticed.
    EXPECT_EQ(preferences.entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral(".net.kvelta.pref.notours"), QStringLiteral("net.kvelta.pref")}));
}

TEST_F(Startup, AFileWithoutAnyTableIsANewDatabase)
{
    struct Case
    {
        const char* name;
        // Puts the file at the given path. It runs after the App is constructed, which tells the
        // path, and before Event_Open looks at the file.
        std::function<void(const QString&)> make;
    };
    const Case cases[] = {
        // What a start killed while it made the first database leaves.
        {"empty file",
         [](const QString& file) {
             QFile empty(file);
             ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
         }},
        {"encrypted database without tables",
         [](const QString& file) {
             Database db(file, Passphrase(BuildSettings::DatabaseKey));
             ASSERT_TRUE(db.create());
             // SQLite leaves a new file empty until something is written. Making a table and
             // dropping it again gives a file that has content under the key but no table.
             ASSERT_TRUE(db.execute(QStringLiteral("create table t (id integer)")));
             ASSERT_TRUE(db.execute(QStringLiteral("drop table t")));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own platform, so no file, message or quit call of the case before can
        // reach it.
        TestPlatform test;
        App app(test.platform, QUrl(QStringLiteral("http://127.0.0.1:9")));
        WindowDirectory appWindows(app);
        c.make(app.databaseFile());
        closeAssistantWhenShown();
        app.Event_Open();
        EXPECT_TRUE(test.dialogs.messages().isEmpty()) << test.dialogs.lastMessage().toStdString();
        EXPECT_FALSE(test.application.quitCalled());
        EXPECT_EQ(app.settings().storedText(QStringLiteral("show_assistant")), QStringLiteral("True"));
        EXPECT_TRUE(app.settings().showAssistant());
        EXPECT_NE(winMain::existing(), nullptr);
        // The version row shows that the file was not just accepted but given its tables and the
        // current version.
        EXPECT_EQ(app.DBprefs().select(QStringLiteral("SELECT db_version FROM version"))->Field(0, 0), VersionText());
        closeAllWindows();
    }
}

TEST_F(Startup, AFileWithTablesButNoVersionIsNoNewDatabase)
{
    {
        // The inner block ends this connection's life before the start opens the same file.
        Database db(m_app.databaseFile(), Passphrase(BuildSettings::DatabaseKey));
        ASSERT_TRUE(db.create());
        ASSERT_TRUE(db.execute(QStringLiteral("create table mine (id integer)")));
    }
    m_app.Event_Open();
    ASSERT_FALSE(m_test.dialogs.messages().isEmpty());
    // 1 is SQLite's general error code, which it gives for a statement that names an absent table.
    // The single foreign table is enough for the start to look for a version instead of making a
    // new database.
    EXPECT_EQ(m_test.dialogs.messages().first(), QStringLiteral("Database Error: 1\n\nno such table: version"));
    Database db(m_app.databaseFile(), Passphrase(BuildSettings::DatabaseKey));
    ASSERT_TRUE(db.connect());
    // group_concat joins the names of all schema entries into one field, so a table added by the
    // start would show here beside "mine".
    EXPECT_EQ(db.select(QStringLiteral("SELECT group_concat(name) FROM sqlite_master"))->Field(0, 0),
              QStringLiteral("mine"));
}

TEST_F(Startup, AnotherKeyReportsError26AndQuitsWithoutAWindow)
{
    {
        Database other(m_app.databaseFile(), Passphrase(QByteArrayLiteral("a-different-key-of-thirty-six-chars!")));
        ASSERT_TRUE(other.create());
        // The table gives the file encrypted content. An empty file would be taken for a new
        // database, whatever the key.
        ASSERT_TRUE(other.execute(QStringLiteral("create table t (id integer)")));
    }
    m_app.Event_Open();

    // 26 is SQLite's code for a file that is no database, which is how content read with the wrong
    // key looks to it.
    EXPECT_EQ(m_test.dialogs.messages(),
              QStringList{QStringLiteral("Database Error: 26\n\nfile is encrypted or is not a database")});
    EXPECT_TRUE(m_test.application.quitCalled());
    // The exit code is optional, so this also fails when the program never set one.
    EXPECT_EQ(m_test.application.exitCode(), std::optional<int>(1));
    EXPECT_EQ(winMain::existing(), nullptr);
    EXPECT_EQ(winAssisistent::existing(), nullptr);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                             [](QWidget* w) { return w->isVisible(); }));
}

TEST_F(Startup, AFolderThatCannotHoldTheFileReportsTheCreationError)
{
    // A folder in place of the file: it exists, so connecting is tried and fails.
    QDir().mkpath(m_app.databaseFile());
    m_app.Event_Open();
    ASSERT_EQ(m_test.dialogs.messages().size(), 1);
    EXPECT_TRUE(m_test.dialogs.messages().first().startsWith(QStringLiteral("Database Error: ")));
    EXPECT_TRUE(m_test.application.quitCalled());
    EXPECT_EQ(m_test.application.exitCode(), std::optional<int>(1));
    EXPECT_EQ(winMain::existing(), nullptr);
}

TEST_F(Startup, ACreationThatMeetsAFileMadeMeanwhileLeavesThatFileAlone)
{
    // Another start made the file after this one found none.
    {
        QFile other(m_app.databaseFile());
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("made by another start");
    }
    // Calls the creation directly. Event_Open would find the file and connect to it, so the moment
    // between the look and the creation could not be reached that way.
    EXPECT_FALSE(m_app.CreateDBprefs());
    EXPECT_EQ(m_test.dialogs.messages(),
              QStringList{QStringLiteral("Database Error\n\nFehler beim Erstellen der Datenbank.")});
    EXPECT_EQ(m_test.application.exitCode(), std::optional<int>(1));
    QFile other(m_app.databaseFile());
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), QByteArray("made by another start"));
}

TEST_F(Startup, UnreadableSettingsReportAndQuit)
{
    firstStart();
    {
        Database db(m_app.databaseFile(), Passphrase(BuildSettings::DatabaseKey));
        ASSERT_TRUE(db.connect());
        // The version table stays, so the start gets past the version and fails only where it
        // reads the settings.
        ASSERT_TRUE(db.execute(QStringLiteral("DROP TABLE settings")));
    }
    // A platform of its own gives this start its own messages and exit code. The damaged file is
    // copied into its folder; QFile::copy does not overwrite, so no database may be there yet.
    TestPlatform second;
    App app(second.platform, QUrl(QStringLiteral("http://127.0.0.1:9")));
    WindowDirectory appWindows(app);
    // Same folders as the first run.
    ASSERT_TRUE(QFile::copy(m_app.databaseFile(), app.databaseFile()));
    app.Event_Open();
    EXPECT_EQ(second.dialogs.messages(), QStringList{QStringLiteral("Database Error: 1\n\nno such table: settings")});
    EXPECT_TRUE(second.application.quitCalled());
    EXPECT_EQ(second.application.exitCode(), std::optional<int>(1));
    EXPECT_EQ(winMain::existing(), nullptr);
    closeAllWindows();
}

TEST_F(Startup, SettingsAreReadByColumnName)
{
    firstStart();
    setStoredSetting(QStringLiteral("appkey"), QStringLiteral("abc123"));
    setStoredSetting(QStringLiteral("sender"), QStringLiteral("Muster"));
    // Spellings the program does not write itself: "false" must keep the assistant away and "TRUE"
    // must turn the option on, while storedText still returns the text as it was stored.
    setStoredSetting(QStringLiteral("show_assistant"), QStringLiteral("false"));
    setStoredSetting(QStringLiteral("use_growl"), QStringLiteral("TRUE"));

    App app(m_test.platform, QUrl(QStringLiteral("http://127.0.0.1:9")));

    WindowDirectory appWindows(app);
    app.Event_Open();
    EXPECT_EQ(app.settings().appKey(), QStringLiteral("abc123"));
    EXPECT_EQ(app.settings().sender(), QStringLiteral("Muster"));
    // This column was not touched above, so it still holds what the first start wrote.
    EXPECT_EQ(app.settings().storedText(QStringLiteral("send_number")), QStringLiteral("True"));
    EXPECT_TRUE(app.settings().senderIsNumber());
    EXPECT_EQ(app.settings().storedText(QStringLiteral("use_growl")), QStringLiteral("TRUE"));
    EXPECT_TRUE(app.settings().useGrowl());
    EXPECT_EQ(winAssisistent::existing(), nullptr);
    EXPECT_NE(winMain::existing(), nullptr);
    closeAllWindows();
}

TEST_F(Startup, AUserPasswordShowsOnlyThePrompt)
{
    firstStart();
    // With the assistant off, the password is the one thing left that can keep the main window
    // from opening.
    setStoredSetting(QStringLiteral("show_assistant"), QString());
    setStoredSetting(QStringLiteral("user_password"), QStringLiteral("geheim"));

    App app(m_test.platform, QUrl(QStringLiteral("http://127.0.0.1:9")));

    WindowDirectory appWindows(app);
    app.Event_Open();
    ASSERT_NE(winMainPassword::existing(), nullptr);
    EXPECT_TRUE(winMainPassword::existing()->isVisible());
    // The main window must not exist at all before the password is given; a hidden one would fail
    // here too.
    EXPECT_EQ(winMain::existing(), nullptr);
    EXPECT_EQ(winAssisistent::existing(), nullptr);
    closeAllWindows();
}

// The whole text has to be "true" apart from letter case. Nothing is trimmed, so " true" with a
// blank is off, and so are "1" and "yes".
TEST(Flags, OnOnlyForTrueInAnyCase)
{
    struct Case
    {
        const char* text;
        bool on;
    };
    const Case cases[] = {{"True", true},   {"true", true},   {"TRUE", true},  {"tRuE", true},
                          {"False", false}, {"false", false}, {"", false},     {"1", false},
                          {"yes", false},   {" true", false}, {"true ", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(flagIsOn(QString::fromLatin1(c.text)), c.on);
    }
}

} // namespace
