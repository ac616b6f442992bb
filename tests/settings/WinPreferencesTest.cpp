/*
 * Tests the preferences window by itself, from loading the stored row to writing it back. Values
 * are put into the database, the window is opened, its controls are used, and the result is read
 * in three places: the controls, the running settings and the stored row. OK checks the password
 * pairs, rewrites the row and closes; a mismatch or a failed write keeps the window open with the
 * old values in force. Switching the message areas to read-only acts at once and does not wait for
 * OK. Size changes run on a test clock, so tests finish the animations before they measure.
 */
#include "controls/TextArea.h"
#include "core/PasswordHash.h"
#include "mainwindow/winMain.h"
#include "settings/GatewayList.h"
#include "settings/GatewayListModel.h"
#include "settings/LimitedField.h"
#include "settings/winAssisistent.h"

#include "settings/PreferencesFixture.h"
#include "testkit/MainControls.h"

#include "BuildSettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>

namespace {

// Eight bullet characters, the real content of both fields while a stored password is untouched.
// The password echo mode changes just what is painted, so text() would give away anything else put
// there.
const QString standIn(8, QChar(0x2022));

class Preferences : public PreferencesFixture
{
public:
    [[nodiscard]] QCheckBox& box(const char* name) { return find<QCheckBox>(name); }
    [[nodiscard]] QLineEdit& field(const char* name) { return find<QLineEdit>(name); }
    [[nodiscard]] LimitedField& limited(const char* name) { return find<LimitedField>(name); }
    // The rows with their check states belong to the list's model, which is asked directly instead
    // of the painted table.
    [[nodiscard]] GatewayListModel& routes(const char* list) { return find<GatewayList>(list).rows(); }

    // The click may fail to close the window, after a mismatch or a failed write, so tests check
    // closed() themselves. Once it has closed, references to its controls are no longer valid.
    void clickOK() { QTest::mouseClick(&find<QPushButton>("btnOK"), Qt::LeftButton); }
    void clickCancel() { QTest::mouseClick(&find<QPushButton>("btnCancel"), Qt::LeftButton); }

    // The tab changes at once, but the window's size follows in an animation; call
    // finishAnimations() before checking a geometry.
    void setTab(int index) { find<QTabWidget>("TabPanel1").setCurrentIndex(index); }

