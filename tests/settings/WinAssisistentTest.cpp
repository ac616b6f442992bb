/*
 * Tests the four-page assistant that takes an appKEY and a sender. Next and Back walk the pages;
 * on the last one Next turns into Finish, which rewrites the settings row, while other ways of
 * closing store nothing. Either way a close sends one round of requests, eight prices and then the
 * credit. Most tests work on the fixture's m_app, but the start-up tests build an App of their own
 * and answer the modal assistant from a timer, because Event_Open() does not return while it is
 * open.
 */
#include "settings/winAssisistent.h"
#include "controls/MenuBar1.h"
#include "core/PasswordHash.h"
#include "mainwindow/winMain.h"
#include "settings/LimitedField.h"
#include "settings/winPreferencesPassword.h"

#include "settings/PreferencesFixture.h"
#include "testkit/FakeGateway.h"
#include "testkit/GatewayFixture.h"
#include "testkit/TestPlatform.h"
#include "testkit/Windows.h"

#include "BuildSettings.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>

namespace {

// The assistant on a database whose first row the application has read, as at a first start, against the
// fake gateway that takes the requests of every close.
class Assistant : public WithFakeGateway, public PreferencesFixture
{
public:
    // m_gateway must exist before its address can be passed on, which the order of the base
    // classes ensures.
    Assistant() : PreferencesFixture(m_gateway.baseUrl()) {}

    void SetUp() override
    {
        ASSERT_TRUE(m_gateway.isListening());
        PreferencesFixture::SetUp();
    }

    // Gives the open assistant if there is one and a new one otherwise. The reference must not be
    // used once assistantClosed() has returned true, because the window is deleted by then; ask
    // existing() instead.
    winAssisistent& show()
    {
        winAssisistent& window = winAssisistent::instance(m_app);
        window.Show();
        return window;
    }

    // Looks a control up in the open assistant by its object name. The caller picks the type it
    // needs: "txtSender" is fetched as a QLineEdit for its text and as a LimitedField for its
    // mask.
    template <typename T> [[nodiscard]] T& part(const char* name) { return openControl<winAssisistent, T>(name); }

    // Pages count from 0: the welcome, the appKEY, the sender, and the last page, where btnNext
    // reads "Finish".
    [[nodiscard]] int page() { return part<QStackedWidget>("PagePanel1").currentIndex(); }
    [[nodiscard]] QString nextCaption() { return part<QPushButton>("btnNext").text(); }
    void click(const char* button) { QTest::mouseClick(&part<QPushButton>(button), Qt::LeftButton); }

    [[nodiscard]] static bool assistantClosed()
    {
        // Runs pending deferred deletes first; a closed window that is still waiting for its
        // deletion would otherwise count as open.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return winAssisistent::existing() == nullptr;
    }

