/*
 * Drives the preferences window from the main window's tool bar and menu and checks what reaches
 * the database, the gateway and the route menu. The fixture first lets a complete start-up run, so
 * each test begins with an answered gateway and a filled menu. Without an administrator password
 * the preferences open at once; with one, both entries lead to a prompt that must accept the
 * password first. The tests use the windows' existing() functions to tell which of the two is
 * open.
 */
#include "controls/MenuBar1.h"
#include "core/PasswordHash.h"
#include "gateway/GatewayType.h"
#include "mainwindow/ToolbarMain.h"
#include "mainwindow/winMain.h"
#include "settings/GatewayList.h"
#include "settings/GatewayListModel.h"
#include "settings/winPreferencesPassword.h"

#include "settings/PreferencesFixture.h"
#include "testkit/FakeGateway.h"
#include "testkit/GatewayFixture.h"
#include "testkit/MainControls.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

namespace {

// The preferences as the user reaches them: from the main window's toolbar and menu, against the fake
// gateway that answers the refresh after OK.
class PreferencesRoad : public WithFakeGateway, public PreferencesFixture
{
protected:
    // WithFakeGateway comes first in the base list, so m_gateway is already built when its address
    // is handed to PreferencesFixture. Swapping the bases would read it too early.
    PreferencesRoad() : PreferencesFixture(m_gateway.baseUrl()) {}

    // The key is stored before the start-up continues, and the waits keep late start-up answers
    // from mixing with a test's own requests. A fatal failure here makes GoogleTest skip the test
    // body.
    void SetUp() override
    {
        ASSERT_TRUE(m_gateway.isListening());
        PreferencesFixture::SetUp();
        storeSettings({{QStringLiteral("appkey"), QStringLiteral("KEY")}});
        m_app.continueStartup();
        // Nine requests make one round: eight prices and one credit.
        ASSERT_TRUE(m_gateway.waitForRequests(9));
        // The gateway counts a request when it arrives, while the menu changes only after the
        // answers have been handled, so the menu needs a wait of its own.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                return menuRoutes() == QStringList({"1", "2", "3", "4", "20", "21"});
            },
            5000));
    }

public:
    [[nodiscard]] winMain& window() { return winMain::instance(m_app); }

    // The routes the standard composer's menu offers, in its order.
    [[nodiscard]] QStringList menuRoutes()
    {
        QStringList codes;
        QComboBox* menu = MainControls(window()).popupGatewayStandard;
        for (int i = 0; i < menu->count(); ++i) {
            const GatewayType* route = GatewayType::byMenuRow(menu->itemText(i), GatewayType::Menu::Standard);
            // A row that matches no route becomes "?" instead of being dropped, so it still breaks
            // the comparison with the expected codes.
            codes.append(route != nullptr ? route->code : QStringLiteral("?"));
        }
        return codes;
    }

    void clickToolPreferences()
    {
        auto* bar = window().findChild<ToolbarMain*>(QStringLiteral("Toolbar11"));
        ASSERT_NE(bar, nullptr);
        // The button that the tool bar made for the action gets a real mouse click, as from a
        // user; the menu helper triggers its entry directly.
        QTest::mouseClick(bar->widgetForAction(bar->toolPreferences), Qt::LeftButton);
    }

    void chooseMenuPreferences()
    {
        auto* bar = qobject_cast<MenuBar1*>(window().menuBar());
        ASSERT_NE(bar, nullptr);
        bar->entry(QStringLiteral("AblageEinstellungen"))->trigger();
    }

    // Enters a password into the open prompt and presses its OK.
    static void answerPrompt(const QString& password)
    {
        // Needs an open prompt. The ASSERT leaves just this helper, so the calling test goes on
        // after a failure here.
        winPreferencesPassword* prompt = winPreferencesPassword::existing();
        ASSERT_NE(prompt, nullptr);
        auto* field = prompt->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
        field->clear();
        QTest::keyClicks(field, password);
        QTest::mouseClick(prompt->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    }

    [[nodiscard]] static bool promptClosed()
    {
        // A window released with deleteLater() lives on until its deferred delete event is
        // handled. Sending those events now lets existing() give the final answer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return winPreferencesPassword::existing() == nullptr;
    }
};