    [[nodiscard]] winMain& mainWindow() { return winMain::instance(m_app); }
};

TEST_F(Preferences, OpensSmallOnTheGeneralTabWithItsTexts)
{
    winPreferences& window = open();
    EXPECT_EQ(window.size(), winPreferences::smallSize);
    EXPECT_FALSE(window.StretchWindow());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Preferences"));
    EXPECT_EQ(window.windowModality(), Qt::NonModal);

    const QTabWidget& tabs = find<QTabWidget>("TabPanel1");
    EXPECT_EQ(tabs.currentIndex(), 0);
    EXPECT_EQ(tabs.geometry(), QRect(20, 14, 461, 319));
    const QStringList captions = {QStringLiteral("General"), QStringLiteral("Program"), QStringLiteral("Gateways"),
                                  QStringLiteral("Templates"), QStringLiteral("Security")};
    // The count is asserted first, so that the loop compares complete lists and a missing tab is
    // reported as such.
    ASSERT_EQ(tabs.count(), captions.size());
    for (int i = 0; i < tabs.count(); ++i)
        EXPECT_EQ(tabs.tabText(i), captions.value(i));

    EXPECT_EQ(find<QPushButton>("btnOK").geometry(), QRect(308, 345, 80, 20));
    EXPECT_EQ(find<QPushButton>("btnCancel").geometry(), QRect(400, 345, 80, 20));
    EXPECT_EQ(find<QPushButton>("btnOK").text(), QStringLiteral("OK"));
    EXPECT_EQ(find<QPushButton>("btnCancel").text(), QStringLiteral("Cancel"));
    EXPECT_EQ(find<QPushButton>("btnHelp").text(), QStringLiteral("Help"));

    const struct
    {
        const char* name;
        QString text;
    } titles[] = {
        {"GroupBoxSender", QStringLiteral("Absender festlegen")},
        {"GroupBoxAppKey", QStringLiteral("AppKey")},
        {"GroupBoxProgramSettings", QStringLiteral("Programmeinstellungen")},
        {"GroupBox4", QStringLiteral("Administratorzugang")},
        {"GroupBox5", QStringLiteral("Benutzerzugang")},
        {"GroupBox7", QStringLiteral("Vorlagen")},
        {"GroupBoxGateways", QStringLiteral("Gateways auswählen")},
    };
    for (const auto& t : titles)
        EXPECT_EQ(find<QGroupBox>(t.name).title(), t.text) << t.name;

    // Radio buttons and check boxes share one table because QAbstractButton gives the text of
    // both.
    const struct
    {
        const char* name;
        QString text;
    } buttons[] = {
        {"radioText", QStringLiteral("Text (max. 11 Zeichen)")},
        {"radioNumbers", QStringLiteral("Ziffern (max. 16 Ziffern)")},
        {"chkUpdates", QStringLiteral("Automatisch auf Updates prüfen")},
        {"chkGrowl", QStringLiteral("Desktop-Benachrichtigungen senden")},
        {"chkAdmin", QStringLiteral("Administratorpasswort verwenden")},
        {"chkUser", QStringLiteral("Benutzerzugang aktivieren")},
        {"chkDraftsAdmin", QStringLiteral("Vorlagen darf nur Administrator bearbeiten")},
        {"chkDisableText", QStringLiteral("Versand von Freien Text deaktivieren")},
    };
    for (const auto& b : buttons)
        EXPECT_EQ(find<QAbstractButton>(b.name).text(), b.text) << b.name;

    const struct
    {
        const char* name;
        QString text;
    } labels[] = {
        {"lblSender", QStringLiteral("Absender")},
        {"lblAppkey", QStringLiteral("AppKey")},
        {"StaticText4", QStringLiteral("Passwort")},
        {"StaticText5", QStringLiteral("Passwort wdh.")},
        {"StaticText6", QStringLiteral("Passwort")},
        {"StaticText7", QStringLiteral("Passwort wdh.")},
        {"lblDisableText",
         QStringLiteral("Ist diese Funktion aktiviert, können nur noch die hinterlegten Vorlagentexte verschickt "
                        "werden!")},
        {"lblDraftAdminText",
         QStringLiteral("Für diese Funktion müssen Sie zuerst unter Sicherheit ein Administratorkennwort vergeben")},
        {"lblStandardSMS", QStringLiteral("Standard SMS")},
        {"lblSmartSMS", QStringLiteral("Smart SMS")},
        {"lblHighQualitySMS", QStringLiteral("High Quality SMS")},
        {"lblGrowlInfo",
         QStringLiteral("Auf diesem Desktop läuft kein Benachrichtigungsdienst. Weitere Informationen zu "
                        "Desktop-Benachrichtigungen gibt es auf dieser Seite:")},
    };
    for (const auto& l : labels)
        EXPECT_EQ(find<QLabel>(l.name).text(), l.text) << l.name;
    // The route heading is bold and the text that goes with it is not.
    EXPECT_TRUE(find<QLabel>("lblStandardSMS").font().bold());
    EXPECT_FALSE(find<QLabel>("lblSmartSMSText").font().bold());

    EXPECT_EQ(field("txtSender").toolTip(), QStringLiteral("11 Zeichen Text / 16 Zeichen Ziffern\nNICHT erlaubt "
                                                           "sind Umlaute, Leerzeichen oder\nSonderzeichen. Bitte "
                                                           "beachten."));
    EXPECT_EQ(field("txtAppKey").toolTip(),
              QStringLiteral("Tragen Sie hier Ihren persönlichen AppKey ein, den Sie von Kvelta erhalten haben."));
}

TEST_F(Preferences, StartsWithTheDependentControlsOfNoPasswords)
{
    // With the sender marked as a number, the digit mask and radioNumbers have to come up
    // together.
    storeSettings({{QStringLiteral("send_number"), QStringLiteral("True")}});
    open();
    for (const char* name : {"txtPassAdmin1", "txtPassAdmin2", "txtPassUser1", "txtPassUser2"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(field(name).isEnabled());
        EXPECT_EQ(field(name).echoMode(), QLineEdit::Password);
        EXPECT_EQ(field(name).text(), QString());
    }
    // In a fresh window without an administrator password chkDraftsAdmin is enabled while
    // chkDisableText is not: the latter depends on chkDraftsAdmin being ticked.
    EXPECT_TRUE(box("chkDraftsAdmin").isEnabled());
    EXPECT_FALSE(box("chkDisableText").isEnabled());
    EXPECT_FALSE(find<QLabel>("lblDisableText").isEnabled());
    EXPECT_FALSE(find<QLabel>("lblDraftAdminText").isHidden());
    EXPECT_TRUE(find<QRadioButton>("radioNumbers").isChecked());
    EXPECT_FALSE(find<QRadioButton>("radioText").isChecked());
    EXPECT_EQ(limited("txtSender").mask(), QStringLiteral("################"));
    EXPECT_EQ(limited("txtAppKey").limitText(), 8);
}

TEST_F(Preferences, ShowsTheSettingsOfTheRun)
{
    // Flags are read without regard to case: "TRUE", "True" and "true" count as set, while
    // "false", an empty text and "yes" do not. So routes 2, 4, 10 and 21 are on and 1, 3, 11 and
    // 20 are off.
    storeSettings({{QStringLiteral("appkey"), QStringLiteral("ab\"c'd")},
                   {QStringLiteral("sender"), QStringLiteral("Kvelta")},
                   {QStringLiteral("send_number"), QStringLiteral("False")},
                   {QStringLiteral("search_updates"), QStringLiteral("TRUE")},
                   {QStringLiteral("admin_password"), PasswordHash::make(QStringLiteral("chef"))},
                   {QStringLiteral("user_password"), QString()},
                   {QStringLiteral("use_gateway1"), QStringLiteral("false")},
                   {QStringLiteral("use_gateway2"), QStringLiteral("True")},
                   {QStringLiteral("use_gateway3"), QString()},
                   {QStringLiteral("use_gateway4"), QStringLiteral("true")},
                   {QStringLiteral("use_gateway10"), QStringLiteral("TRUE")},
                   {QStringLiteral("use_gateway11"), QStringLiteral("yes")},
                   {QStringLiteral("use_gateway20"), QStringLiteral("False")},
                   {QStringLiteral("use_gateway21"), QStringLiteral("true")},
                   {QStringLiteral("drafts_admin"), QStringLiteral("True")},
                   {QStringLiteral("disable_text"), QStringLiteral("true")},
                   {QStringLiteral("use_growl"), QStringLiteral("True")}});
    open();

    EXPECT_EQ(field("txtAppKey").text(), m_app.settings().appKey());
    EXPECT_EQ(field("txtSender").text(), QStringLiteral("Kvelta"));
    EXPECT_TRUE(find<QRadioButton>("radioText").isChecked());
    EXPECT_EQ(limited("txtSender").mask(), QStringLiteral("AAAAAAaaaaa"));
    EXPECT_TRUE(box("chkUpdates").isChecked());

    // The stored digest is never shown: the fields only show that a password is set.
    EXPECT_TRUE(box("chkAdmin").isChecked());
    EXPECT_TRUE(field("txtPassAdmin1").isEnabled());
    EXPECT_EQ(field("txtPassAdmin1").text(), standIn);
    EXPECT_EQ(field("txtPassAdmin2").text(), standIn);
    // An empty stored password means that there is none, so the box is clear and the field holds
    // no bullets.
    EXPECT_FALSE(box("chkUser").isChecked());
    EXPECT_EQ(field("txtPassUser1").text(), QString());

    // Rows stand for routes in rising order: Standard SMS 0 to 3 are routes 1 to 4, High Quality 0
    // and 1 are 10 and 11, and Smart SMS 0 and 1 are 20 and 21.
    const struct
    {
        const char* list;
        int row;
        Qt::CheckState state;
    } cells[] = {
        {"listBoxStandardSMS", 0, Qt::Unchecked},  {"listBoxStandardSMS", 1, Qt::Checked},
        {"listBoxStandardSMS", 2, Qt::Unchecked},  {"listBoxStandardSMS", 3, Qt::Checked},
        {"listBoxHighQualitySMS", 0, Qt::Checked}, {"listBoxHighQualitySMS", 1, Qt::Unchecked},
        {"listBoxSmartSMS", 0, Qt::Unchecked},     {"listBoxSmartSMS", 1, Qt::Checked},
    };
    for (const auto& c : cells)
        EXPECT_EQ(routes(c.list).CellState(c.row), c.state) << c.list << " row " << c.row;

    EXPECT_TRUE(box("chkDraftsAdmin").isChecked());
    EXPECT_TRUE(box("chkDisableText").isChecked());
    EXPECT_TRUE(box("chkDisableText").isEnabled());
    // The hint to set an administrator password first is hidden once there is one.
    EXPECT_TRUE(find<QLabel>("lblDraftAdminText").isHidden());
    EXPECT_TRUE(box("chkGrowl").isChecked());
    EXPECT_TRUE(box("chkGrowl").isEnabled());
    EXPECT_TRUE(find<QLabel>("lblGrowlInfo").isHidden());
}

TEST_F(Preferences, EachRouteTableShowsSixColumnsAndItsRows)
{
    open();
    // The tab has to be in front: on a hidden tab the scroll bar would count as invisible whatever
    // the height of the list.
    setTab(winPreferences::gatewaysTab);
    finishAnimations();
    const struct
    {
        const char* list;
        int rows;
    } lists[] = {{"listBoxStandardSMS", 4}, {"listBoxSmartSMS", 2}, {"listBoxHighQualitySMS", 2}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.list);
        GatewayList& view = find<GatewayList>(l.list);
        EXPECT_EQ(view.model()->columnCount(), 6);
        // Four, two and two rows make the eight routes.
        EXPECT_EQ(view.model()->rowCount(), l.rows);
        EXPECT_EQ(view.width(), 575);
        // Tall enough for the heading and every row, so no scroll bar shows.
        EXPECT_FALSE(view.verticalScrollBar()->isVisible());
        EXPECT_EQ(view.rowHeight(0), 18);
        for (int row = 0; row < l.rows; ++row)
            EXPECT_TRUE(view.rows().isCheckBoxCell(row));
    }
}

TEST_F(Preferences, OkStoresOneRowInItsFlagFormsAndTheRunTakesTheNewValues)
{
    // Stored as "True" so that the click on chkGrowl below switches it off and the row has to
    // change.
    storeSettings({{QStringLiteral("use_growl"), QStringLiteral("True")}});
    open();
    typeInto("txtAppKey", QStringLiteral("K3y'1234"));
    // Chosen before the sender is typed, since the digit mask would refuse the letters.
    find<QRadioButton>("radioText").click();
    typeInto("txtSender", QStringLiteral("Kvelta2026"));
    box("chkUpdates").click();
    box("chkAdmin").click();
    // The two entries differ in case alone and still count as a pair, as passwords are compared
    // without regard to case.
    typeInto("txtPassAdmin1", QStringLiteral("Chef"));
    typeInto("txtPassAdmin2", QStringLiteral("chef"));
    box("chkUser").click();
    typeInto("txtPassUser1", QStringLiteral("ich"));
    typeInto("txtPassUser2", QStringLiteral("ich"));
    // Routes 2 and 21 go from on to off and route 10 from off to on. The other five keep their
    // states and must come out that way.
    toggleRoute("listBoxStandardSMS", 1);
    toggleRoute("listBoxHighQualitySMS", 0);
    toggleRoute("listBoxSmartSMS", 1);
    // This tick enables chkDisableText; in the opposite order the click on the next box would have
    // no effect.
    box("chkDraftsAdmin").click();
    box("chkDisableText").click();
    box("chkGrowl").click();
    clickOK();

    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
    EXPECT_TRUE(closed());
    const std::vector<QMap<QString, QVariant>> rows = storedRows();
    ASSERT_EQ(rows.size(), 1u);
    QMap<QString, QVariant> row = rows.front();
    EXPECT_TRUE(PasswordHash::matches(QStringLiteral("CHEF"), row.value(QStringLiteral("admin_password")).toString()));
    EXPECT_TRUE(PasswordHash::matches(QStringLiteral("ich"), row.value(QStringLiteral("user_password")).toString()));
    // The digests have been checked with matches(), so take() removes them from the copied row and
    // the remaining columns can be compared with fixed values.
    EXPECT_EQ(row.take(QStringLiteral("admin_password")).toString(), m_app.settings().adminPassword());
    EXPECT_EQ(row.take(QStringLiteral("user_password")).toString(), m_app.settings().userPassword());
    // The row uses two spellings: route flags are written in lower case, the other flags with a
    // capital letter. show_assistant becomes NULL, as after the assistant's Finish.
    const QMap<QString, QVariant> expected = {
        {QStringLiteral("appkey"), QStringLiteral("K3y'1234")},
        {QStringLiteral("send_number"), QStringLiteral("False")},
        {QStringLiteral("sender"), QStringLiteral("Kvelta2026")},
        {QStringLiteral("search_updates"), QStringLiteral("False")},
        {QStringLiteral("show_assistant"), QVariant()},
        {QStringLiteral("use_gateway1"), QStringLiteral("true")},
        {QStringLiteral("use_gateway2"), QStringLiteral("false")},
        {QStringLiteral("use_gateway3"), QStringLiteral("true")},
        {QStringLiteral("use_gateway4"), QStringLiteral("true")},
        {QStringLiteral("use_gateway10"), QStringLiteral("true")},
        {QStringLiteral("use_gateway11"), QStringLiteral("false")},
        {QStringLiteral("use_gateway20"), QStringLiteral("true")},
        {QStringLiteral("use_gateway21"), QStringLiteral("false")},
        {QStringLiteral("drafts_admin"), QStringLiteral("True")},
        {QStringLiteral("disable_text"), QStringLiteral("True")},
        {QStringLiteral("use_growl"), QStringLiteral("False")},
    };
    EXPECT_EQ(row, expected);

    EXPECT_EQ(m_app.settings().appKey(), QStringLiteral("K3y'1234"));
    EXPECT_EQ(m_app.settings().sender(), QStringLiteral("Kvelta2026"));
    const Settings& settings = m_app.settings();
    EXPECT_FALSE(settings.senderIsNumber());
    EXPECT_FALSE(settings.searchUpdates());
    EXPECT_FALSE(settings.useGateway(RouteFlag::Gateway2));
    EXPECT_TRUE(settings.useGateway(RouteFlag::Gateway10));
    EXPECT_TRUE(settings.draftsAdmin());
    EXPECT_TRUE(settings.disableText());
    EXPECT_FALSE(settings.useGrowl());
    // Read once at start; the new row's NULL counts from the next start on.
    EXPECT_TRUE(settings.showAssistant());
    // With free text disabled both message areas of the main window are locked, not just the one
    // on the standard page.
    EXPECT_TRUE(MainControls(mainWindow()).txtAreaMessageStandard->isReadOnly());
    EXPECT_TRUE(MainControls(mainWindow()).txtAreaMessageMass->isReadOnly());
}

TEST_F(Preferences, PasswordPairsThatDifferKeepTheWindowOpenAndStoreNothing)
{
    // In the first case the user entries are ticked and empty, yet there is one message: the check
    // stops at the administrator mismatch. In the second the empty administrator pair just warns,
    // and the user mismatch then stops the saving.
    const struct
    {
        const char* name;
        const char* admin1;
        const char* admin2;
        const char* user1;
        const char* user2;
        QStringList messages;
    } cases[] = {
        {"administrator entries differ",
         "eins",
         "zwei",
         "",
         "",
         {QStringLiteral("Die beiden Administratorpasswörter stimmen nicht überein")}},
        {"empty administrator entries, then user entries differ",
         "",
         "",
         "a",
         "b",
         {QStringLiteral("Es wurde kein Administratorpasswort eingegeben. Das Passwort wird nicht gespeichert!"),
          QStringLiteral("Die beiden Benutzerpasswörter stimmen nicht überein")}},
    };
    // Taken once before both cases, because neither of them may change the row.
    const std::vector<QMap<QString, QVariant>> before = storedRows();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_test.dialogs.clear();
        open();
        typeInto("txtAppKey", QStringLiteral("NEUKEY"));
        // The password fields are disabled until their box is ticked, so the click has to come
        // before the typing.
        box("chkAdmin").click();
        typeInto("txtPassAdmin1", QString::fromUtf8(c.admin1));
        typeInto("txtPassAdmin2", QString::fromUtf8(c.admin2));
        box("chkUser").click();
        typeInto("txtPassUser1", QString::fromUtf8(c.user1));
        typeInto("txtPassUser2", QString::fromUtf8(c.user2));
        clickOK();
        EXPECT_EQ(m_test.dialogs.messages(), c.messages);
        EXPECT_FALSE(closed());
        // All input stays in place, so the user can correct the passwords and press OK again.
        EXPECT_EQ(field("txtAppKey").text(), QStringLiteral("NEUKEY"));
        EXPECT_EQ(field("txtPassAdmin1").text(), QString::fromUtf8(c.admin1));
        EXPECT_EQ(storedRows(), before);
        EXPECT_EQ(m_app.settings().appKey(), QString());
        EXPECT_EQ(m_app.settings().adminPassword(), QString());
        // The next case needs a newly opened window with clear boxes, so this one is closed first.
        clickCancel();
        EXPECT_TRUE(closed());
    }
}

