/*
 * Starts the program on a settings row written beforehand and checks two things: what becomes of
 * stored passwords, and how a number handed over from outside reaches the receiver box. The
 * fixture's SetUp runs a first App to create the database file. A test then writes the columns it
 * needs and calls Event_Open, in that order, since the start reads the row. Results are read from
 * the file through a separate connection, from the recorded dialogs and exit code, and from the
 * password prompt and main window.
 */
#include "app/winMainPassword.h"
#include "core/App.h"
#include "core/Database.h"
#include "core/PasswordHash.h"
#include "core/PhoneUri.h"
#include "core/ReceiverEntry.h"
#include "mainwindow/winMain.h"
#include "settings/winAssisistent.h"

#include "testkit/AppFixture.h"
#include "testkit/MainControls.h"
#include "testkit/TestPlatform.h"
#include "testkit/Windows.h"

#include "BuildSettings.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Starts the program on a database whose settings row the test prepares, as a later start would.
class StartWithSettings : public AppFixture
{
protected:
    void SetUp() override
    {
        // The first start makes the file; its assistant is closed at once.
        App app(m_test.platform, QUrl(QStringLiteral("http://127.0.0.1:9")));
        WindowDirectory appWindows(app);
        // Has to stand before Event_Open, because the assistant comes up in the course of that
        // start.
        closeAssistantWhenShown();
        app.Event_Open();
        closeAllWindows();
        setStoredSetting("show_assistant", QString());
        setStoredSetting("search_updates", QStringLiteral("False"));
    }

    // The stored row, read by a connection of its own.
    QString column(const char* name)
    {
        // Reads the file and not the settings m_app holds in memory, so a test can compare the
        // two. A failed query fails the test and yields an empty string, so checks that expect an
        // empty value rely on the expectations here to notice it.
        Database db(databaseFile(), Passphrase(BuildSettings::DatabaseKey));
        EXPECT_TRUE(db.connect());
        const std::optional<RecordSet> rows = db.select(QStringLiteral("SELECT * FROM settings"));
        EXPECT_TRUE(rows && rows->RecordCount() == 1);
        return rows ? rows->Field(0, QString::fromLatin1(name)) : QString();
    }

    [[nodiscard]] QString databaseFile() const { return m_app.databaseFile(); }

    // A failed ASSERT leaves only this helper, and the calling test goes on. The field is cleared
    // first so that a second try is not appended to text left from a refused one, as when "falsch"
    // is followed by "Geheim".
    void enterPassword(const QString& text)
    {
        ASSERT_NE(winMainPassword::existing(), nullptr);
        QLineEdit* field = winMainPassword::existing()->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
        field->clear();
        QTest::keyClicks(field, text);
        QTest::mouseClick(winMainPassword::existing()->findChild<QPushButton*>(QStringLiteral("btnOK")),
                          Qt::LeftButton);
    }

    // The placeholder lets a comparison fail with readable text where no main window is open,
    // instead of dereferencing null.
    static QString receiver()
    {
        return winMain::existing() != nullptr ? MainControls(*winMain::existing()).cmbReceiver->currentText()
                                              : QStringLiteral("<no main window>");
    }
};

using PasswordMigration = StartWithSettings;

TEST_F(PasswordMigration, ClearPasswordsOfOlderVersionsAreStoredAsDigestsAtStart)
{
    setStoredSetting("user_password", QStringLiteral("Geheim"));
    setStoredSetting("admin_password", QStringLiteral("Chef Ö"));
    m_app.Event_Open();

    const QString user = column("user_password");
    const QString admin = column("admin_password");
    EXPECT_TRUE(PasswordHash::isHash(user)) << user.toStdString();
    EXPECT_TRUE(PasswordHash::isHash(admin)) << admin.toStdString();
    // Case is ignored when matching, beyond ASCII too: the digest made from "Chef Ö" has to accept
    // "CHEF ö".
    EXPECT_TRUE(PasswordHash::matches(QStringLiteral("geheim"), user));
    EXPECT_TRUE(PasswordHash::matches(QStringLiteral("CHEF ö"), admin));
    // The settings in memory must hold the same digest string as the row, not the clear text they
    // were loaded from.
    EXPECT_EQ(m_app.settings().userPassword(), user);
    EXPECT_EQ(m_app.settings().adminPassword(), admin);
    // Nothing else of the row changed.
    EXPECT_EQ(column("send_number"), QStringLiteral("True"));
    EXPECT_EQ(column("use_gateway10"), QStringLiteral("False"));
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());

    // The password the user knows still opens the program.
    ASSERT_NE(winMainPassword::existing(), nullptr);
    enterPassword(QStringLiteral("GEHEIM"));
    EXPECT_NE(winMain::existing(), nullptr);
    EXPECT_EQ(m_test.dialogs.beeps(), 0);
}