    // The requests of a close: every route's price, then the credit.
    void expectPricesThenCredit(int before)
    {
        // The argument is the request count taken just before the close. With 9 earlier requests,
        // indexes 9 to 16 must be prices and 17 the credit.
        ASSERT_TRUE(m_gateway.waitForRequests(before + 9));
        const QList<FakeGatewayRequest> requests = m_gateway.requests();
        // QList::value() gives a default request for an index past the end, so a short list fails
        // a comparison instead of reading out of bounds.
        for (int i = before; i < before + 8; ++i)
            EXPECT_EQ(requests.value(i).kind, GatewayRequestKind::QueryPrice) << i;
        EXPECT_EQ(requests.value(before + 8).kind, GatewayRequestKind::QueryCredit);
    }
};

TEST_F(Assistant, OpensOnTheWelcomePageWithEmptyFieldsWhateverIsStored)
{
    // Each stored value differs from what the page must show: if the assistant loaded them, the
    // fields would be filled and radioText would be ticked.
    storeSettings({{QStringLiteral("appkey"), QStringLiteral("gespeich")},
                   {QStringLiteral("sender"), QStringLiteral("Kvelta")},
                   {QStringLiteral("send_number"), QStringLiteral("false")}});
    winAssisistent& window = show();

    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kvelta"));
    EXPECT_EQ(window.size(), QSize(600, 440));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(window.windowModality(), Qt::NonModal);

    EXPECT_EQ(page(), 0);
    EXPECT_EQ(nextCaption(), QStringLiteral("Next"));
    EXPECT_EQ(part<QPushButton>("btnBack").text(), QStringLiteral("Back"));
    EXPECT_EQ(part<QPushButton>("btnClose").text(), QStringLiteral("Close"));
    // Back stays enabled on the first page although it leads nowhere from there; the walk through
    // the pages below relies on that.
    EXPECT_TRUE(part<QPushButton>("btnBack").isEnabled());
    EXPECT_EQ(part<QLineEdit>("txtAppkey").text(), QString());
    EXPECT_EQ(part<QLineEdit>("txtSender").text(), QString());
    EXPECT_TRUE(part<QRadioButton>("radioNumbers").isChecked());
    EXPECT_FALSE(part<QRadioButton>("radioText").isChecked());
    EXPECT_EQ(part<LimitedField>("txtSender").mask(), QStringLiteral("################"));
    EXPECT_EQ(part<LimitedField>("txtAppkey").limitText(), 8);
    EXPECT_FALSE(part<QLabel>("Canvas1").pixmap().isNull());
    EXPECT_EQ(part<QLabel>("Canvas1").focusPolicy(), Qt::NoFocus);
}

TEST_F(Assistant, ShowsTheTextsWithTheServicesName)
{
    show();
    const struct
    {
        const char* name;
        QString text;
    } labels[] = {
        {"lblWelcome", QStringLiteral("Welcome")},
        {"lblStep1of2", QStringLiteral("Schritt 1/2")},
        {"lblAppKey1", QStringLiteral("Generierung Ihres persönlichen appKEYs")},
        {"lblAppKey2",
         QStringLiteral("Zum Betreiben dieser Software benötigen Sie einen sogenannten appKEY von kvelta.net. Bitte "
                        "melden Sie sich auf kvelta.net an und klicken anschließend auf den Menüpunkt „appKEY“.")},
        {"lblAppKey3", QStringLiteral("Klicken Sie anschließend auf „appKEY generieren“. Den erstellten appKEY "
                                      "tragen Sie bitte hier ein.")},
        {"lblStep2of2", QStringLiteral("Schritt 2/2")},
        {"lblSender1", QStringLiteral("Absender eintragen")},
        {"lblTip1", QStringLiteral("...noch zwei Tipps")},
        {"lblTip2", QStringLiteral("Der korrekte Empfänger")},
        {"lblTip4", QStringLiteral("Postausgang")},
        {"lblTip5", QStringLiteral("Versendete SMS können Sie im Übrigen ganze einfach und bequem im Kundencenter auf "
                                   "kvelta.net im Menü Postausgang nachlesen.")},
    };
    for (const auto& l : labels)
        EXPECT_EQ(part<QLabel>(l.name).text(), l.text) << l.name;
    // This long text is checked by its length alone, in UTF-16 units, so changing its wording
    // means counting again.
    EXPECT_EQ(part<QLabel>("lblSender2").text().size(), 547);
    // Four line breaks make five lines; the two in the tool tip below make three.
    EXPECT_EQ(part<QLabel>("lblTip3").text().count(QLatin1Char('\n')), 4);
    EXPECT_EQ(part<QPushButton>("btnOpenKvelta").text(), QStringLiteral("Open www.kvelta.net"));
    EXPECT_EQ(part<QLabel>("lblWelcome").font().pointSize(), 25);
    EXPECT_TRUE(part<QLabel>("lblAppKey1").font().bold());
    EXPECT_EQ(part<QLineEdit>("txtSender").toolTip().count(QLatin1Char('\n')), 2);
    EXPECT_EQ(part<QLineEdit>("txtSender").parentWidget(), &part<QGroupBox>("GroupBox1"));
}

TEST_F(Assistant, NextAndBackWalkThePagesAndTheLastPageFinishes)
{
    show();
    // The walk tries Back on page 0 twice, at the start and at the end, and the page must stay. It
    // reaches page 3 twice and leaves it by Back, which must turn the caption from "Finish" to
    // "Next" again. Next is not clicked on page 3, since that would finish and close the window.
    const struct
    {
        const char* button;
        int page;
        const char* caption;
    } steps[] = {
        {"btnBack", 0, "Next"}, {"btnNext", 1, "Next"},   {"btnNext", 2, "Next"}, {"btnNext", 3, "Finish"},
        {"btnBack", 2, "Next"}, {"btnNext", 3, "Finish"}, {"btnBack", 2, "Next"}, {"btnBack", 1, "Next"},
        {"btnBack", 0, "Next"}, {"btnBack", 0, "Next"},
    };
    for (const auto& s : steps) {
        click(s.button);
        EXPECT_EQ(page(), s.page) << s.button;
        EXPECT_EQ(nextCaption(), QLatin1String(s.caption)) << s.button << " to " << s.page;
    }
    EXPECT_FALSE(assistantClosed());
}

TEST_F(Assistant, TheFieldsTakeAKeyOfEightAndASenderByItsMask)
{
    show();
    click("btnNext");
    // Ten letters are typed and the limit of 8 drops "i" and "j".
    QTest::keyClicks(&part<QLineEdit>("txtAppkey"), QStringLiteral("abcdefghij"));
    EXPECT_EQ(part<QLineEdit>("txtAppkey").text(), QStringLiteral("abcdefgh"));
    click("btnNext");
    // The mask keeps digits and skips the plus sign, blanks and brackets. Of the 18 digits typed,
    // the 16 places take the first 16, so the final "23" is lost.
    QTest::keyClicks(&part<QLineEdit>("txtSender"), QStringLiteral("+49 (170) 1234567890123"));
    EXPECT_EQ(part<QLineEdit>("txtSender").text(), QStringLiteral("4917012345678901"));

    part<QRadioButton>("radioText").click();
    EXPECT_EQ(part<LimitedField>("txtSender").mask(), QStringLiteral("AAAAAAaaaaa"));
    // A new mask does not touch text that is already there: all 16 digits stay although the text
    // mask has 11 places. It applies to what is typed next.
    EXPECT_EQ(part<QLineEdit>("txtSender").text(), QStringLiteral("4917012345678901"));
    part<QRadioButton>("radioNumbers").click();
    EXPECT_EQ(part<LimitedField>("txtSender").mask(), QStringLiteral("################"));
    part<QRadioButton>("radioText").click();
    // The old digits would fill the places of the mask, so the field is emptied before letters are
    // tried.
    part<QLineEdit>("txtSender").clear();
    QTest::keyClicks(&part<QLineEdit>("txtSender"), QStringLiteral("Kvelta GmbH & Co"));
    // Blanks and "&" are skipped, "KveltaGmbH" takes ten places and "C" the eleventh, which leaves
    // none for "o". Letters keep their case under both mask letters.
    EXPECT_EQ(part<QLineEdit>("txtSender").text(), QStringLiteral("KveltaGmbHC"));
}

TEST_F(Assistant, FinishStoresTheKeyAndTheSenderAndKeepsEveryOtherSetting)
{
    // The kind of sender has two forms: a bool in the running settings, and the text "True" or
    // "False" with a capital letter in the row.
    const struct
    {
        const char* name;
        const char* radio;
        const char* sender;
        bool appValue;
        QString rowValue;
    } cases[] = {
        {"a number", "radioNumbers", "00491701234567", true, QStringLiteral("True")},
        {"a text", "radioText", "Kvelta", false, QStringLiteral("False")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Differently written values, "true" beside "True" and an empty text, show that columns
        // the assistant does not offer are copied as they stand and not put into one form.
        storeSettings({{QStringLiteral("admin_password"), PasswordHash::make(QStringLiteral("chef"))},
                       {QStringLiteral("use_gateway10"), QStringLiteral("true")},
                       {QStringLiteral("disable_text"), QStringLiteral("True")},
                       {QStringLiteral("use_growl"), QString()}});
        // Finish clears show_assistant in the row, but the running settings keep the value they
        // read earlier, so it is noted here for the comparison afterwards.
        const bool showAssistant = m_app.settings().showAssistant();
        const std::vector<QMap<QString, QVariant>> before = storedRows();
        ASSERT_EQ(before.size(), 1u);
        show();
        click("btnNext");
        QTest::keyClicks(&part<QLineEdit>("txtAppkey"), QStringLiteral("KEY12345"));
        click("btnNext");
        // The radio button comes before the typing because it sets the mask: under the digit mask
        // the letters of "Kvelta" would be refused.
        part<QRadioButton>(c.radio).click();
        QTest::keyClicks(&part<QLineEdit>("txtSender"), QString::fromUtf8(c.sender));
        click("btnNext");
        // Counted on the last page, directly before the click that finishes, so that this number
        // is also the index of the first request made by the close.
        const int requests = m_gateway.requestCount();
        click("btnNext");
        EXPECT_TRUE(assistantClosed());
        expectPricesThenCredit(requests);

        EXPECT_EQ(m_app.settings().appKey(), QStringLiteral("KEY12345"));
        EXPECT_EQ(m_app.settings().sender(), QString::fromUtf8(c.sender));
        EXPECT_EQ(m_app.settings().senderIsNumber(), c.appValue);
        EXPECT_EQ(m_app.settings().showAssistant(), showAssistant);
        const std::vector<QMap<QString, QVariant>> rows = storedRows();
        ASSERT_EQ(rows.size(), 1u);
        // Every other column is written back as it was read, a NULL one as the empty text.
        QMap<QString, QVariant> expected = before.front();
        // An invalid QVariant stands for a NULL column. The loop changes the copy in place, and
        // the four columns that Finish sets itself are filled in afterwards.
        for (QVariant& value : expected) {
            if (!value.isValid())
                value = QString();
        }
        expected[QStringLiteral("appkey")] = QStringLiteral("KEY12345");
        expected[QStringLiteral("sender")] = QString::fromUtf8(c.sender);
        expected[QStringLiteral("send_number")] = c.rowValue;
        // The row is written with NULL here, which is what stops the assistant from appearing at
        // the next start.
        expected[QStringLiteral("show_assistant")] = QVariant();
        EXPECT_EQ(rows.front(), expected);
        // A request made after Finish carries the new key.
        EXPECT_EQ(m_gateway.requests().value(requests).value("appkey"), QByteArray("KEY12345"));
    }
}

// Empty fields are not a reason to keep the old values: the stored "alt" is replaced by an empty
// text, and the sender counts as a number because radioNumbers is ticked from the start.
TEST_F(Assistant, FinishWithEmptyFieldsStoresEmptyTexts)
{
    storeSettings({{QStringLiteral("appkey"), QStringLiteral("alt")}});
    show();
    // Three clicks lead to page 3 and the fourth finishes.
    for (int i = 0; i < 4; ++i)
        click("btnNext");
    EXPECT_TRUE(assistantClosed());
    EXPECT_EQ(m_app.settings().appKey(), QString());
    EXPECT_EQ(m_app.settings().sender(), QString());
    EXPECT_TRUE(m_app.settings().senderIsNumber());
    // QVariant(QString()) is an empty text, in contrast to the QVariant() that these tests use for
    // NULL.
    EXPECT_EQ(storedRows().front().value(QStringLiteral("appkey")), QVariant(QString()));
    EXPECT_EQ(storedRows().front().value(QStringLiteral("sender")), QVariant(QString()));
}

TEST_F(Assistant, EveryCloseWithoutFinishStoresNothingButAsksForPricesThenCredit)
{
    const std::vector<QMap<QString, QVariant>> before = storedRows();
    const struct
    {
        const char* name;
        // Each way of closing takes the fixture as its argument, so the three run through the same
        // steps. Escape goes to a text field and has to find its way from there to the window.
        std::function<void(Assistant&)> close;
    } closings[] = {
        {"Close", [](Assistant& t) { t.click("btnClose"); }},
        {"Escape", [](Assistant& t) { QTest::keyClick(&t.part<QLineEdit>("txtAppkey"), Qt::Key_Escape); }},
        {"the frame", [](Assistant&) { winAssisistent::existing()->close(); }},
    };
    for (const auto& c : closings) {
        SCOPED_TRACE(c.name);
        show();
        click("btnNext");
        // Unstored input has to be present, or the check that nothing was stored would prove
        // nothing.
        QTest::keyClicks(&part<QLineEdit>("txtAppkey"), QStringLiteral("NEU"));
        const int requests = m_gateway.requestCount();
        c.close(*this);
        EXPECT_TRUE(assistantClosed());
        expectPricesThenCredit(requests);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_gateway.requestCount() >= requests + 9; }, 5000));
        // One close makes one round: nine requests, with no further one arrived by now.
        EXPECT_EQ(m_gateway.requestCount(), requests + 9);
        EXPECT_EQ(m_app.settings().appKey(), QString());
        EXPECT_EQ(storedRows(), before);
    }
}

