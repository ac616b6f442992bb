/*
 * Drives the real main window through its whole exchange with a fake gateway: start, single send,
 * mass send and scheduled send. A test queues an answer, fills in the controls and clicks, then
 * compares the recorded requests with what the labels, dialogs, notifications and log table show.
 * After an answered send the program asks for credit and prices again and resets the route menus,
 * so a test that goes on has to wait for that refresh first. GatewayRoad holds the shared waiting
 * helpers and runs under several suite names through aliases; UnreachableGateway starts the
 * program with no service behind its address.
 */
#include "controls/AKCore.h"
#include "controls/MaskedField.h"
#include "controls/RoundRectangle.h"
#include "controls/TextArea.h"
#include "core/App.h"
#include "core/Database.h"
#include "gateway/GatewaySocket.h"
#include "gateway/GatewayType.h"
#include "mainwindow/Composer.h"
#include "mainwindow/winMain.h"

#include "testkit/AppFixture.h"
#include "testkit/FakeGateway.h"
#include "testkit/GatewayFixture.h"
#include "testkit/MainControls.h"
#include "testkit/TestPlatform.h"
#include "testkit/Windows.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// The same text serves the status label and the notification, and the tests wait for it in the
// label as the sign that a send is finished.
const QString success = QStringLiteral("SMS erfolgreich ans Gateway übermittelt");
const QString noDelivery = QStringLiteral("Die SMS konnte nicht an das Gateway übermittelt werden.\r\r");

// The program against the fake gateway, with what the road's tests share on top.
class GatewayRoad : public GatewayFixture
{
protected:
    // Waits until the refresh after a send answer is in: the credit, then the eight prices.
    void expectRefreshAfter(int requestsBefore)
    {
        // Nine is one credit request plus eight prices. An ASSERT that fails here leaves only this
        // helper, and the calling test goes on.
        ASSERT_TRUE(m_gateway.waitForRequests(requestsBefore + 9));
        const QList<FakeGatewayRequest> requests = m_gateway.requests();
        // value() gives a default request when the index is out of range, where at() would abort
        // the whole run.
        EXPECT_EQ(requests.value(requestsBefore).kind, GatewayRequestKind::QueryCredit);
        for (int i = requestsBefore + 1; i < requestsBefore + 9; ++i)
            EXPECT_EQ(requests.value(i).kind, GatewayRequestKind::QueryPrice) << i;
        // A recorded request does not mean that its answer has been shown. Without this wait a
        // late answer could reset the menus after the test has chosen a route.
        ASSERT_TRUE(QTest::qWaitFor([this] { return menusComplete(); }, 5000));
    }

    void selectRoute(QComboBox* menu, const QString& code)
    {
        // The blank keeps code "1" from matching the row "10 - High Quality", and "2" from
        // matching "20". Two-digit codes need no such help.
        const QString prefix = code.size() == 1 ? code + QLatin1Char(' ') : code;
        for (int i = 0; i < menu->count(); ++i) {
            if (menu->itemText(i).startsWith(prefix)) {
                menu->setCurrentIndex(i);
                return;
            }
        }
        // Marks the test as failed but does not stop it, so the menu stays on its old route for
        // the steps that follow.
        ADD_FAILURE() << "no route " << code.toStdString();
    }

    // Runs the resize animations to their end, moving the fake clock along.
    void finishAnimations()
    {
        AKCore::Kit& kit = AKCore::Kit::of(m_app);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Each poll moves the fake clock by 20 ms, and qWaitFor handles events between
                // polls so that the animation can take its next step. The 5000 are real
                // milliseconds and only limit a run that never ends.
                m_test.clock.advanceMicroseconds(20000);
                return !kit.isRunning();
            },
            5000));
    }

    [[nodiscard]] int sentRows()
    {
        const std::optional<RecordSet> rows = m_app.DBprefs().select(QStringLiteral("SELECT id FROM sent"));
        // A failed query gives -1, so it cannot pass for an empty table where a test expects 0
        // rows.
        return rows ? rows->RecordCount() : -1;
    }

    [[nodiscard]] bool waitForMessage(int count = 1)
    {
        // Waits for at least this many messages; the tests then compare the whole list, which also
        // catches one too many.
        return QTest::qWaitFor([&] { return m_test.dialogs.messages().size() >= count; }, 5000);
    }
};

using GatewayStart = GatewayRoad;