TEST_F(PreferencesRoad, ANewUsersSettingsAreStoredAndTheMenusOfferOnlyTheChosenRoutes)
{
    clickToolPreferences();
    ASSERT_NE(winPreferences::existing(), nullptr);
    EXPECT_EQ(winPreferencesPassword::existing(), nullptr);

    typeInto("txtAppKey", QStringLiteral("NEWKEY12"));
    typeInto("txtSender", QStringLiteral("00491701234567"));
    // Rows 1 to 3 switch off routes 2, 3 and 4, and the two Smart SMS rows switch off 20 and 21.
    // High Quality row 0 switches on 10, so of "1,2,3,4,20,21" the menu is left with "1,10".
    for (int row : {1, 2, 3})
        toggleRoute("listBoxStandardSMS", row);
    toggleRoute("listBoxSmartSMS", 0);
    toggleRoute("listBoxSmartSMS", 1);
    toggleRoute("listBoxHighQualitySMS", 0);
    find<QCheckBox>("chkAdmin").click();
    typeInto("txtPassAdmin1", QStringLiteral("Chef"));
    typeInto("txtPassAdmin2", QStringLiteral("Chef"));
    find<QCheckBox>("chkUser").click();
    typeInto("txtPassUser1", QStringLiteral("ich"));
    typeInto("txtPassUser2", QStringLiteral("ich"));
    // Forgets the start-up round, so that index 0 below is the first request caused by OK.
    m_gateway.clearRequests();
    QTest::mouseClick(&find<QPushButton>("btnOK"), Qt::LeftButton);
    EXPECT_TRUE(closed());

    // Prices first, then the credit, all with the new key.
    ASSERT_TRUE(m_gateway.waitForRequests(9));
    const QList<FakeGatewayRequest> requests = m_gateway.requests();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(requests.value(i).kind, GatewayRequestKind::QueryPrice) << i;
    EXPECT_EQ(requests.value(8).kind, GatewayRequestKind::QueryCredit);
    for (const FakeGatewayRequest& request : requests)
        EXPECT_EQ(request.value("appkey"), QByteArray("NEWKEY12"));
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
            return menuRoutes() == QStringList({"1", "10"});
        },
        5000))
        << menuRoutes().join(QLatin1Char(',')).toStdString();

    const QMap<QString, QVariant> row = storedRows().front();
    EXPECT_EQ(row.value(QStringLiteral("appkey")).toString(), QStringLiteral("NEWKEY12"));
    EXPECT_EQ(row.value(QStringLiteral("sender")).toString(), QStringLiteral("00491701234567"));
    EXPECT_TRUE(PasswordHash::isHash(row.value(QStringLiteral("admin_password")).toString()));
    // Passwords match without regard to case: "Chef" was typed and "chef" fits, just as "ICH" fits
    // "ich".
    EXPECT_TRUE(PasswordHash::matches(QStringLiteral("chef"), row.value(QStringLiteral("admin_password")).toString()));
    EXPECT_TRUE(PasswordHash::matches(QStringLiteral("ICH"), row.value(QStringLiteral("user_password")).toString()));

    // From now on the toolbar asks for the administrator password first.
    clickToolPreferences();
    EXPECT_EQ(winPreferences::existing(), nullptr);
    ASSERT_NE(winPreferencesPassword::existing(), nullptr);
    EXPECT_TRUE(winPreferencesPassword::existing()->isVisible());
}

TEST_F(PreferencesRoad, WithAnAdministratorPasswordBothEntriesAskForItFirst)
{
    storeSettings({{QStringLiteral("admin_password"), PasswordHash::make(QStringLiteral("chef"))}});
    const struct
    {
        const char* name;
        std::function<void(PreferencesRoad&)> choose;
    } entries[] = {
        {"toolbar", [](PreferencesRoad& t) { t.clickToolPreferences(); }},
        {"menu", [](PreferencesRoad& t) { t.chooseMenuPreferences(); }},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.name);
        // Beeps add up over the passes, so the list is emptied to make the expected count of 1
        // hold for the menu as well.
        m_test.dialogs.clear();
        e.choose(*this);
        EXPECT_EQ(winPreferences::existing(), nullptr);
        answerPrompt(QStringLiteral("falsch"));
        EXPECT_EQ(m_test.dialogs.beeps(), 1);
        ASSERT_NE(winPreferencesPassword::existing(), nullptr);
        // A refused password empties the field but leaves the prompt open for another try.
        EXPECT_EQ(winPreferencesPassword::existing()->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->text(),
                  QString());
        EXPECT_EQ(winPreferences::existing(), nullptr);
        answerPrompt(QStringLiteral("CHEF"));
        EXPECT_TRUE(promptClosed());
        ASSERT_NE(winPreferences::existing(), nullptr);
        EXPECT_TRUE(winPreferences::existing()->isVisible());
        // The second entry has to start without open preferences, or the check that they are still
        // closed would fail.
        QTest::mouseClick(&find<QPushButton>("btnCancel"), Qt::LeftButton);
        EXPECT_TRUE(closed());
    }
}

TEST_F(PreferencesRoad, TheRightPasswordBringsOpenPreferencesForwardWithoutLoadingThemAgain)
{
    clickToolPreferences();
    winPreferences* open = winPreferences::existing();
    ASSERT_NE(open, nullptr);
    // Typed but not stored: loading the settings again would overwrite this text, which makes it
    // the proof that no reload happened.
    typeInto("txtAppKey", QStringLiteral("getippt"));
    // The password is set only after the window has opened, so the menu now asks for it while the
    // preferences are already there.
    storeSettings({{QStringLiteral("admin_password"), PasswordHash::make(QStringLiteral("chef"))}});
    chooseMenuPreferences();
    answerPrompt(QStringLiteral("chef"));
    EXPECT_TRUE(promptClosed());
    EXPECT_EQ(winPreferences::existing(), open);
    EXPECT_EQ(find<QLineEdit>("txtAppKey").text(), QStringLiteral("getippt"));
}

} // namespace