TEST_F(Preferences, CheckedPasswordBoxesWithEmptyEntriesWarnAndStoreNoPassword)
{
    storeSettings({{QStringLiteral("admin_password"), PasswordHash::make(QStringLiteral("alt"))}});
    open();
    // Emptying both fields also removes the bullets, which is a change: the stored password is not
    // kept but dropped.
    typeInto("txtPassAdmin1", QString());
    typeInto("txtPassAdmin2", QString());
    box("chkUser").click();
    clickOK();
    EXPECT_EQ(
        m_test.dialogs.messages(),
        (QStringList{
            QStringLiteral("Es wurde kein Administratorpasswort eingegeben. Das Passwort wird nicht gespeichert!"),
            QStringLiteral("Es wurde kein Benutzerpasswort eingegeben. Das Passwort wird nicht gespeichert!")}));
    // An empty pair is a warning and no obstacle: the other settings are stored and the window
    // closes, in contrast to entries that differ.
    EXPECT_TRUE(closed());
    EXPECT_EQ(m_app.settings().adminPassword(), QString());
    EXPECT_EQ(storedRows().front().value(QStringLiteral("admin_password")).toString(), QString());
    EXPECT_EQ(storedRows().front().value(QStringLiteral("user_password")).toString(), QString());
}

TEST_F(Preferences, AnUntouchedStoredPasswordIsStoredUnchanged)
{
    const QString digest = PasswordHash::make(QStringLiteral("Chef"));
    // Both forms have to return exactly as stored. The bullets must not be hashed as a new
    // password, and an old clear text must not turn into a digest by a mere OK. The apostrophe in
    // the second value also tries the quoting in SQL.
    const struct
    {
        const char* name;
        QString stored;
    } cases[] = {{"digest", digest}, {"clear text of an older version", QStringLiteral("O'Neill")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeSettings({{QStringLiteral("admin_password"), c.stored}, {QStringLiteral("user_password"), c.stored}});
        open();
        clickOK();
        EXPECT_TRUE(closed());
        EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
        EXPECT_EQ(m_app.settings().adminPassword(), c.stored);
        EXPECT_EQ(m_app.settings().userPassword(), c.stored);
        EXPECT_EQ(storedRows().front().value(QStringLiteral("admin_password")).toString(), c.stored);
        EXPECT_EQ(storedRows().front().value(QStringLiteral("user_password")).toString(), c.stored);
    }
}

TEST_F(Preferences, TypingIntoOneFieldOfAStoredPasswordAsksForBoth)
{
    storeSettings({{QStringLiteral("admin_password"), PasswordHash::make(QStringLiteral("alt"))}});
    open();
    // The second field still holds the bullets, so "neu" is compared with them and the pair
    // differs. A half-changed password is therefore refused instead of stored.
    typeInto("txtPassAdmin1", QStringLiteral("neu"));
    clickOK();
    EXPECT_EQ(m_test.dialogs.messages(),
              QStringList{QStringLiteral("Die beiden Administratorpasswörter stimmen nicht überein")});
    // The window is still open after the refusal, so filling the second field is enough; "NEU"
    // pairs with "neu".
    typeInto("txtPassAdmin2", QStringLiteral("NEU"));
    m_test.dialogs.clear();
    clickOK();
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
    EXPECT_TRUE(PasswordHash::matches(QStringLiteral("neu"), m_app.settings().adminPassword()));
    EXPECT_FALSE(PasswordHash::matches(QStringLiteral("alt"), m_app.settings().adminPassword()));
}

TEST_F(Preferences, UncheckingTheAdministratorEmptiesAndDisablesTheWholeChain)
{
    storeSettings({{QStringLiteral("admin_password"), PasswordHash::make(QStringLiteral("chef"))},
                   {QStringLiteral("drafts_admin"), QStringLiteral("True")},
                   {QStringLiteral("disable_text"), QStringLiteral("True")}});
    // Made after the settings are stored, so it starts with its message areas locked by
    // disable_text.
    winMain& main = mainWindow();
    EXPECT_TRUE(MainControls(main).txtAreaMessageStandard->isReadOnly());
    open();
    ASSERT_TRUE(box("chkDisableText").isChecked());

    // One click runs down the chain: without an administrator there is no restriction of the
    // templates, without that no ban on free text, and without the ban the message areas open
    // again. Each box is cleared as well as disabled, so no hidden tick is stored later.
    box("chkAdmin").click();
    EXPECT_FALSE(box("chkAdmin").isChecked());
    EXPECT_FALSE(box("chkDraftsAdmin").isChecked());
    EXPECT_FALSE(box("chkDisableText").isChecked());
    for (const char* name : {"txtPassAdmin1", "txtPassAdmin2"}) {
        EXPECT_FALSE(field(name).isEnabled()) << name;
        EXPECT_EQ(field(name).text(), QString()) << name;
    }
    EXPECT_FALSE(box("chkDraftsAdmin").isEnabled());
    EXPECT_FALSE(box("chkDisableText").isEnabled());
    EXPECT_FALSE(find<QLabel>("lblDisableText").isEnabled());
    EXPECT_FALSE(find<QLabel>("lblDraftAdminText").isHidden());
    // The main window has changed although OK has not been pressed.
    EXPECT_FALSE(MainControls(main).txtAreaMessageStandard->isReadOnly());
    EXPECT_FALSE(MainControls(main).txtAreaMessageMass->isReadOnly());

    // Checked again, the fields are open for a new password.
    box("chkAdmin").click();
    EXPECT_TRUE(field("txtPassAdmin1").isEnabled());
    EXPECT_TRUE(box("chkDraftsAdmin").isEnabled());
    // Ticking the administrator again brings back one step of the chain: chkDisableText waits for
    // chkDraftsAdmin, and the earlier ticks do not return.
    EXPECT_FALSE(box("chkDisableText").isEnabled());
    EXPECT_TRUE(find<QLabel>("lblDraftAdminText").isHidden());
    box("chkDraftsAdmin").click();
    EXPECT_TRUE(box("chkDisableText").isEnabled());
    EXPECT_TRUE(find<QLabel>("lblDisableText").isEnabled());
}

TEST_F(Preferences, UncheckingTheUserBoxRemovesTheUserPassword)
{
    storeSettings({{QStringLiteral("user_password"), PasswordHash::make(QStringLiteral("ich"))}});
    open();
    // Clearing the box empties both fields. OK then removes the password without the warning that
    // a ticked box with empty fields would bring.
    box("chkUser").click();
    EXPECT_EQ(field("txtPassUser1").text(), QString());
    EXPECT_EQ(field("txtPassUser2").text(), QString());
    EXPECT_FALSE(field("txtPassUser1").isEnabled());
    clickOK();
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
    EXPECT_EQ(m_app.settings().userPassword(), QString());
    EXPECT_EQ(storedRows().front().value(QStringLiteral("user_password")).toString(), QString());
}

TEST_F(Preferences, TheReadOnlySwitchActsAtOnceAndStaysAfterACloseWithoutOk)
{
    // Both values are needed to have chkDisableText enabled when the window opens; otherwise the
    // clicks below would do nothing.
    storeSettings({{QStringLiteral("drafts_admin"), QStringLiteral("True")},
                   {QStringLiteral("admin_password"), PasswordHash::make(QStringLiteral("chef"))}});
    winMain& main = mainWindow();
    const struct
    {
        const char* name;
        std::function<void(Preferences&)> close;
    } closings[] = {
        {"Cancel", [](Preferences& t) { t.clickCancel(); }},
        {"Escape", [](Preferences& t) { QTest::keyClick(&t.field("txtAppKey"), Qt::Key_Escape); }},
        {"the frame", [](Preferences&) { winPreferences::existing()->close(); }},
    };
    for (const auto& c : closings) {
        SCOPED_TRACE(c.name);
        // The pass before leaves the areas locked, so each one begins by opening them; the lock
        // seen afterwards is then the work of this pass.
        main.setMessageAreasReadOnly(false);
        open();
        box("chkDisableText").click();
        EXPECT_TRUE(MainControls(main).txtAreaMessageStandard->isReadOnly());
        EXPECT_TRUE(MainControls(main).txtAreaMessageMass->isReadOnly());
        c.close(*this);
        EXPECT_TRUE(closed());
        // What the box did while the window was open stays; only the setting is not stored.
        EXPECT_TRUE(MainControls(main).txtAreaMessageStandard->isReadOnly());
        EXPECT_TRUE(MainControls(main).txtAreaMessageMass->isReadOnly());
        EXPECT_FALSE(m_app.settings().disableText());
        // The column has not been written at all: it is still NULL and not "False", which OK would
        // have stored.
        EXPECT_EQ(storedRows().front().value(QStringLiteral("disable_text")), QVariant());
    }

    // Unticked and left the same way, the areas stay editable although the setting says read-only.
    storeSettings({{QStringLiteral("disable_text"), QStringLiteral("True")}});
    // The main window was built before this setting was stored, so the lock is set by hand to
    // match it.
    main.setMessageAreasReadOnly(true);
    open();
    box("chkDisableText").click();
    EXPECT_FALSE(MainControls(main).txtAreaMessageStandard->isReadOnly());
    clickCancel();
    EXPECT_TRUE(closed());
    EXPECT_FALSE(MainControls(main).txtAreaMessageStandard->isReadOnly());
    EXPECT_FALSE(MainControls(main).txtAreaMessageMass->isReadOnly());
    EXPECT_TRUE(m_app.settings().disableText());
}

TEST_F(Preferences, StoredValuesComeBackUnchangedThroughOpenAndOk)
{
    // Both texts break the rules for typing: the key is longer than 8 characters, and the sender
    // has letters and signs that the digit mask refuses. Loading must neither cut nor filter them.
    // The quotes and the SQL words have to be stored as plain text.
    storeSettings({{QStringLiteral("appkey"), QStringLiteral("a'b\"c;DROP TABLE settings;--")},
                   {QStringLiteral("sender"), QStringLiteral("Kvelta's Söhne GmbH & Co")},
                   {QStringLiteral("send_number"), QStringLiteral("true")}});
    open();
    EXPECT_EQ(field("txtAppKey").text(), m_app.settings().appKey());
    EXPECT_EQ(field("txtSender").text(), m_app.settings().sender());
    // Changing the kind of sender there and back swaps the mask twice, and the text must survive
    // both. It ends on numbers, as it was stored.
    find<QRadioButton>("radioText").click();
    EXPECT_EQ(field("txtSender").text(), m_app.settings().sender());
    find<QRadioButton>("radioNumbers").click();
    EXPECT_EQ(limited("txtSender").mask(), QStringLiteral("################"));
    clickOK();
    EXPECT_TRUE(closed());
    const QMap<QString, QVariant> row = storedRows().front();
    EXPECT_EQ(row.value(QStringLiteral("appkey")).toString(), QStringLiteral("a'b\"c;DROP TABLE settings;--"));
    EXPECT_EQ(row.value(QStringLiteral("sender")).toString(), QStringLiteral("Kvelta's Söhne GmbH & Co"));
    EXPECT_EQ(m_app.settings().appKey(), QStringLiteral("a'b\"c;DROP TABLE settings;--"));
}

TEST_F(Preferences, KeysReachOkAndCancelFromATextField)
{
    open();
    typeInto("txtAppKey", QStringLiteral("ret"));
    // Return in a text field acts as OK, and Escape further down as Cancel.
    QTest::keyClick(&field("txtAppKey"), Qt::Key_Return);
    EXPECT_TRUE(closed());
    EXPECT_EQ(m_app.settings().appKey(), QStringLiteral("ret"));

    open();
    typeInto("txtAppKey", QStringLiteral("esc"));
    QTest::keyClick(&field("txtAppKey"), Qt::Key_Escape);
    EXPECT_TRUE(closed());
    // "esc" was dropped, so the key from the first round is still in force.
    EXPECT_EQ(m_app.settings().appKey(), QStringLiteral("ret"));
}

TEST_F(Preferences, AFailedRewriteKeepsTheStoredRowAndTheWindow)
{
    // Makes the insert of the new row fail, so that the test sees whether the old one survives.
    // The message shows SQLite's error code and the text given to RAISE.
    ASSERT_TRUE(m_app.DBprefs().execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'kaputt'); END")));
    const std::vector<QMap<QString, QVariant>> before = storedRows();
    open();
    typeInto("txtAppKey", QStringLiteral("neu"));
    clickOK();
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{QStringLiteral("Database Error: 19\n\nkaputt")});
    EXPECT_FALSE(closed());
    EXPECT_EQ(storedRows(), before);
    // The running settings may change only after the row has been written, so the typed key has
    // not arrived here.
    EXPECT_EQ(m_app.settings().appKey(), QString());
    clickCancel();
}