TEST_F(Assistant, TheKeyboardAloneFillsInThePages)
{
    winAssisistent& window = show();
    click("btnNext");
    // Turning to a page puts the focus into its text field, so typing can start without the mouse.
    // focusWidget() gives the focus within this window, whether or not the window is active.
    EXPECT_EQ(window.focusWidget(), &part<QLineEdit>("txtAppkey"));
    click("btnNext");
    EXPECT_EQ(window.focusWidget(), &part<QLineEdit>("txtSender"));
}

TEST_F(Assistant, ReturnPressesNextOnEveryPage)
{
    show();
    // The key goes to txtAppkey on the welcome and sender pages too, so Return has to work for the
    // window as a whole and not through the field of the page shown.
    for (int expected = 1; expected <= 3; ++expected) {
        QTest::keyClick(&part<QLineEdit>("txtAppkey"), Qt::Key_Return);
        EXPECT_EQ(page(), expected);
    }
    // The fourth Return is sent on page 3, where Next means Finish.
    QTest::keyClick(&part<QLineEdit>("txtSender"), Qt::Key_Return);
    EXPECT_TRUE(assistantClosed());
    EXPECT_EQ(storedRows().size(), 1u);
}

TEST_F(Assistant, TheButtonOpensTheServicesWebSite)
{
    show();
    click("btnNext");
    click("btnOpenKvelta");
    // The test platform's opener records the address, so no browser starts. The assistant itself
    // stays where it was.
    EXPECT_EQ(m_test.urlOpener.opened(), QList<QUrl>{m_gateway.baseUrl()});
    EXPECT_EQ(page(), 1);
    EXPECT_FALSE(assistantClosed());
}