TEST_F(PasswordMigration, DigestsAndEmptyPasswordsAreLeftAsTheyAre)
{
    const QString digest = PasswordHash::make(QStringLiteral("geheim"));
    setStoredSetting("admin_password", digest);
    m_app.Event_Open();
    EXPECT_EQ(column("admin_password"), digest);
    EXPECT_EQ(column("user_password"), QString());
    Database db(databaseFile(), Passphrase(BuildSettings::DatabaseKey));
    ASSERT_TRUE(db.connect());
    // A null QString equals an empty one in Qt, so the check on column() above cannot tell NULL
    // from ''. Asking SQLite itself shows that the start did not write an empty string over NULL.
    EXPECT_EQ(db.select(QStringLiteral("SELECT user_password IS NULL FROM settings"))->Field(0, 0),
              QStringLiteral("1"));
    // Only the user password is asked for at the start: a stored admin password alone brings up no
    // prompt.
    EXPECT_EQ(winMainPassword::existing(), nullptr);
    EXPECT_NE(winMain::existing(), nullptr);
}

TEST_F(PasswordMigration, AFailedRewriteIsReportedAndTheClearPasswordStillWorks)
{
    setStoredSetting("user_password", QStringLiteral("Geheim"));
    {
        // The trigger comes after setStoredSetting, as it refuses every later UPDATE of the table
        // while reading still works. RAISE(ABORT) ends the statement with SQLite's constraint
        // error, which is the 19 in the expected message, followed by the trigger's own text.
        Database db(databaseFile(), Passphrase(BuildSettings::DatabaseKey));
        ASSERT_TRUE(db.connect());
        ASSERT_TRUE(db.execute(QStringLiteral(
            "CREATE TRIGGER keep BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'kein Schreiben'); END")));
    }
    m_app.Event_Open();
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{QStringLiteral("Database Error: 19\n\nkein Schreiben")});
    EXPECT_EQ(column("user_password"), QStringLiteral("Geheim"));
    // The row still holds "Geheim" in clear text, and that comparison must ignore case just as the
    // digest does.
    enterPassword(QStringLiteral("geheim"));
    EXPECT_NE(winMain::existing(), nullptr);
}