TEST_F(Preferences, TheGatewaysTabGrowsTheWindowAndEveryOtherTabShrinksIt)
{
    winPreferences& window = open();
    // The window grows and shrinks from its top left corner, which must stay in place at each
    // step.
    const QPoint corner = window.geometry().topLeft();
    const struct
    {
        int tab;
        QSize size;
        bool stretched;
    } steps[] = {
        {1, winPreferences::smallSize, false}, {2, winPreferences::layoutSize, true},
        {3, winPreferences::smallSize, false}, {2, winPreferences::layoutSize, true},
        {4, winPreferences::smallSize, false}, {0, winPreferences::smallSize, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.tab);
        setTab(s.tab);
        // The flag tells the size aimed at and changes with the tab, before the animation has run.
        EXPECT_EQ(window.StretchWindow(), s.stretched);
        finishAnimations();
        EXPECT_EQ(window.geometry(), QRect(corner, s.size));
        // At rest both limits equal the size, so the user cannot resize the window. During a move
        // they have to give way, and they must be closed again at its end.
        EXPECT_EQ(window.minimumSize(), s.size);
        EXPECT_EQ(window.maximumSize(), s.size);
    }
    setTab(2);
    finishAnimations();
    // The controls move with the window: the tab panel is 160 wider and higher than the 461 by 319
    // of the small window, and Cancel has moved from 400, 345 by 160 each way.
    EXPECT_EQ(find<QTabWidget>("TabPanel1").geometry(), QRect(20, 14, 621, 479));
    EXPECT_EQ(find<QPushButton>("btnCancel").geometry(), QRect(560, 505, 80, 20));
    EXPECT_EQ(find<QGroupBox>("GroupBoxGateways").mapTo(&window, QPoint(0, 0)), QPoint(30, 48));
}