TEST_F(Assistant, ShownAgainWhileOpenItKeepsItsPageAndFields)
{
    winAssisistent& window = show();
    click("btnNext");
    QTest::keyClicks(&part<QLineEdit>("txtAppkey"), QStringLiteral("halb"));
    auto* bar = qobject_cast<MenuBar1*>(winMain::instance(m_app).menuBar());
    ASSERT_NE(bar, nullptr);
    // No administrator password is stored here, so the menu entry leads straight to the assistant.
    // It has to bring back the open window instead of making a new one that starts at page 0.
    bar->entry(QStringLiteral("HilfeAsisstent"))->trigger();
    EXPECT_EQ(winAssisistent::existing(), &window);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(part<QLineEdit>("txtAppkey").text(), QStringLiteral("halb"));
}

TEST_F(Assistant, FromTheHelpMenuItAsksForTheAdministratorPasswordFirst)
{
    storeSettings({{QStringLiteral("admin_password"), PasswordHash::make(QStringLiteral("chef"))}});
    auto* bar = qobject_cast<MenuBar1*>(winMain::instance(m_app).menuBar());
    ASSERT_NE(bar, nullptr);
    // With a password stored, the same entry opens the prompt, and the assistant comes only after
    // the right answer.
    bar->entry(QStringLiteral("HilfeAsisstent"))->trigger();
    EXPECT_EQ(winAssisistent::existing(), nullptr);
    winPreferencesPassword* prompt = winPreferencesPassword::existing();
    ASSERT_NE(prompt, nullptr);
    QTest::keyClicks(prompt->findChild<QLineEdit*>(QStringLiteral("txtPassword")), QStringLiteral("CHEF"));
    QTest::mouseClick(prompt->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    ASSERT_NE(winAssisistent::existing(), nullptr);
    EXPECT_TRUE(winAssisistent::existing()->isVisible());
    // Called from the menu, the assistant leaves the other windows usable; at the start of the
    // program it is modal.
    EXPECT_EQ(winAssisistent::existing()->windowModality(), Qt::NonModal);
}

TEST_F(Assistant, AFailedWriteKeepsTheStoredRowAndTheAssistant)
{
    // The trigger makes SQLite refuse each new settings row with error 19, a constraint failure,
    // and the given text. ABORT undoes just the failing statement, so finding the old row
    // afterwards also covers whatever ran before the insert.
    ASSERT_TRUE(m_app.DBprefs().execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'voll'); END")));
    const std::vector<QMap<QString, QVariant>> before = storedRows();
    show();
    click("btnNext");
    QTest::keyClicks(&part<QLineEdit>("txtAppkey"), QStringLiteral("KEY"));
    // Pages 2 and 3, then the Finish that fails. The window stays on page 3 and can be tried
    // again.
    for (int i = 0; i < 3; ++i)
        click("btnNext");
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{QStringLiteral("Database Error: 19\n\nvoll")});
    EXPECT_FALSE(assistantClosed());
    EXPECT_EQ(page(), 3);
    EXPECT_EQ(storedRows(), before);
    // The running settings have not taken the key either: they must not get ahead of the database.
    EXPECT_EQ(m_app.settings().appKey(), QString());
}