TEST_F(PasswordMigration, EveryClearPasswordAcceptedBeforeIsAcceptedAfterItsMigration)
{
    // Capital Σ has two small forms, σ and, at the end of a word, ς. Lower-casing the stored word
    // letter by letter ends it in σ, while the typed word ends in ς, so the two match only if both
    // forms count as the same letter.
    setStoredSetting("user_password", QStringLiteral("ΟΔΥΣΣΕΥΣ"));
    m_app.Event_Open();
    EXPECT_TRUE(PasswordHash::isHash(column("user_password")));
    // Typed as the user would; QTest cannot type these letters key by key.
    ASSERT_NE(winMainPassword::existing(), nullptr);
    for (const QChar letter : QStringLiteral("οδυσσευς"))
        QTest::sendKeyEvent(QTest::KeyAction::Click,
                            winMainPassword::existing()->findChild<QLineEdit*>(QStringLiteral("txtPassword")),
                            Qt::Key_unknown, QString(letter), Qt::NoModifier);
    QTest::mouseClick(winMainPassword::existing()->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    EXPECT_EQ(m_test.dialogs.beeps(), 0);
    EXPECT_NE(winMain::existing(), nullptr);
}

TEST_F(PasswordMigration, ADamagedStoredPasswordIsReportedAndEndsTheStart)
{
    const QString good = PasswordHash::make(QStringLiteral("geheim"));
    // A digest begins with '$', so part 0 of the split is empty, 1 is the scheme, 2 the iteration
    // count, 3 the salt and 4 the digest proper.
    const QString salt = good.split(QLatin1Char('$'))[3];
    const QString digest = good.split(QLatin1Char('$'))[4];
    struct Case
    {
        const char* column;
        QString stored;
    };
    // Each value still looks like a digest but has one bad part: the iteration count, a digest of
    // just four characters, or the scheme name.
    const Case cases[] = {
        {"user_password", QStringLiteral("$pbkdf2-sha256$i=10000000$") + salt + QLatin1Char('$') + digest},
        {"admin_password", QStringLiteral("$pbkdf2-sha256$i=100000$") + salt + QStringLiteral("$AAAA")},
        {"user_password", QStringLiteral("$pbkdf2-sha1$i=100000$") + salt + QLatin1Char('$') + digest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        setStoredSetting(c.column, c.stored);
        // Every case gets an App and platform of its own, so messages and exit code start afresh;
        // m_app is not opened here and only supplies the prepared file.
        TestPlatform test;
        App app(test.platform, QUrl(QStringLiteral("http://127.0.0.1:9")));
        WindowDirectory appWindows(app);
        // Must precede Event_Open: QFile::copy does not overwrite, so it would fail once the start
        // had created a file there.
        ASSERT_TRUE(QFile::copy(databaseFile(), app.databaseFile()));
        app.Event_Open();
        EXPECT_EQ(test.dialogs.messages(),
                  QStringList{QStringLiteral("Database Error: 11\n\nthe stored value of %1 is damaged")
                                  .arg(QLatin1String(c.column))});
        EXPECT_EQ(test.application.exitCode(), std::optional<int>(1));
        EXPECT_EQ(winMainPassword::existing(), nullptr);
        EXPECT_EQ(winMain::existing(), nullptr);
        // Never taken for a clear-text password and stored anew.
        Database db(app.databaseFile(), Passphrase(BuildSettings::DatabaseKey));
        ASSERT_TRUE(db.connect());
        EXPECT_EQ(db.select(QStringLiteral("SELECT %1 FROM settings").arg(QLatin1String(c.column)))->Field(0, 0),
                  c.stored);
        closeAllWindows();
        // Clears the damage before the next case, which may use the other column; otherwise two
        // columns would be damaged at once and the message might name the wrong one.
        setStoredSetting(c.column, QString());
    }
}

using HandedOverNumber = StartWithSettings;

TEST_F(HandedOverNumber, WaitsWhileTheStartPasswordIsAskedAndNoMainWindowOpens)
{
    setStoredSetting("user_password", QStringLiteral("geheim"));
    m_app.Event_Open();
    ASSERT_NE(winMainPassword::existing(), nullptr);

    // The event counts as handled although no window can show the number yet. It has to outlast
    // the wrong password as well and appears only after the right one.
    EXPECT_TRUE(m_app.Event_HandleAppleEvent(QStringLiteral("aevt"), QStringLiteral("odoc"),
                                             QStringLiteral("+49 111 222-333")));
    EXPECT_EQ(winMain::existing(), nullptr);
    enterPassword(QStringLiteral("falsch"));
    EXPECT_EQ(winMain::existing(), nullptr);

    enterPassword(QStringLiteral("Geheim"));
    EXPECT_EQ(receiver(), QStringLiteral("0049111222333"));
}

TEST_F(HandedOverNumber, CancelAtThePromptDropsAWaitingNumber)
{
    setStoredSetting("user_password", QStringLiteral("geheim"));
    m_app.Event_Open();
    EXPECT_TRUE(m_app.Event_HandleAppleEvent(QStringLiteral("aevt"), QStringLiteral("odoc"), QStringLiteral("0111")));
    QTest::mouseClick(winMainPassword::existing()->findChild<QPushButton*>(QStringLiteral("btnCancel")),
                      Qt::LeftButton);
    // Cancelling is an ordinary end with code 0, unlike the 1 for a damaged password.
    EXPECT_EQ(m_test.application.exitCode(), std::optional<int>(0));
    EXPECT_EQ(winMain::existing(), nullptr);
}

TEST_F(HandedOverNumber, ANumberBeforeTheStartGoesInOnceTheStartHasRun)
{
    EXPECT_TRUE(m_app.Event_HandleAppleEvent(QStringLiteral("aevt"), QStringLiteral("odoc"), QStringLiteral("0111 2")));
    EXPECT_EQ(winMain::existing(), nullptr);
    m_app.Event_Open();
    // The space is dropped and the leading 0 gives way to 0049: "0111 2" becomes 0049 and 1112.
    EXPECT_EQ(receiver(), QStringLiteral("00491112"));
}

TEST_F(HandedOverNumber, ReplacesTheReceiverForOdocEventsOnly)
{
    m_app.Event_Open();
    ASSERT_NE(winMain::existing(), nullptr);

    EXPECT_TRUE(
        m_app.Event_HandleAppleEvent(QStringLiteral("aevt"), QStringLiteral("odoc"), QStringLiteral("(0111) 222-333")));
    EXPECT_EQ(receiver(), QStringLiteral("0049111222333"));

    MainControls(*winMain::existing()).cmbReceiver->setCurrentText(QStringLiteral("Muster #0049555#"));
    // The event is taken with another class and with its id in capitals. An empty number still
    // replaces the entry, leaving just the prefix 0049.
    EXPECT_TRUE(m_app.Event_HandleAppleEvent(QStringLiteral("????"), QStringLiteral("ODOC"), QString()));
    EXPECT_EQ(receiver(), QStringLiteral("0049"));

    // An event with another id returns false and leaves the box alone, even though it carries a
    // number.
    EXPECT_FALSE(m_app.Event_HandleAppleEvent(QStringLiteral("aevt"), QStringLiteral("oapp"), QStringLiteral("0111")));
    EXPECT_EQ(receiver(), QStringLiteral("0049"));
}

// Another program hands over tel: and sms: addresses; a foreign number keeps its country code.
TEST_F(HandedOverNumber, AddressesFromOtherProgramsLandInTheReceiverBox)
{
    m_app.Event_Open();
    ASSERT_NE(winMain::existing(), nullptr);
    // A plus sign becomes 00, so +43 stays 0043. The part from '?' on is cut off, and %20 is
    // decoded to a space, which is dropped before the leading 0 turns into 0049.
    const struct
    {
        const char* uri;
        const char* shown;
    } cases[] = {
        {"tel:+43-660-1234567", "00436601234567"},
        {"sms:0041441234567?body=Hallo", "0041441234567"},
        {"tel:+49-111-222-333", "0049111222333"},
        {"tel:0111%20222", "0049111222"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        const std::optional<QString> number = PhoneUri::fromArguments({QString::fromLatin1(c.uri)});
        ASSERT_TRUE(number.has_value());
        EXPECT_TRUE(m_app.Event_HandleAppleEvent(QStringLiteral("aevt"), QStringLiteral("odoc"), *number));
        EXPECT_EQ(receiver(), QString::fromLatin1(c.shown));
    }
}

TEST_F(HandedOverNumber, TheReceiverBoxShowsExactlyWhatWillBeSent)
{
    m_app.Event_Open();
    ASSERT_NE(winMain::existing(), nullptr);
    struct Case
    {
        const char* name;
        QString given;
        const char* shown;
    };
    // Only the digits 0 to 9 are kept, in their stored order. The NUL does not end the number,
    // digits of another script are dropped and not converted, and the hashes do not single out 999
    // as they would in an entry like "Muster #0049555#".
    const Case cases[] = {
        {"right-to-left override", QStringLiteral("0111\u202E333 222"), "0049111333222"},
        {"NUL inside", QStringLiteral("0111") + QChar(u'\0') + QStringLiteral("999"), "0049111999"},
        {"zero-width space", QStringLiteral("0111\u200B222"), "0049111222"},
        {"another script's digits", QStringLiteral("0111\u0663\u0664"), "0049111"},
        {"a hash inside", QStringLiteral("0111#999#222"), "0049111999222"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(m_app.Event_HandleAppleEvent(QStringLiteral("aevt"), QStringLiteral("odoc"), c.given));
        EXPECT_EQ(receiver(), QString::fromLatin1(c.shown));
        // Reading the shown text back as a receiver must change nothing, so the number in the box
        // is the one that gets used.
        EXPECT_EQ(ReceiverEntry::receiver(receiver()), receiver());
    }
}

} // namespace