// At the start the eight prices come first and the credit last, while the refresh after a send
// asks for the credit first. Comparing whole query lists fixes the order of the keys as well as
// their values.
TEST_F(GatewayStart, AsksEveryPriceInSocketOrderThenTheCreditAndShowsThem)
{
    start();
    winMain& w = window();
    const MainControls ui(w);
    const QList<FakeGatewayRequest> requests = m_gateway.requests();
    ASSERT_EQ(requests.size(), 9);
    // Requests go out with 20 and 21 before 10 and 11, but the menus list their rows by number.
    const char* const order[] = {"1", "2", "3", "4", "20", "21", "10", "11"};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(requests.at(i).kind, GatewayRequestKind::QueryPrice);
        const QList<std::pair<QByteArray, QByteArray>> keys = {
            {"appkey", "KEY"}, {"aid", "2794"}, {"type", order[i]}, {"request", "price"}};
        EXPECT_EQ(requests.at(i).query, keys);
    }
    const QList<std::pair<QByteArray, QByteArray>> credit = {
        {"appkey", "KEY"}, {"aid", "2794"}, {"request", "credits"}};
    EXPECT_EQ(requests.at(8).query, credit);

    QStringList standard;
    for (int i = 0; i < ui.popupGatewayStandard->count(); ++i)
        standard.append(ui.popupGatewayStandard->itemText(i));
    EXPECT_EQ(standard,
              (QStringList{"1 - DE mit Absender - 7.9 ct / SMS", "2 - Int. mit Absender - 7.9 ct / SMS",
                           "3 - DE ohne Absender - 7.9 ct / SMS", "4 - Int. ohne Absender - 7.9 ct / SMS",
                           "10 - High Quality DE mit Absender - 7.9 ct / SMS",
                           "11 - High Quality Int. mit Absender - 7.9 ct / SMS",
                           "20 - SMART DE ohne Absender - 7.9 ct / SMS", "21 - SMART ohne Absender - 7.9 ct / SMS"}));
    // The mass menu has no row for route 21, which leaves seven of the eight, with route 20 in
    // last place.
    ASSERT_EQ(ui.popupGatewayMass->count(), 7);
    EXPECT_EQ(ui.popupGatewayMass->itemText(6), QStringLiteral("20 - SMART DE ohne Absender - 7.9 ct / SMS"));
    EXPECT_EQ(ui.popupGatewayStandard->currentIndex(), 0);
    EXPECT_EQ(ui.popupGatewayMass->currentIndex(), 0);
    // The credit is written with a decimal comma, the prices in the menu rows with a point.
    EXPECT_EQ(ui.lblGuthabenStandard->text(), QStringLiteral("12,35 Euro"));
    EXPECT_EQ(ui.lblGuthabenMass->text(), QStringLiteral("12,35 Euro"));
    EXPECT_EQ(w.standard().Gateway(), QStringLiteral("1"));
    EXPECT_EQ(w.mass().Gateway(), QStringLiteral("1"));
    EXPECT_EQ(w.routes().price(QStringLiteral("1")), std::optional<double>(7.9));
    // Both counters price the route with the same conversion as the menu rows.
    EXPECT_EQ(ui.lblSMSStatusStandard->text(), QStringLiteral("SMS 1/7 - Noch 160 Zeichen - Kosten: 7.9 ct"));
    EXPECT_EQ(ui.lblSMSStatusMass->text(), QStringLiteral("SMS 1/1 - Noch 160 Zeichen - Kosten: 7.9 ct / SMS"));
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
}

// The window comes before the start's requests, the first of which loads the network library: they go out on the
// turn of the event loop after its first frame.
TEST_F(GatewayStart, AsksTheServiceOnlyOnceTheWindowHasDrawnItsFirstFrame)
{
    // Takes a sample at a single moment, the first expose event of the main window, and notes
    // whether a socket is already open then. It returns false throughout, so the events reach
    // their receivers as usual.
    class FirstFrame : public QObject
    {
    public:
        bool seen = false;
        bool asking = false;

        bool eventFilter(QObject* watched, QEvent* event) override
        {
            const winMain* main = winMain::existing();
            // Expose events go to the QWindow behind a widget, so the comparison is with
            // windowHandle(). Events that arrive before the window exists are passed over by the
            // null check.
            if (seen || event->type() != QEvent::Expose || main == nullptr || watched != main->windowHandle())
                return false;
            seen = true;
            for (const GatewaySocket* socket : main->findChildren<GatewaySocket*>())
                asking = asking || socket->isOpen();
            return false;
        }
    } firstFrame;
    // The filter sits on the application and goes in before start(), since the window to be
    // watched does not exist yet.
    qApp->installEventFilter(&firstFrame);
    start();
    qApp->removeEventFilter(&firstFrame);
    EXPECT_TRUE(firstFrame.seen);
    EXPECT_FALSE(firstFrame.asking);
    // Without this, a program that never asks at all would pass the two checks above.
    EXPECT_EQ(m_gateway.requests().size(), 9);
}

TEST_F(GatewayStart, PriceAnswersOfEveryFormAndOnlyEnabledRoutes)
{
    // "false" and an empty value both switch a route off, so six of the eight rows remain in the
    // standard menu.
    storeSettings(
        {{QStringLiteral("use_gateway1"), QStringLiteral("false")}, {QStringLiteral("use_gateway11"), QString()}});
    // A number in parentheses is a count of remaining SMS and not a price. A plain number is in
    // hundredths of a cent, so "800" shows as 8 ct, and an error page reads as 0 ct.
    m_gateway.setPriceAnswer(QStringLiteral("2"), FakeGatewayAnswer::text("(250)"));
    m_gateway.setPriceAnswer(QStringLiteral("3"), FakeGatewayAnswer::html("<html><body>Fehler</body></html>", 500));
    m_gateway.setPriceAnswer(QStringLiteral("10"), FakeGatewayAnswer::text("800"));
    m_gateway.setAnswer(GatewayRequestKind::QueryCredit, FakeGatewayAnswer::text("kein Guthaben"));
    m_app.continueStartup();
    winMain& w = window();
    const MainControls ui(w);
    // Answers arrive one by one, so the wait covers the text of all six rows and the credit label.
    // The count is tested first, because the row indexes hold only once it is six.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return ui.popupGatewayStandard->count() == 6 && !ui.popupGatewayStandard->itemText(5).isEmpty() &&
                   !ui.popupGatewayStandard->itemText(0).isEmpty() && !ui.popupGatewayStandard->itemText(1).isEmpty() &&
                   !ui.popupGatewayStandard->itemText(2).isEmpty() && !ui.popupGatewayStandard->itemText(3).isEmpty() &&
                   !ui.popupGatewayStandard->itemText(4).isEmpty() && !ui.lblGuthabenMass->text().isEmpty();
        },
        5000));
    QStringList standard;
    for (int i = 0; i < ui.popupGatewayStandard->count(); ++i)
        standard.append(ui.popupGatewayStandard->itemText(i));
    EXPECT_EQ(standard,
              (QStringList{"2 - Int. mit Absender - 250 verbleibende SMS", "3 - DE ohne Absender - 0 ct / SMS",
                           "4 - Int. ohne Absender - 7.9 ct / SMS", "10 - High Quality DE mit Absender - 8 ct / SMS",
                           "20 - SMART DE ohne Absender - 7.9 ct / SMS", "21 - SMART ohne Absender - 7.9 ct / SMS"}));
    // One row fewer than the standard menu, again because route 21 is missing.
    EXPECT_EQ(ui.popupGatewayMass->count(), 5);
    // A remaining-SMS answer keeps the last price for the counters.
    EXPECT_FALSE(w.routes().price(QStringLiteral("2")).has_value());
    EXPECT_EQ(w.routes().price(QStringLiteral("3")), std::optional<double>(0.0));
    // With route 1 switched off, the first row left in the menu decides the route.
    EXPECT_EQ(w.standard().Gateway(), QStringLiteral("2"));
    EXPECT_EQ(ui.lblGuthabenStandard->text(), QStringLiteral("0,00 Euro"));
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
}