TEST_F(Preferences, RapidTabChangesEndOnOneOfTheTwoSizes)
{
    winPreferences& window = open();
    const QPoint corner = window.geometry().topLeft();
    AKCore::Kit& kit = AKCore::Kit::of(m_app);
    // Each list of tabs is walked without waiting for the move in progress, so a new move may
    // start from a size between the two. The end must still be exactly one of them, set by the
    // last tab.
    const struct
    {
        const char* name;
        std::vector<int> tabs;
        QSize size;
    } cases[] = {
        {"grow, shrink, grow", {2, 0, 2}, winPreferences::layoutSize},
        {"grow, shrink", {2, 1}, winPreferences::smallSize},
        {"between two small tabs", {2, 3, 4, 0}, winPreferences::smallSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int tab : c.tabs) {
            setTab(tab);
            // A frame or two of the running move before the next change.
            m_test.clock.advanceMicroseconds(40000);
            // Time stands still unless the test clock is moved; the tick then lets the running
            // animations take their step, here after 40 ms.
            kit.tick();
        }
        finishAnimations();
        EXPECT_EQ(window.geometry(), QRect(corner, c.size));
        // Back to the small window, so that the next case starts like the first.
        setTab(0);
        finishAnimations();
    }
}

TEST_F(Preferences, EveryOpeningStartsSmallOnTheGeneralTab)
{
    open();
    setTab(winPreferences::gatewaysTab);
    finishAnimations();
    // Closed while large and on another tab; neither may carry over to the next opening.
    clickCancel();
    EXPECT_TRUE(closed());
    winPreferences& again = open();
    EXPECT_EQ(find<QTabWidget>("TabPanel1").currentIndex(), 0);
    EXPECT_FALSE(again.StretchWindow());
    EXPECT_EQ(again.size(), winPreferences::smallSize);
}