// The start-up shows the assistant while the stored row asks for it: until Finish (or the preferences'
// OK) first writes the row anew.
class AssistantAtStart : public AppFixture
{
protected:
    // Starts the program on the folders of m_test; the assistant, when shown, is answered by finishing
    // or closing it.
    bool startAndAnswer(TestPlatform& platform, bool finishIt)
    {
        App app(platform.platform, QUrl(QStringLiteral("http://127.0.0.1:9")));
        // Declared after app, so it is destroyed before it.
        WindowDirectory windows(app);
        bool shown = false;
        bool modal = false;
        // Has to be queued before Event_Open(), which blocks in the modal assistant; the callback
        // then runs inside that window's event loop. With no assistant there, it leaves shown at
        // false, which is the result the last start expects.
        QTimer::singleShot(0, &app, [&] {
            winAssisistent* assistant = winAssisistent::existing();
            if (assistant == nullptr)
                return;
            shown = true;
            modal = assistant->isModal();
            if (finishIt) {
                for (int i = 0; i < 4; ++i)
                    assistant->findChild<QPushButton*>(QStringLiteral("btnNext"))->click();
            } else {
                assistant->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
            }
        });
        app.Event_Open();
        // Being modal matters only if the assistant came up, so a start without it passes.
        EXPECT_TRUE(!shown || modal);
        closeAllWindows();
        return shown;
    }
};