TEST_F(GatewayStart, OnlyRoute21LeavesTheMassMenuEmptyAndItsRouteAlone)
{
    // Switches off all routes first, so that the test does not depend on which ones are on by
    // default.
    for (const GatewayType& route : GatewayType::inPriceOrder())
        storeSettings({{QStringLiteral("use_gateway") + route.code, QString()}});
    // The setting is read without regard to case: "TRUE" works here and "True" in other tests.
    storeSettings({{QStringLiteral("use_gateway21"), QStringLiteral("TRUE")}});
    m_app.continueStartup();
    winMain& w = window();
    const MainControls ui(w);
    // Switching routes off does not save requests: eight prices and the credit are still asked.
    ASSERT_TRUE(m_gateway.waitForRequests(9));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui.popupGatewayStandard->itemText(0).isEmpty(); }, 5000));
    EXPECT_EQ(ui.popupGatewayStandard->count(), 1);
    EXPECT_EQ(ui.popupGatewayMass->count(), 0);
    EXPECT_EQ(w.standard().Gateway(), QStringLiteral("21"));
    // An empty menu has no row to choose from, so the mass tab stays on route 1 although that
    // route is switched off.
    EXPECT_EQ(w.mass().Gateway(), QStringLiteral("1"));
    EXPECT_EQ(ui.txtAreaMessageStandard->limitText(), 160);
}

using StandardSend = GatewayRoad;

TEST_F(StandardSend, SendsExactlyWhatWasWrittenLogsItAndRefreshes)
{
    // The notification expected below depends on this setting. The test that edits during a send
    // leaves it out and expects none.
    storeSettings({{QStringLiteral("use_growl"), QStringLiteral("True")}});
    start();
    winMain& w = window();
    const MainControls ui(w);
    // Drops the requests of the start, so that the send is request 0 and the refresh begins at 1.
    m_gateway.clearRequests();
    // The part after the comma is the id of the message, which ends up in the status_id column.
    m_gateway.queueAnswer(GatewayRequestKind::SendSingle, FakeGatewayAnswer::text("100,4711"));
    ui.cmbReceiver->setEditText(QStringLiteral("Muster #0049111222333#"));
    ui.txtAreaMessageStandard->setText(QStringLiteral("Grüße_+€"));

    QTest::mouseClick(ui.btnSendStandard, Qt::LeftButton);
    // The button is disabled within the click itself, before an answer can arrive; this is what
    // stops a double send.
    EXPECT_FALSE(ui.btnSendStandard->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.lblStatusStandard->text() == success; }, 5000));

    const FakeGatewayRequest send = m_gateway.requests().value(0);
    EXPECT_EQ(send.kind, GatewayRequestKind::SendSingle);
    // The text goes out in Windows-1252, where the euro sign is the single byte 80. The literal is
    // split after \xDF because the following "e" would otherwise be read as another hex digit.
    // Only the number between the marks is sent, not the name in front of it.
    const QList<std::pair<QByteArray, QByteArray>> keys = {
        {"appkey", "KEY"},
        {"aid", "2794"},
        {"from", "Kvelta"},
        {"to", "0049111222333"},
        {"text", "Gr\xFC\xDF"
                 "e_+\x80"},
        {"type", "1"},
        {"status", "1"},
    };
    EXPECT_EQ(send.query, keys);

    EXPECT_TRUE(ui.btnSendStandard->isEnabled());
    EXPECT_EQ(ui.cmbReceiver->currentText(), QString());
    EXPECT_EQ(ui.txtAreaMessageStandard->plainText(), QString());
    // The next message is written where the last one was.
    EXPECT_EQ(w.focusWidget(), ui.txtAreaMessageStandard);
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
    EXPECT_EQ(m_test.notifier.notifications(),
              (QList<std::pair<QString, QString>>{{QStringLiteral("SMS erfolgreich gesendet"), success}}));

    const std::optional<RecordSet> rows = m_app.DBprefs().select(QStringLiteral("SELECT * FROM sent"));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->RecordCount(), 1);
    EXPECT_EQ(rows->Field(0, QStringLiteral("date")), QStringLiteral("17.12.26"));
    EXPECT_EQ(rows->Field(0, QStringLiteral("time")), QStringLiteral("14:05"));
    EXPECT_EQ(rows->Field(0, QStringLiteral("gateway")), QStringLiteral("1"));
    // The log keeps the receiver box as it was typed, name included, although the box is empty by
    // now and the gateway got the bare number.
    EXPECT_EQ(rows->Field(0, QStringLiteral("receiver")), QStringLiteral("Muster #0049111222333#"));
    EXPECT_EQ(rows->Field(0, QStringLiteral("text")), QStringLiteral("Grüße_+€"));
    EXPECT_EQ(rows->Field(0, QStringLiteral("status_id")), QStringLiteral("4711"));
    EXPECT_EQ(rows->Field(0, QStringLiteral("status")), QString());

    // The argument 1 stands for the send already recorded; with the nine requests of the refresh
    // this makes the ten checked next.
    expectRefreshAfter(1);
    EXPECT_EQ(m_gateway.requests().size(), 10);
}

