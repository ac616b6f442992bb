/*
 * Drives the password prompts for the start, the templates and the preferences with simulated keys
 * and clicks, and checks what each lets through and in which order it closes. The fixture creates
 * the databases, a test stores the password it needs, as clear text or as a digest, and only then
 * shows the prompt. The helpers find controls by object names that the prompts share, so one set
 * serves them all. Results are read from the test platform's beeps, messages and exit code, from
 * the prompts' signals, and from which windows still exist.
 */
#include "app/winMainPassword.h"
#include "core/App.h"
#include "core/Database.h"
#include "core/DatabaseSchema.h"
#include "core/PasswordHash.h"
#include "core/VersionText.h"
#include "mainwindow/winMain.h"
#include "messages/winTemplatePassword.h"
#include "settings/winPreferences.h"
#include "settings/winPreferencesPassword.h"

#include "testkit/AppFixture.h"
#include "testkit/SettingsTexts.h"
#include "testkit/TestPlatform.h"
#include "testkit/Windows.h"

#include "BuildSettings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Gives null for a prompt without such a field; the callers use the result unchecked, so pass only
// password prompts.
QLineEdit* field(QWidget* prompt)
{
    return prompt->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
}

// Clears first, because typed keys would be added to what the field still holds. An empty text
// types nothing and leaves the field empty.
void enter(QWidget* prompt, const QString& text)
{
    QLineEdit* edit = field(prompt);
    edit->clear();
    QTest::keyClicks(edit, text);
}

// QTest delivers the click directly, so the prompt has already reacted when this returns and the
// caller can check at once.
void clickOK(QWidget* prompt)
{
    QTest::mouseClick(prompt->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
}

void clickCancel(QWidget* prompt)
{
    QTest::mouseClick(prompt->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
}

QString labelText(QWidget* prompt, const char* name)
{
    const QLabel* label = prompt->findChild<QLabel*>(QString::fromLatin1(name));
    // A missing label comes back as a text naming it, so the comparison fails readably instead of
    // crashing.
    return label != nullptr ? label->text() : QStringLiteral("<no label %1>").arg(QString::fromLatin1(name));
}

// Whether a window released on close is gone.
template <typename Window> bool released()
{
    // Deletion on close is only posted, and no event loop runs between a test's steps to carry it
    // out. After this call, pointers to a closed prompt must not be used any more.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return Window::existing() == nullptr;
}

// The three groups of tests use this one class under alias names, which gives each group a suite
// name of its own.
class PasswordPromptFixture : public AppFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_app.DBprefs().create());
        ASSERT_TRUE(DatabaseSchema::create(m_app.DBprefs(), App::dbMyContacts(), VersionText()));
        storeSettings({{QStringLiteral("search_updates"), QStringLiteral("False")}});
    }

    // Returned as a pointer because the helpers take one. It is valid until released() has deleted
    // the closed prompt.
    winMainPassword* showStartPrompt()
    {
        winMainPassword& prompt = winMainPassword::instance(m_app);
        prompt.show();
        return &prompt;
    }
};

using StartPasswordPrompt = PasswordPromptFixture;