TEST_F(AssistantAtStart, ShowsUntilFinishedThenNoMore)
{
    // Closed without Finish, so the row still asks for the assistant.
    EXPECT_TRUE(startAndAnswer(m_test, false));
    TestPlatform second;
    // QFile::copy() does not create folders, so the target folder has to be made first.
    ASSERT_TRUE(QDir().mkpath(second.folders.preferences()));
    // The second platform takes over the database as the first run left it. Its first start must
    // therefore show the assistant again, and the start after Finish must not.
    ASSERT_TRUE(QFile::copy(m_app.databaseFile(),
                            QDir(second.folders.preferences()).filePath(QStringLiteral("net.kvelta.pref"))));
    EXPECT_TRUE(startAndAnswer(second, true));
    EXPECT_FALSE(startAndAnswer(second, false));
}

// A first start against the fake gateway: the assistant's close asks for prices and credit, and the start asks
// once more when it goes on.
class AssistantAtFirstStart : public WithFakeGateway, public AppFixture
{
protected:
    AssistantAtFirstStart() : AppFixture(m_gateway.baseUrl()) {}
};

TEST_F(AssistantAtFirstStart, FinishAsksForPricesAndCreditThenTheStartAsksAgain)
{
    ASSERT_TRUE(m_gateway.isListening());
    App app(m_test.platform, m_gateway.baseUrl());
    WindowDirectory windows(app);
    // Clicks to page 1, types the key there and needs three more clicks to finish. The callback
    // runs while Event_Open() waits for the assistant.
    QTimer::singleShot(0, &app, [] {
        winAssisistent* assistant = winAssisistent::existing();
        ASSERT_NE(assistant, nullptr);
        assistant->findChild<QPushButton*>(QStringLiteral("btnNext"))->click();
        QTest::keyClicks(assistant->findChild<QLineEdit*>(QStringLiteral("txtAppkey")), QStringLiteral("NEU"));
        for (int i = 0; i < 3; ++i)
            assistant->findChild<QPushButton*>(QStringLiteral("btnNext"))->click();
    });
    app.Event_Open();

    // Keeps price and credit requests alone, so any other kind of request during the start does
    // not disturb the count.
    const auto asked = [this] {
        QList<FakeGatewayRequest> kept;
        for (const FakeGatewayRequest& request : m_gateway.requests()) {
            if (request.kind == GatewayRequestKind::QueryPrice || request.kind == GatewayRequestKind::QueryCredit)
                kept.append(request);
        }
        return kept;
    };
    // Two rounds of eight prices and one credit make 18: one from the assistant's close and one
    // from the start going on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked().size() >= 18; }, 10000)) << asked().size();
    const QList<FakeGatewayRequest> requests = asked();
    int prices = 0;
    for (const FakeGatewayRequest& request : requests) {
        prices += request.kind == GatewayRequestKind::QueryPrice ? 1 : 0;
        // The first round already has to carry the key just typed, so Finish must take over the
        // settings before it asks.
        EXPECT_EQ(request.value("appkey"), QByteArray("NEU"));
    }
    EXPECT_EQ(prices, 16);
    EXPECT_EQ(requests.size(), 18);
    closeAllWindows();
}