TEST_F(StandardSend, ASecondClickWhileTheSendIsOpenSendsNothing)
{
    start();
    winMain& w = window();
    const MainControls ui(w);
    m_gateway.clearRequests();
    // The delay of 300 ms keeps the send open while the further clicks are made.
    m_gateway.queueAnswer(GatewayRequestKind::SendSingle, FakeGatewayAnswer::delayed("100,1", 300));
    ui.cmbReceiver->setEditText(QStringLiteral("0049111222333"));
    ui.txtAreaMessageStandard->setText(QStringLiteral("Eins"));

    QTest::mouseClick(ui.btnSendStandard, Qt::LeftButton);
    ASSERT_TRUE(m_gateway.waitForRequests(1));
    // Tries both ways to a second send, a mouse event and a direct click(). Both come to nothing
    // because the button is disabled.
    QTest::mouseClick(ui.btnSendStandard, Qt::LeftButton);
    ui.btnSendStandard->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.lblStatusStandard->text() == success; }, 5000));
    expectRefreshAfter(1);

    // Only sends are counted, since the refresh has added nine requests of other kinds by now.
    int sends = 0;
    for (const FakeGatewayRequest& request : m_gateway.requests())
        sends += request.kind == GatewayRequestKind::SendSingle ? 1 : 0;
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(sentRows(), 1);
}

TEST_F(StandardSend, AnEditDuringTheSendIsKeptAndTheLogHoldsWhatWasSent)
{
    start();
    winMain& w = window();
    const MainControls ui(w);
    m_gateway.queueAnswer(GatewayRequestKind::SendSingle, FakeGatewayAnswer::delayed("100,7", 200));
    ui.cmbReceiver->setEditText(QStringLiteral("0049111222333"));
    ui.txtAreaMessageStandard->setText(QStringLiteral("Zeile 1\nZeile 2"));
    const int before = m_gateway.requestCount();

    QTest::mouseClick(ui.btnSendStandard, Qt::LeftButton);
    // The edit below must come after the request has gone out, otherwise the test would not show
    // that the two are independent.
    ASSERT_TRUE(m_gateway.waitForRequests(before + 1));
    EXPECT_EQ(m_gateway.requests().value(before).value("text"), QByteArray("Zeile 1\rZeile 2"));
    ui.txtAreaMessageStandard->setText(QStringLiteral("Die nächste Nachricht"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.lblStatusStandard->text() == success; }, 5000));

    // The receiver box is emptied as after any successful send, but the message is kept because it
    // no longer is the text that was sent.
    EXPECT_EQ(ui.cmbReceiver->currentText(), QString());
    EXPECT_EQ(ui.txtAreaMessageStandard->plainText(), QStringLiteral("Die nächste Nachricht"));
    const std::optional<RecordSet> rows = m_app.DBprefs().select(QStringLiteral("SELECT text FROM sent"));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->RecordCount(), 1);
    // The row is built from what was captured at the click, carriage return included, and not from
    // the text area as it stands now.
    EXPECT_EQ(rows->Field(0, QStringLiteral("text")), QStringLiteral("Zeile 1\rZeile 2"));
    EXPECT_TRUE(m_test.notifier.notifications().isEmpty());
}

TEST_F(StandardSend, AShortReceiverIsRefusedAndNothingIsSent)
{
    start();
    winMain& w = window();
    const MainControls ui(w);
    // The box holds eight characters but the marks enclose only three, so this also shows that the
    // length of the box does not count.
    ui.cmbReceiver->setEditText(QStringLiteral("Ab #123#"));
    ui.txtAreaMessageStandard->setText(QStringLiteral("Hallo"));
    const int before = m_gateway.requestCount();
    QTest::mouseClick(ui.btnSendStandard, Qt::LeftButton);
    // No wait is needed: the refusal is shown during the click, before a socket is opened.
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{QStringLiteral("Fehler! Bitte Empfänger überprüfen.")});
    EXPECT_FALSE(ui.HTTPSendSMSStandard->isOpen());
    EXPECT_TRUE(ui.btnSendStandard->isEnabled());
    EXPECT_EQ(ui.cmbReceiver->currentText(), QStringLiteral("Ab #123#"));
    EXPECT_EQ(m_gateway.requestCount(), before);
}