// Pins the texts and the exact geometry, so a deliberate change of the design has to be made here
// too.
TEST_F(StartPasswordPrompt, IsTheSharedDesignWithTheStartTexts)
{
    winMainPassword* prompt = showStartPrompt();
    EXPECT_EQ(prompt->windowTitle(), QStringLiteral("Passwort erforderlich"));
    EXPECT_EQ(labelText(prompt, "lblPasswordText"),
              QStringLiteral("Zum Starten des Programms ist das Benutzerpasswort erforderlich. Bitte geben Sie das "
                             "Passwort ein."));
    // Compared as it stands: this prompt has Password without a colon, where the other two show
    // Passwort with one.
    EXPECT_EQ(labelText(prompt, "lblPassword"), QStringLiteral("Password"));
    EXPECT_EQ(prompt->size(), QSize(330, 171));
    EXPECT_EQ(prompt->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(field(prompt)->echoMode(), QLineEdit::Password);
    // The field ends at 138 + 172 = 310, which leaves 20 pixels to the right edge of the 330 wide
    // prompt.
    EXPECT_EQ(field(prompt)->geometry(), QRect(138, 97, 172, 22));
    EXPECT_EQ(prompt->findChild<QPushButton*>(QStringLiteral("btnOK"))->text(), QStringLiteral("OK"));
    EXPECT_TRUE(prompt->findChild<QPushButton*>(QStringLiteral("btnOK"))->isDefault());
    EXPECT_EQ(prompt->findChild<QPushButton*>(QStringLiteral("btnCancel"))->text(), QStringLiteral("Cancel"));
}

TEST_F(StartPasswordPrompt, WrongEntriesBeepAndEmptyTheFieldThenTheRightOneInAnyCaseGoesOn)
{
    // An older clear-text password keeps this test quick; digests have their own test below.
    storeSettings({{QStringLiteral("user_password"), QStringLiteral("Geheim")}});
    winMainPassword* prompt = showStartPrompt();
    // Besides plainly wrong words: nothing at all, the password with one character too many, with
    // one too few, and with a blank in front, which must not be trimmed away.
    const QStringList wrong = {QString(),           QStringLiteral("geheim1"), QStringLiteral("Gehei"),
                               QStringLiteral("x"), QStringLiteral(" geheim"), QStringLiteral("a"),
                               QStringLiteral("b"), QStringLiteral("c"),       QStringLiteral("d"),
                               QStringLiteral("e")};
    for (int i = 0; i < wrong.size(); ++i) {
        SCOPED_TRACE(wrong[i].toStdString());
        enter(prompt, wrong[i]);
        clickOK(prompt);
        // One beep for each wrong entry, so the count is i + 1. After ten of them the prompt is
        // still open: there is no limit on tries within this range.
        EXPECT_EQ(m_test.dialogs.beeps(), i + 1);
        EXPECT_EQ(field(prompt)->text(), QString());
        EXPECT_TRUE(prompt->isVisible());
    }
    EXPECT_EQ(winMain::existing(), nullptr);

    // Differs from the stored Geheim in the case of each letter and is still right. The beeps stay
    // at 10, so accepting it is silent.
    enter(prompt, QStringLiteral("gEHEIM"));
    clickOK(prompt);
    EXPECT_EQ(m_test.dialogs.beeps(), 10);
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
    EXPECT_NE(winMain::existing(), nullptr);
    EXPECT_TRUE(released<winMainPassword>());
    EXPECT_FALSE(m_test.application.quitCalled());
}

TEST_F(StartPasswordPrompt, AcceptsAStoredDigestInAnyCase)
{
    // Digests of two spellings would differ, so accepting sESAM for Sesam needs the case evened
    // out before the digest is made.
    storeSettings({{QStringLiteral("user_password"), PasswordHash::make(QStringLiteral("Sesam"))}});
    winMainPassword* prompt = showStartPrompt();
    enter(prompt, QStringLiteral("Sesam!"));
    clickOK(prompt);
    EXPECT_EQ(m_test.dialogs.beeps(), 1);
    enter(prompt, QStringLiteral("sESAM"));
    clickOK(prompt);
    EXPECT_EQ(m_test.dialogs.beeps(), 1);
    EXPECT_NE(winMain::existing(), nullptr);
    EXPECT_TRUE(released<winMainPassword>());
}

TEST_F(StartPasswordPrompt, CancelTheFrameAndEscapeEndTheProgramWithExitCode0)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing and get the
        // prompt passed in.
        void (*close)(QWidget*);
    };
    const Case cases[] = {
        {"Cancel after a wrong entry",
         [](QWidget* p) {
             // The wrong entry comes first to show that a refused password does not change what
             // Cancel does.
             enter(p, QStringLiteral("falsch"));
             clickOK(p);
             clickCancel(p);
         }},
        {"the frame's close button", [](QWidget* p) { p->close(); }},
        {"Escape", [](QWidget* p) { QTest::keyClick(field(p), Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case ends its program, so it gets a platform, an application and windows of its
        // own; otherwise the exit code of one case would still stand in the next.
        TestPlatform test;
        App app(test.platform, QUrl(QStringLiteral("http://127.0.0.1:9")));
        WindowDirectory appWindows(app);
        ASSERT_TRUE(app.CreateDBprefs());
        // Goes into this case's own database, not the fixture's.
        ASSERT_TRUE(SettingsTexts::store(app.DBprefs(), app.settings(),
                                         {{QStringLiteral("user_password"), QStringLiteral("geheim")}}));
        winMainPassword& prompt = winMainPassword::instance(app);
        prompt.show();
        c.close(&prompt);
        // The exit code is optional, so this tells an end with 0 from a program that was never
        // asked to end.
        EXPECT_EQ(test.application.exitCode(), std::optional<int>(0));
        EXPECT_EQ(winMain::existing(), nullptr);
        EXPECT_TRUE(released<winMainPassword>());
        // Windows still open must go before the application and platform they use, which end with
        // this round.
        closeAllWindows();
    }
}

TEST_F(StartPasswordPrompt, ADatabaseErrorAfterTheRightPasswordKeepsThePromptOpen)
{
    storeSettings({{QStringLiteral("user_password"), QStringLiteral("geheim")}});
    {
        // A second connection, opened with the build's own key, takes the table away behind the
        // application's back. The block ends it before the prompt is used.
        Database other(m_app.databaseFile(), Passphrase(BuildSettings::DatabaseKey));
        ASSERT_TRUE(other.connect());
        ASSERT_TRUE(other.execute(QStringLiteral("DROP TABLE settings")));
    }
    winMainPassword* prompt = showStartPrompt();
    enter(prompt, QStringLiteral("geheim"));
    clickOK(prompt);
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{QStringLiteral("Database Error: 1\n\nno such table: settings")});
    // The failure shows as a message alone, not as a wrong password, which would beep.
    EXPECT_EQ(m_test.dialogs.beeps(), 0);
    // The program neither goes on nor ends, so the user can try again or cancel.
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_EQ(winMain::existing(), nullptr);
    EXPECT_FALSE(m_test.application.quitCalled());
}

using TemplatePasswordPrompt = PasswordPromptFixture;

TEST_F(TemplatePasswordPrompt, TheRightPasswordClosesThePromptBeforeEditingIsAllowed)
{
    storeSettings({{QStringLiteral("admin_password"), QStringLiteral("Chef")}});
    winTemplatePassword& prompt = winTemplatePassword::instance(m_app);
    prompt.show();
    EXPECT_EQ(prompt.windowTitle(), QStringLiteral("Passwort erforderlich"));
    EXPECT_EQ(labelText(&prompt, "lblTemplateText"),
              QStringLiteral("Zum Ändern der Vorlagen ist das Administratorpasswort erforderlich. Bitte geben Sie "
                             "das Passwort ein."));
    EXPECT_EQ(labelText(&prompt, "lblTemplate"), QStringLiteral("Passwort:"));

    // Starts as true, so the check below passes only if the signal came while the prompt was
    // hidden.
    bool visibleWhenAllowed = true;
    int allowed = 0;
    // The prompt is also the context object, so the connection ends with it. When the signal comes
    // it is closed but not yet deleted, and may still be asked.
    QObject::connect(&prompt, &winTemplatePassword::editAllowed, &prompt, [&] {
        ++allowed;
        visibleWhenAllowed = prompt.isVisible();
    });
    QSignalSpy refused(&prompt, &winTemplatePassword::editRefused);
    enter(&prompt, QStringLiteral("chief"));
    clickOK(&prompt);
    EXPECT_EQ(m_test.dialogs.beeps(), 1);
    EXPECT_EQ(allowed, 0);
    enter(&prompt, QStringLiteral("CHEF"));
    clickOK(&prompt);
    EXPECT_EQ(allowed, 1);
    EXPECT_FALSE(visibleWhenAllowed);
    // Closing after the right password must not count as a refusal as well, or the receiver would
    // get both answers.
    EXPECT_EQ(refused.count(), 0);
    EXPECT_TRUE(released<winTemplatePassword>());
}

TEST_F(TemplatePasswordPrompt, CancelRefusesEditingBeforeThePromptCloses)
{
    storeSettings({{QStringLiteral("admin_password"), QStringLiteral("Chef")}});
    winTemplatePassword& prompt = winTemplatePassword::instance(m_app);
    prompt.show();
    // The other way round from the test above: it starts as false, and only a refusal sent while
    // the prompt still shows makes it true.
    bool visibleWhenRefused = false;
    int refused = 0;
    QObject::connect(&prompt, &winTemplatePassword::editRefused, &prompt, [&] {
        ++refused;
        visibleWhenRefused = prompt.isVisible();
    });
    QSignalSpy allowed(&prompt, &winTemplatePassword::editAllowed);
    clickCancel(&prompt);
    // Exactly one refusal, although Cancel also closes the window.
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(visibleWhenRefused);
    EXPECT_EQ(allowed.count(), 0);
    EXPECT_TRUE(released<winTemplatePassword>());
    EXPECT_FALSE(m_test.application.quitCalled());
}

using PreferencesPasswordPrompt = PasswordPromptFixture;

TEST_F(PreferencesPasswordPrompt, WithoutAnAdministratorPasswordTheActionRunsAtOnce)
{
    int runs = 0;
    // With no password stored, the action runs before guard returns and no prompt is ever made.
    winPreferencesPassword::guard(m_app, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(winPreferencesPassword::existing(), nullptr);
}

TEST_F(PreferencesPasswordPrompt, TheRightPasswordClosesThePromptThenOpensThePreferences)
{
    storeSettings({{QStringLiteral("admin_password"), PasswordHash::make(QStringLiteral("Chef"))}});
    // Shown directly and not through guard, so no action is given, and the right password opens
    // the preferences instead.
    winPreferencesPassword& prompt = winPreferencesPassword::instance(m_app);
    prompt.show();
    EXPECT_EQ(labelText(&prompt, "lblPassword1"),
              QStringLiteral("Zum Ändern der Einstellungen ist das Administratorpasswort erforderlich. Bitte geben "
                             "Sie das Passwort ein."));
    EXPECT_EQ(labelText(&prompt, "lblPassword2"), QStringLiteral("Passwort:"));
    enter(&prompt, QStringLiteral("chef"));
    clickOK(&prompt);
    // Asked first, so the prompt is really deleted before the preferences are looked at.
    EXPECT_TRUE(released<winPreferencesPassword>());
    ASSERT_NE(winPreferences::existing(), nullptr);
    EXPECT_TRUE(winPreferences::existing()->isVisible());
}

TEST_F(PreferencesPasswordPrompt, GuardsAnyActionAndCancelRunsNothing)
{
    storeSettings({{QStringLiteral("admin_password"), QStringLiteral("Chef")}});
    bool promptOpenDuringAction = true;
    int runs = 0;
    // The action is kept until the right password is entered and refers to the local variables,
    // which therefore have to outlive the prompt's use.
    winPreferencesPassword::guard(m_app, [&] {
        ++runs;
        // A closed prompt may still exist while it waits for deletion, so hidden counts as closed
        // just as gone does.
        promptOpenDuringAction =
            winPreferencesPassword::existing() != nullptr && winPreferencesPassword::existing()->isVisible();
    });
    ASSERT_NE(winPreferencesPassword::existing(), nullptr);
    QWidget* prompt = winPreferencesPassword::existing();
    enter(prompt, QStringLiteral("nein"));
    clickOK(prompt);
    EXPECT_EQ(m_test.dialogs.beeps(), 1);
    EXPECT_EQ(runs, 0);
    enter(prompt, QStringLiteral("chef"));
    clickOK(prompt);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(promptOpenDuringAction);
    // An action passed to guard takes the place of opening the preferences; it does not come on
    // top of it.
    EXPECT_EQ(winPreferences::existing(), nullptr);

    // The counter stands at 1 from the first round, so it stays there only if Cancel drops the new
    // action.
    winPreferencesPassword::guard(m_app, [&] { ++runs; });
    clickCancel(winPreferencesPassword::existing());
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(released<winPreferencesPassword>());
    EXPECT_EQ(winPreferences::existing(), nullptr);
    EXPECT_FALSE(m_test.application.quitCalled());
}

// Every way of leaving the prompt but the right password is its Cancel: the frame's close box too.
TEST_F(PreferencesPasswordPrompt, CancelEscapeAndTheFrameRunNothing)
{
    storeSettings({{QStringLiteral("admin_password"), PasswordHash::make(QStringLiteral("Chef"))}});
    const struct
    {
        const char* name;
        void (*close)(QWidget*);
    } cases[] = {
        {"Cancel", [](QWidget* p) { clickCancel(p); }},
        {"Escape", [](QWidget* p) { QTest::keyClick(field(p), Qt::Key_Escape); }},
        {"the frame's close box", [](QWidget* p) { p->close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int runs = 0;
        winPreferencesPassword::guard(m_app, [&] { ++runs; });
        QWidget* prompt = winPreferencesPassword::existing();
        ASSERT_NE(prompt, nullptr);
        // The right password is already typed, so it is the way of leaving alone that keeps the
        // action from running.
        enter(prompt, QStringLiteral("chef"));
        c.close(prompt);
        EXPECT_EQ(runs, 0);
        // The prompt also has to be gone for the next case, so that guard opens a new one with an
        // empty field and that case's action.
        EXPECT_TRUE(released<winPreferencesPassword>());
        EXPECT_EQ(winPreferences::existing(), nullptr);
        EXPECT_FALSE(m_test.application.quitCalled());
    }
}

} // namespace