TEST_F(Assistant, TabAndShiftTabWalkTheSenderPageInOrder)
{
    winAssisistent& window = show();
    window.activateWindow();
    // Focus follows the active window, so the clicks and Tab keys below wait until this one is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    click("btnNext");
    click("btnNext");
    // The expected Tab order; the first entry is where the walk begins. Qt normally leaves Tab
    // focus to just the checked button of an exclusive group, so having both radio buttons in the
    // list is a condition of its own.
    QWidget* const order[] = {&part<QRadioButton>("radioNumbers"), &part<QRadioButton>("radioText"),
                              &part<QLineEdit>("txtSender"), &part<QPushButton>("btnNext")};
    // Either button chosen last, by the mouse or the keyboard, leaves both reachable.
    QTest::mouseClick(&part<QRadioButton>("radioText"), Qt::LeftButton);
    QTest::mouseClick(&part<QRadioButton>("radioNumbers"), Qt::LeftButton);
    ASSERT_EQ(window.focusWidget(), order[0]);
    for (size_t i = 1; i < std::size(order); ++i) {
        QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
        // Names are compared instead of pointers, so a failure tells which control had the focus.
        EXPECT_EQ(window.focusWidget()->objectName(), order[i]->objectName());
    }
    // The index is unsigned, so the loop stops at 1 and looks at i - 1: from 3 down to 1 it
    // expects entries 2, 1 and 0.
    for (size_t i = std::size(order) - 1; i > 0; --i) {
        QTest::keyClick(window.focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(window.focusWidget()->objectName(), order[i - 1]->objectName());
    }
}

} // namespace