TEST_F(Preferences, AMoveOfAClosedWindowEndsWithoutTouchingIt)
{
    open();
    setTab(winPreferences::gatewaysTab);
    // Cancel comes before the animation has moved on, and closed() then makes sure that the window
    // is deleted.
    clickCancel();
    EXPECT_TRUE(closed());
    // There is nothing left to compare: the test passes if the rest of the move runs out without
    // reaching for the deleted window.
    finishAnimations();
}

TEST_F(Preferences, TheHelpButtonClosesWithoutStoringAndShowsTheAssistant)
{
    open();
    typeInto("txtAppKey", QStringLiteral("vergessen"));
    // Help leaves like Cancel, so the typed key is lost, and the assistant takes the place of the
    // preferences.
    QTest::mouseClick(&find<QPushButton>("btnHelp"), Qt::LeftButton);
    EXPECT_TRUE(closed());
    EXPECT_EQ(m_app.settings().appKey(), QString());
    ASSERT_NE(winAssisistent::existing(), nullptr);
    EXPECT_TRUE(winAssisistent::existing()->isVisible());
    EXPECT_EQ(winAssisistent::existing()->windowModality(), Qt::NonModal);
}

TEST_F(Preferences, TheNotificationBoxFollowsTheDesktopsNotificationService)
{
    // The service is looked up when the window opens. If it runs, the box is enabled and
    // GrowlAvailable becomes true. If it does not, the box is disabled; the notice appears and the
    // tick is cleared only when GrowlAvailable was false as well. A true GrowlAvailable is not
    // taken back, as the last case shows.
    const struct
    {
        const char* name;
        bool serviceRuns;
        bool availableBefore;
        const char* use_growl;
        bool enabled;
        bool checked;
        bool notice;
        bool availableAfter;
    } cases[] = {
        {"service runs", true, false, "True", true, true, false, true},
        {"service runs, notifications off", true, false, "", true, false, false, true},
        {"no service at all", false, false, "True", false, false, true, false},
        {"service gone since the start", false, true, "true", false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_test.notifier.setAvailable(c.serviceRuns);
        // Set before open(), which reads this value and may change it.
        m_app.GrowlAvailable = c.availableBefore;
        storeSettings({{QStringLiteral("use_growl"), QString::fromUtf8(c.use_growl)}});
        open();
        EXPECT_EQ(box("chkGrowl").isEnabled(), c.enabled);
        EXPECT_EQ(box("chkGrowl").isChecked(), c.checked);
        EXPECT_EQ(!find<QLabel>("lblGrowlInfo").isHidden(), c.notice);
        EXPECT_EQ(m_app.GrowlAvailable, c.availableAfter);
        clickOK();
        EXPECT_TRUE(closed());
        // OK stores the tick as shown, even from a disabled box. In the case without any service
        // the stored "True" therefore becomes "False".
        EXPECT_EQ(storedRows().front().value(QStringLiteral("use_growl")).toString(),
                  QLatin1String(c.checked ? "True" : "False"));
    }
}

TEST_F(Preferences, TheNoticeLinksToTheNotificationSystemsPage)
{
    m_test.notifier.setAvailable(false);
    open();
    // isVisible() is true only if the whole chain of parents is shown, so the tab with the notice
    // has to be in front.
    setTab(1);
    QLabel& link = find<QLabel>("Label1");
    EXPECT_TRUE(link.isVisible());
    EXPECT_EQ(link.text(), QStringLiteral("https://wiki.archlinux.org/title/Desktop_notifications"));
    EXPECT_EQ(link.palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // As a child of the notice, the link appears and disappears together with it.
    EXPECT_EQ(link.parentWidget(), &find<QLabel>("lblGrowlInfo"));
    QTest::mouseClick(&link, Qt::LeftButton);
    // The address opened comes from the build settings and not from the text of the label. It is
    // recorded by the test platform, and the preferences stay open.
    EXPECT_EQ(m_test.urlOpener.opened(),
              QList<QUrl>{QUrl(QString::fromUtf8(BuildSettings::NotificationSystemInfoUrl))});
    EXPECT_FALSE(closed());
}

} // namespace