TEST_F(StandardSend, AFailedLogRowIsReportedAfterTheSuccess)
{
    start();
    winMain& w = window();
    const MainControls ui(w);
    // The table goes only after the start, so the send itself succeeds and just the log row fails.
    ASSERT_TRUE(m_app.DBprefs().execute(QStringLiteral("DROP TABLE sent")));
    ui.cmbReceiver->setEditText(QStringLiteral("0049111222333"));
    ui.txtAreaMessageStandard->setText(QStringLiteral("Hallo"));
    QTest::mouseClick(ui.btnSendStandard, Qt::LeftButton);
    ASSERT_TRUE(waitForMessage());
    // The message was sent even though it could not be logged, so the success text stays in the
    // label and the database error comes in addition.
    EXPECT_EQ(ui.lblStatusStandard->text(), success);
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{QStringLiteral("Database Error: 1\n\nno such table: sent")});
}

using SendAnswers = GatewayRoad;

// An answer without the success code leads to a message box and leaves the composer, the status
// label and the log as they were. The prices and the credit are asked again all the same.
TEST_F(SendAnswers, EveryOtherAnswerIsShownAndChangesNothing)
{
    struct Case
    {
        FakeGatewayAnswer answer;
        QString shown;
    };
    const QString page =
        QStringLiteral("<html><head><title>500</title></head><body><b>Interner Fehler</b></body></html>");
    // Known codes get their own text, even with a trailing comma as in "120,". Other answers are
    // shown as they came: "999", a whole error page or nothing at all. "100 ,4711" is no success,
    // because the blank makes its code differ from "100".
    const Case cases[] = {
        {FakeGatewayAnswer::text("110"), QStringLiteral("falscher Benutzer-Key oder User gesperrt")},
        {FakeGatewayAnswer::text("120,"), QStringLiteral("Guthaben reicht nicht aus")},
        {FakeGatewayAnswer::text("130"), QStringLiteral("Falsche Datenübergabe (z. B. Absender fehlt)")},
        {FakeGatewayAnswer::text("131"), QStringLiteral("Empfänger nicht korrekt")},
        {FakeGatewayAnswer::text("132"), QStringLiteral("Absender nicht korrekt")},
        {FakeGatewayAnswer::text("133"), QStringLiteral("Nachrichtentext nicht korrekt")},
        {FakeGatewayAnswer::text("140"), QStringLiteral("Der AppKey ist ungültig.")},
        {FakeGatewayAnswer::text("150"),
         QStringLiteral("Es wurde versucht eine internationale Nummer an ein DE Gateway zu senden.\r\rAchten Sie "
                        "darauf, dass bei den Typen 1,3,10,20 ausschließlich Rufnummern im Format 0049XXXXXX "
                        "akzeptiert werden.")},
        {FakeGatewayAnswer::text("170"), QStringLiteral("Datum bei Bulkversand Typ 10,11 fehlt")},
        {FakeGatewayAnswer::text("171"),
         QStringLiteral("Eine SMS mit Terminversand darf nicht in die Vergangenheit terminiert werden - Bitte "
                        "verwenden Sie ein Datum/ Zeit in der Zukunft oder wählen Sie \"sofort senden\"")},
        {FakeGatewayAnswer::text("404"), QStringLiteral("Fehler! Bitte dringend an den Support wenden.")},
        {FakeGatewayAnswer::text("999"), QStringLiteral("999")},
        {FakeGatewayAnswer::text("100 ,4711"), QStringLiteral("100 ,4711")},
        {FakeGatewayAnswer::text(""), QString()},
        {FakeGatewayAnswer::html(page.toUtf8(), 500), page},
    };
    start();
    winMain& w = window();
    const MainControls ui(w);
    ui.cmbReceiver->setEditText(QStringLiteral("0049111222333"));
    ui.txtAreaMessageStandard->setText(QStringLiteral("Hallo"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        // All cases share one window, so the messages of the previous case have to go before the
        // list is compared with a single entry.
        m_test.dialogs.clear();
        m_gateway.queueAnswer(GatewayRequestKind::SendSingle, c.answer);
        const int before = m_gateway.requestCount();
        QTest::mouseClick(ui.btnSendStandard, Qt::LeftButton);
        ASSERT_TRUE(waitForMessage());
        EXPECT_EQ(m_test.dialogs.messages(), QStringList{c.shown});
        // The refresh has to be complete before the next case takes its count, or its late
        // requests would be mistaken for the next send.
        expectRefreshAfter(before + 1);
        EXPECT_EQ(ui.cmbReceiver->currentText(), QStringLiteral("0049111222333"));
        EXPECT_EQ(ui.txtAreaMessageStandard->plainText(), QStringLiteral("Hallo"));
        EXPECT_EQ(ui.lblStatusStandard->text(), QString());
        EXPECT_TRUE(ui.btnSendStandard->isEnabled());
    }
    EXPECT_EQ(sentRows(), 0);
}

using SendFailures = GatewayRoad;

TEST_F(SendFailures, NoAnswerInTimeShowsTheReasonAndFreesTheButton)
{
    start();
    winMain& w = window();
    const MainControls ui(w);
    // The limit also appears in the message, where 200 ms is written as 0.2 seconds.
    ui.HTTPSendSMSStandard->setTimeoutMs(200);
    m_gateway.queueAnswer(GatewayRequestKind::SendSingle, FakeGatewayAnswer::hang());
    ui.cmbReceiver->setEditText(QStringLiteral("0049111222333"));
    ui.txtAreaMessageStandard->setText(QStringLiteral("Hallo"));
    const int before = m_gateway.requestCount();

    QTest::mouseClick(ui.btnSendStandard, Qt::LeftButton);
    EXPECT_FALSE(ui.btnSendStandard->isEnabled());
    ASSERT_TRUE(waitForMessage());
    EXPECT_EQ(m_test.dialogs.messages(),
              QStringList{noDelivery + QStringLiteral("Keine Antwort innerhalb von 0.2 Sekunden.")});
    EXPECT_TRUE(ui.btnSendStandard->isEnabled());
    EXPECT_EQ(ui.txtAreaMessageStandard->plainText(), QStringLiteral("Hallo"));
    EXPECT_EQ(sentRows(), 0);
    // The send was not repeated, and no refresh has followed it: here no answer came that could
    // start one.
    EXPECT_EQ(m_gateway.requestCount(), before + 1);

    // The button works again, and the next answer is the new send's.
    QTest::mouseClick(ui.btnSendStandard, Qt::LeftButton);
    // The queued hang was used up by the first send, so this one gets the usual success answer of
    // the fake.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.lblStatusStandard->text() == success; }, 5000));
    EXPECT_EQ(sentRows(), 1);
}

// The gateway may have taken the SMS before the connection broke, so a silent second try could
// deliver it twice. The count below must rise by exactly one.
TEST_F(SendFailures, ADroppedConnectionIsReportedAndNotSentAgain)
{
    start();
    winMain& w = window();
    const MainControls ui(w);
    m_gateway.queueAnswer(GatewayRequestKind::SendSingle, FakeGatewayAnswer::close());
    ui.cmbReceiver->setEditText(QStringLiteral("0049111222333"));
    ui.txtAreaMessageStandard->setText(QStringLiteral("Hallo"));
    const int before = m_gateway.requestCount();
    QTest::mouseClick(ui.btnSendStandard, Qt::LeftButton);
    ASSERT_TRUE(waitForMessage());
    // The reason after the prefix comes from below the program, so the test asks only that there
    // is one and not how it is worded.
    EXPECT_TRUE(m_test.dialogs.lastMessage().startsWith(noDelivery));
    EXPECT_GT(m_test.dialogs.lastMessage().size(), noDelivery.size());
    EXPECT_EQ(m_gateway.requestCount(), before + 1);
    EXPECT_TRUE(ui.btnSendStandard->isEnabled());
}

// A service that cannot be reached: nothing listens on its port.
class UnreachableGateway : public AppFixture
{
protected:
    // closedPort() runs before the base class is constructed, so it has to be static and may not
    // touch a member.
    UnreachableGateway() : AppFixture(closedPort()) {}

    void SetUp() override { ASSERT_TRUE(m_app.CreateDBprefs()); }

    static QUrl closedPort()
    {
        // Listening without a port number lets the system pick a free one. The probe closes when
        // it goes out of scope, which leaves an address that refuses connections as long as no
        // other program takes the port.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort()));
    }
};

TEST_F(UnreachableGateway, PricesStayEmptyQuietlyAndASendReportsTheRefusal)
{
    storeSettings({{QStringLiteral("use_gateway1"), QStringLiteral("True")}});
    m_app.continueStartup();
    winMain& w = winMain::instance(m_app);
    const MainControls ui(w);
    // The closed credit socket is the sign that the attempt is over; with no service there are no
    // recorded requests to wait for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui.HTTPGetGuthaben->isOpen(); }, 5000));
    // Route 1 is switched on, yet without price answers the menu gets no row. Failures at the
    // start stay silent, while a send the user asked for reports its reason.
    EXPECT_EQ(ui.popupGatewayStandard->count(), 0);
    EXPECT_EQ(ui.lblGuthabenStandard->text(), QString());
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());

    ui.cmbReceiver->setEditText(QStringLiteral("0049111222333"));
    ui.txtAreaMessageStandard->setText(QStringLiteral("Hallo"));
    QTest::mouseClick(ui.btnSendStandard, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_test.dialogs.messages().isEmpty(); }, 5000));
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{noDelivery + QStringLiteral("Connection refused")});
    EXPECT_TRUE(ui.btnSendStandard->isEnabled());
    EXPECT_EQ(ui.txtAreaMessageStandard->plainText(), QStringLiteral("Hallo"));
}

using ScheduledSend = GatewayRoad;

// Follows a scheduled send from the choice of route to the reset afterwards. The window grows from
// 427 to 597, which makes room for the time panel.
TEST_F(ScheduledSend, Route10ShowsThePanelChecksTheTimeAndSendsIt)
{
    start();
    winMain& w = window();
    const MainControls ui(w);
    ASSERT_EQ(w.centralWidget()->height(), 427);

    selectRoute(ui.popupGatewayStandard, QStringLiteral("10"));
    EXPECT_EQ(w.standard().Gateway(), QStringLiteral("10"));
    // The panel is there as soon as the route is chosen; only the height of the window takes the
    // animation's time.
    EXPECT_FALSE(ui.RoundTimeStandard->isHidden());
    finishAnimations();
    EXPECT_EQ(w.centralWidget()->height(), 597);

    // Without this choice the SMS would go out at once and the fields below would not be checked.
    ui.radioSMSScheduleStandard->click();
    ui.cmbReceiver->setEditText(QStringLiteral("0049111222333"));
    ui.txtAreaMessageStandard->setText(QStringLiteral("Später"));
    const int before = m_gateway.requestCount();

    struct Refused
    {
        const char* date;
        const char* time;
        const char* message;
    };
    const Refused refused[] = {
        {"32.05.2030", "12:00",
         "Falsche Eingabe oder Wert des Datums. Bitte das Datum in dieser Form eingeben: TT.MM.JJ"},
        {"15.13.2030", "12:00",
         "Falsche Eingabe oder Wert des Datums. Bitte das Datum in dieser Form eingeben: TT.MM.JJ"},
        {"15.05.2010", "12:00",
         "Falsche Eingabe oder Wert des Datums. Bitte das Datum in dieser Form eingeben: TT.MM.JJ"},
        {"15.05.2030", "24:00",
         "Falsche Eingabe oder Wert der Uhrzeit. Bitte die Uhrzeit in dieser Form eingeben: HH.MM"},
        {"15.05.2030", "12:60",
         "Falsche Eingabe oder Wert der Uhrzeit. Bitte die Uhrzeit in dieser Form eingeben: HH.MM"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(std::string(r.date) + " " + r.time);
        m_test.dialogs.clear();
        ui.txtDateStandard->setText(QString::fromLatin1(r.date));
        ui.txtTimeStandard->setText(QString::fromLatin1(r.time));
        QTest::mouseClick(ui.btnSendStandard, Qt::LeftButton);
        // Comparing straight after the click works because the check runs inside it, and the
        // socket must still be closed afterwards.
        EXPECT_EQ(m_test.dialogs.messages(), QStringList{QString::fromUtf8(r.message)});
        EXPECT_FALSE(ui.HTTPSendSMSStandard->isOpen());
    }
    EXPECT_EQ(m_gateway.requestCount(), before);

    ui.txtDateStandard->setText(QStringLiteral("31.12.2030"));
    ui.txtTimeStandard->setText(QStringLiteral("23:59"));
    QTest::mouseClick(ui.btnSendStandard, Qt::LeftButton);
    ASSERT_TRUE(m_gateway.waitForRequests(before + 1));
    const FakeGatewayRequest send = m_gateway.requests().value(before);
    // "time" stands between "type" and "status", and is the one key more than in a send without a
    // schedule.
    EXPECT_EQ(send.keys(), (QByteArrayList{"appkey", "aid", "from", "to", "text", "type", "time", "status"}));
    EXPECT_EQ(send.value("type"), QByteArray("10"));
    EXPECT_EQ(send.value("time"), QByteArray("31.12.2030-23:59"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.lblStatusStandard->text() == success; }, 5000));
    expectRefreshAfter(before + 1);

    // The refresh puts both menus back on their first route: no panel, the window back to its height.
    EXPECT_EQ(w.standard().Gateway(), QStringLiteral("1"));
    EXPECT_TRUE(ui.RoundTimeStandard->isHidden());
    finishAnimations();
    EXPECT_EQ(w.centralWidget()->height(), 427);
}

// The height depends on both tabs together: it is 597 while at least one of them has a schedulable
// route, and 427 otherwise. An animation runs only when this target changes.
TEST_F(ScheduledSend, TheWindowIs597WhileAnyPanelShowsAndEndsOnItsTarget)
{
    start();
    winMain& w = window();
    const MainControls ui(w);
    selectRoute(ui.popupGatewayStandard, QStringLiteral("10"));
    selectRoute(ui.popupGatewayMass, QStringLiteral("11"));
    EXPECT_FALSE(ui.RoundTimeMass->isHidden());
    finishAnimations();
    EXPECT_EQ(w.centralWidget()->height(), 597);

    // From one schedulable route to the other: no resize.
    selectRoute(ui.popupGatewayStandard, QStringLiteral("11"));
    EXPECT_FALSE(AKCore::Kit::of(m_app).isRunning());

    // The mass tab is still on route 11, so hiding the standard panel does not shrink the window
    // yet.
    selectRoute(ui.popupGatewayStandard, QStringLiteral("1"));
    EXPECT_TRUE(ui.RoundTimeStandard->isHidden());
    EXPECT_FALSE(AKCore::Kit::of(m_app).isRunning());
    selectRoute(ui.popupGatewayMass, QStringLiteral("3"));
    // Shrinking and growing again before the first resize ends: the window ends on the last target.
    selectRoute(ui.popupGatewayMass, QStringLiteral("10"));
    // Routes 3, 10 and 20 set the targets 427, 597 and 427 again, and no animation has run to its
    // end in between.
    selectRoute(ui.popupGatewayMass, QStringLiteral("20"));
    finishAnimations();
    EXPECT_EQ(w.centralWidget()->height(), 427);
    // Minimum and maximum are equal, so the user cannot change the height. Both include
    // chromeHeight() because they apply to the whole window and not just to the central widget.
    EXPECT_EQ(w.minimumHeight(), 427 + w.chromeHeight());
    EXPECT_EQ(w.maximumHeight(), 427 + w.chromeHeight());
    EXPECT_EQ(w.width(), 585);
}

TEST_F(ScheduledSend, ARoutePressEmptiesTheStatusAndARouteWithoutRowChangesNothing)
{
    start();
    winMain& w = window();
    const MainControls ui(w);
    ui.lblStatusStandard->setText(success);
    ui.lblStatusMass->setText(success);
    // The press alone clears the label, before a route is chosen, and it clears only the label of
    // its own tab.
    QTest::mousePress(ui.popupGatewayStandard, Qt::LeftButton);
    EXPECT_EQ(ui.lblStatusStandard->text(), QString());
    EXPECT_EQ(ui.lblStatusMass->text(), success);
    // The press has opened the list, which would otherwise stay in front of the window for the
    // rest of the test.
    ui.popupGatewayStandard->hidePopup();

    selectRoute(ui.popupGatewayStandard, QStringLiteral("3"));
    EXPECT_EQ(ui.txtAreaMessageStandard->limitText(), 160);
    // A row whose text names no route. Choosing it must keep route 3 and its limit of 160
    // characters.
    ui.popupGatewayStandard->addItem(QStringLiteral("Keine Route"));
    ui.popupGatewayStandard->setCurrentIndex(ui.popupGatewayStandard->count() - 1);
    EXPECT_EQ(w.standard().Gateway(), QStringLiteral("3"));
    EXPECT_EQ(ui.txtAreaMessageStandard->limitText(), 160);
}

using MassSend = GatewayRoad;

// A mass send goes out only after a question. Cancel has to leave the fields and the button ready
// for another try, and OK has to produce one request for all receivers together.
TEST_F(MassSend, AsksFirstCancelSendsNothingOkSendsOneBulkRequest)
{
    start();
    winMain& w = window();
    const MainControls ui(w);
    // The standard tab's route is its own: the mass send keeps the mass menu's.
    selectRoute(ui.popupGatewayStandard, QStringLiteral("21"));
    ui.txtAreaReceiverMass->setText(QStringLiteral("0049111,0049222\n0049333"));
    ui.txtAreaMessageMass->setText(QStringLiteral("An alle"));
    const QString question = QStringLiteral(
        "Möchten Sie wirklich die SMS an obenstehende Empfänger versenden? Ein Abbruch ist nach Bestätigung nicht "
        "mehr möglich.");

    m_test.dialogs.answer(false);
    QTest::mouseClick(ui.btnSendMass, Qt::LeftButton);
    EXPECT_EQ(m_test.dialogs.questions(), QStringList{question});
    EXPECT_EQ(m_test.dialogs.questionTitles(), QStringList{QStringLiteral("Jetzt Senden?")});
    // The list is converted before the question is asked, so it is filled even after a cancel,
    // while the text area keeps what was typed.
    EXPECT_EQ(w.mass().Receiver_Mass(), QStringLiteral("0049111;0049222;0049333"));
    EXPECT_FALSE(ui.HTTPSendSMSMass->isOpen());
    EXPECT_TRUE(ui.btnSendMass->isEnabled());
    EXPECT_EQ(ui.txtAreaReceiverMass->plainText(), QStringLiteral("0049111,0049222\n0049333"));

    const int before = m_gateway.requestCount();
    m_test.dialogs.answer(true);
    QTest::mouseClick(ui.btnSendMass, Qt::LeftButton);
    EXPECT_EQ(m_test.dialogs.questions().size(), 2);
    EXPECT_FALSE(ui.btnSendMass->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.lblStatusMass->text() == success; }, 5000));

    const FakeGatewayRequest bulk = m_gateway.requests().value(before);
    EXPECT_EQ(bulk.kind, GatewayRequestKind::SendBulk);
    // A bulk request ends with "bulk" where a single one has "status", and it carries all
    // receivers in one "to".
    const QList<std::pair<QByteArray, QByteArray>> keys = {
        {"appkey", "KEY"},   {"aid", "2794"}, {"from", "Kvelta"}, {"to", "0049111;0049222;0049333"},
        {"text", "An alle"}, {"type", "1"},   {"bulk", "1"},
    };
    EXPECT_EQ(bulk.query, keys);
    // Looks at the raw query because decoding would hide the difference: the two separators
    // between three receivers must go out as plain semicolons and not percent-encoded.
    EXPECT_EQ(bulk.rawQuery.count(';'), 2);

    EXPECT_EQ(ui.txtAreaReceiverMass->plainText(), QString());
    EXPECT_EQ(ui.txtAreaMessageMass->plainText(), QString());
    EXPECT_TRUE(ui.btnSendMass->isEnabled());
    // Unlike a single send, a successful mass send leaves no row in the log.
    EXPECT_EQ(sentRows(), 0);
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
    expectRefreshAfter(before + 1);
}

TEST_F(MassSend, Route10SendsTheFixedTimeOrTheFieldsAsTheyStand)
{
    start();
    winMain& w = window();
    const MainControls ui(w);
    selectRoute(ui.popupGatewayMass, QStringLiteral("10"));
    ui.txtAreaReceiverMass->setText(QStringLiteral("0049111"));
    ui.txtAreaMessageMass->setText(QStringLiteral("Hallo"));

    int before = m_gateway.requestCount();
    m_test.dialogs.answer(true);
    QTest::mouseClick(ui.btnSendMass, Qt::LeftButton);
    ASSERT_TRUE(m_gateway.waitForRequests(before + 1));
    // Sending now on route 10 still needs a time, and this fixed one in the past is sent instead
    // of the fields.
    EXPECT_EQ(m_gateway.requests().value(before).value("time"), QByteArray("01.01.2011-12:12"));
    EXPECT_EQ(m_gateway.requests().value(before).value("type"), QByteArray("10"));
    expectRefreshAfter(before + 1);

    // The refresh has put the mass menu back on its first route, so route 10 must be chosen again.
    selectRoute(ui.popupGatewayMass, QStringLiteral("10"));
    ui.radioSMSScheduleMass->click();
    ui.txtDateMass->setText(QStringLiteral("01.02.2031"));
    ui.txtTimeMass->setText(QStringLiteral("08:30"));
    // The first send emptied the fields, so the message is written again; the mass send does not
    // insist on receivers.
    ui.txtAreaMessageMass->setText(QStringLiteral("Hallo"));
    before = m_gateway.requestCount();
    m_test.dialogs.answer(true);
    QTest::mouseClick(ui.btnSendMass, Qt::LeftButton);
    ASSERT_TRUE(m_gateway.waitForRequests(before + 1));
    EXPECT_EQ(m_gateway.requests().value(before).value("time"), QByteArray("01.02.2031-08:30"));
    expectRefreshAfter(before + 1);
}

} // namespace
