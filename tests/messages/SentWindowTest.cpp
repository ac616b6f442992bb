/*
 * Runs the sent log window against a real database and a fake gateway. Rows go straight into the
 * sent table, open() shows the window, and the tests read its list, labels and wheel. A refresh
 * reloads the list, asks the gateway by message id about entries whose status is still open, and
 * writes accepted answers to the table and the list. The spinning wheel is visible as long as a
 * refresh runs, and the tests use this to wait for its end. Rows must be added before open() or
 * refresh() to show up.
 */
#include "controls/ListBox.h"
#include "controls/ProgressWheel.h"
#include "core/App.h"
#include "core/Database.h"
#include "gateway/GatewayRequestKind.h"
#include "messages/SentListModel.h"
#include "messages/StatusRefresh.h"
#include "messages/winSent.h"

#include "testkit/AppFixture.h"
#include "testkit/FakeGateway.h"
#include "testkit/GatewayFixture.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The texts belonging to codes 100, 101, 102, 103 and 105, in this order.
const QString handedOver = QStringLiteral("SMS wurde ans Gateway u\u0308bertragen");
const QString received = QStringLiteral("SMS wurde empfangen");
const QString notYet = QStringLiteral("SMS wurde noch nicht zugestellt");
const QString failed = QStringLiteral("SMS konnte nicht zugestellt werden, z.B. falsche Nummer");
const QString noReport = QStringLiteral("SMS hat keinen Versandbericht");

// A NULL column.
QVariant null()
{
    return {};
}

// The real sent log of the program against the fake gateway and a real database.
class SentWindow : public WithFakeGateway, public AppFixture
{
protected:
    // WithFakeGateway is the first base class, so m_gateway exists when its address is handed to
    // AppFixture. With the bases swapped, the address would be read from an object not yet built.
    SentWindow() : AppFixture(m_gateway.baseUrl()) {}

    void SetUp() override
    {
        ASSERT_TRUE(m_gateway.isListening());
        // Creates the database that add() and column() work on, so it has to come before either of
        // them.
        ASSERT_TRUE(m_app.CreateDBprefs());
    }

    // Status, message id and status time are QVariant so that they can be NULL, which stands for a
    // message never asked about. Date, time, gateway and receiver are the same in each row, and
    // the tests rely on these values.
    void add(qint64 id, const QVariant& status, const QVariant& messageId,
             const QString& text = QStringLiteral("Hallo"), const QVariant& statusTime = QVariant())
    {
        ASSERT_TRUE(m_app.DBprefs().execute(
            QStringLiteral("INSERT INTO sent (id, date, time, gateway, receiver, text, status, status_id, status_time) "
                           "VALUES (?, '02.03.24', '08:15', '10', 'Anna #0049111#', ?, ?, ?, ?)"),
            {id, text, status, messageId, statusTime}));
    }

    // A column name can't be bound as a parameter, so it is put into the statement; the callers
    // pass literals. NULL reads as an empty text, and "<no row>" keeps a missing row apart from
    // that.
    [[nodiscard]] QString column(qint64 id, const char* name)
    {
        const std::optional<RecordSet> rows = m_app.DBprefs().select(
            QStringLiteral("SELECT %1 FROM sent WHERE id = ?").arg(QString::fromLatin1(name)), {id});
        return rows && rows->RecordCount() == 1 ? rows->Field(0, 0) : QStringLiteral("<no row>");
    }

    winSent& open()
    {
        m_windows.show(AppWindows::Window::SentLog);
        return required(winSent::existing(), "the sent log");
    }

    template <typename T> T& part(const char* name) { return openControl<winSent, T>(name); }

    ListBox& list() { return part<ListBox>("listboxSent"); }
    ProgressWheel& wheel() { return part<ProgressWheel>("ProgressWheel1"); }
    [[nodiscard]] QString label(const char* name) { return part<QLabel>(name).text(); }
    [[nodiscard]] QString cell(int row, int column) { return list().model()->index(row, column).data().toString(); }
    // The picture comes through the decoration role, since the cell has no text of its own.
    [[nodiscard]] bool hasPicture(int row)
    {
        return !list().model()->index(row, SentListModel::StatusPicture).data(Qt::DecorationRole).isNull();
    }
    // The ids of the rows as the list shows them, from the hidden column.
    [[nodiscard]] QStringList ids()
    {
        QStringList shown;
        for (int row = 0; row < list().model()->rowCount(); ++row)
            shown.append(cell(row, SentListModel::Id));
        return shown;
    }
    void select(int row) { list().setListIndex(row); }

    void refresh() { QTest::mouseClick(&part<QPushButton>("btnRefreshStatus"), Qt::LeftButton); }
    // The wheel is hidden when a refresh ends, so this makes sense after refresh() has shown it.
    // Returns false if the time runs out first.
    [[nodiscard]] bool waitForRefreshEnd(int timeoutMs = 5000)
    {
        return QTest::qWaitFor([this] { return !wheel().isVisible(); }, timeoutMs);
    }
    // A closed window is deleted through a deferred delete event. The test doesn't return to the
    // event loop, so these events are delivered by hand before looking whether the window is gone.
    [[nodiscard]] static bool released()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return winSent::existing() == nullptr;
    }
};

// The ids are sorted as numbers, highest first: 11, 7, 3. As texts 11 would come last. The stored
// line break \r becomes a blank, since a row of the list has a single line.
TEST_F(SentWindow, ListsEveryMessageNewestFirstInItsColumns)
{
    add(3, null(), QStringLiteral("m3"), QStringLiteral("Zeile 1\rZeile 2"));
    add(11, QStringLiteral("101"), QStringLiteral("m11"));
    add(7, QStringLiteral("105"), QStringLiteral("m7"));
    winSent& window = open();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Gesendete Nachrichten"));
    EXPECT_EQ(window.size(), QSize(669, 374));
    EXPECT_EQ(window.minimumSize(), QSize(480, 340));

    EXPECT_EQ(ids(), (QStringList{"11", "7", "3"}));
    EXPECT_EQ(cell(0, SentListModel::DateTime), QStringLiteral("02.03.24 08:15"));
    EXPECT_EQ(cell(0, SentListModel::Gateway), QStringLiteral("10"));
    EXPECT_EQ(cell(0, SentListModel::Receiver), QStringLiteral("Anna #0049111#"));
    EXPECT_EQ(cell(2, SentListModel::Text), QStringLiteral("Zeile 1 Zeile 2"));
    EXPECT_EQ(cell(0, SentListModel::StatusPicture), QString());
    // Opening selects nothing, so the fields below the list start without an entry.
    EXPECT_EQ(list().ListIndex(), -1);

    // Each heading names what stands below it.
    const QStringList headings = {"", "Datum / Uhrzeit", "Gateway", "Empfänger", "Nachricht", "ID"};
    for (int column = 0; column < SentListModel::ColumnCount; ++column)
        EXPECT_EQ(list().model()->headerData(column, Qt::Horizontal).toString(), headings.at(column)) << column;
    QHeaderView* heading = list().horizontalHeader();
    // The first four columns start with fixed widths, the text takes the remaining space, and the
    // id is present but hidden.
    const int widths[] = {60, 120, 60, 120};
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(heading->sectionSize(column), widths[column]) << column;
    EXPECT_TRUE(list().isColumnHidden(SentListModel::Id));
    EXPECT_EQ(heading->sectionResizeMode(SentListModel::Text), QHeaderView::Stretch);

    EXPECT_FALSE(wheel().isVisible());
    EXPECT_FALSE(wheel().isEnabled());
    EXPECT_EQ(part<QPushButton>("btnRefreshStatus").text(), QStringLiteral("Aktualisieren"));
    EXPECT_EQ(part<QPushButton>("btnOK").text(), QStringLiteral("OK"));
    EXPECT_EQ(label("Label2"), QStringLiteral("letzter Status:"));
    EXPECT_TRUE(part<QPlainTextEdit>("txtAreaSMS").isReadOnly());
}

TEST_F(SentWindow, OnlyTheSixCodesHaveAPicture)
{
    const QStringList statuses = {"100", "101", "102", "103", "104", "105", "", "105\n", "106", "abc"};
    // The ids fall from 100, so with the newest first row i shows statuses.at(i). The NULL entry
    // has the id 50 and comes last, in row 10.
    for (int i = 0; i < static_cast<int>(statuses.size()); ++i)
        add(100 - i, statuses.at(i), QStringLiteral("m%1").arg(i));
    add(50, null(), QStringLiteral("null"));
    open();
    // Rows 0 to 5 hold the codes 100 to 105. The exact text counts, so "105\n" in row 7 has no
    // picture.
    for (int row = 0; row < static_cast<int>(statuses.size()); ++row)
        EXPECT_EQ(hasPicture(row), row < 6) << statuses.at(row).toStdString();
    EXPECT_FALSE(hasPicture(static_cast<int>(statuses.size())));
}

TEST_F(SentWindow, TheSelectedEntryShowsItsTextStatusAndTime)
{
    add(1, QStringLiteral("100"), QStringLiteral("m1"), QStringLiteral("Erste\rZeile"),
        QStringLiteral("01.02.24 10:00"));
    add(2, QStringLiteral("abc"), QStringLiteral("m2"), QStringLiteral("<b>kein Fett</b>"), QStringLiteral("x"));
    add(3, null(), QStringLiteral("m3"), QStringLiteral("Nie gefragt"));
    add(4, QStringLiteral("105"), QStringLiteral("m4"), QStringLiteral("Ohne Bericht"),
        QStringLiteral("03.04.24 11:30"));
    open();
    struct Case
    {
        int row;
        QString text;
        QString time;
        QString status;
    };
    // Row 0 is the entry with id 4 and row 3 the one with id 1. The order matters: row 2 follows
    // an entry with a status text and row 1 one with the time "x", so anything left over from the
    // entry before would show. In the text field \r becomes a real line break.
    const Case cases[] = {
        {0, QStringLiteral("Ohne Bericht"), QStringLiteral("03.04.24 11:30"), noReport},
        {3, QStringLiteral("Erste\nZeile"), QStringLiteral("01.02.24 10:00"), handedOver},
        // An unknown status empties the status text of the entry selected before.
        {2, QStringLiteral("<b>kein Fett</b>"), QStringLiteral("x"), QString()},
        {1, QStringLiteral("Nie gefragt"), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        select(c.row);
        EXPECT_EQ(part<QPlainTextEdit>("txtAreaSMS").toPlainText(), c.text);
        EXPECT_EQ(label("lblTime"), c.time);
        EXPECT_EQ(label("lblStatus"), c.status);
    }
    // With plain text set, markup in a stored value shows as characters and isn't rendered.
    EXPECT_EQ(part<QLabel>("lblStatus").textFormat(), Qt::PlainText);
    EXPECT_EQ(part<QLabel>("lblTime").textFormat(), Qt::PlainText);
}

// The first click selects the entry and the double click reports the selected one. The message
// holds the text as stored, with \r and <i>, unlike the list, which shows a blank for \r. The
// mouse events go to the viewport because an item view receives them there.
TEST_F(SentWindow, ADoubleClickShowsTheStoredTextOfTheSelectedEntry)
{
    add(1, null(), QStringLiteral("m1"), QStringLiteral("Zeile 1\rZeile 2 <i>"));
    open();
    QWidget* viewport = list().viewport();
    const QPoint row = list().visualRect(list().model()->index(0, 1)).center();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, row);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, row);
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{QStringLiteral("Zeile 1\rZeile 2 <i>")});
}

// Without rows there is no selected entry, so a double click must open no message.
TEST_F(SentWindow, AnEmptyLogShowsNothingAndClicksDoNothing)
{
    open();
    EXPECT_EQ(list().model()->rowCount(), 0);
    QWidget* viewport = list().viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(30, 30));
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
    EXPECT_EQ(label("lblStatus"), QString());
    EXPECT_TRUE(winSent::existing()->isVisible());
}

TEST_F(SentWindow, ClickingAHeadingDoesNotSort)
{
    add(1, null(), QStringLiteral("m1"));
    add(2, null(), QStringLiteral("m2"));
    open();
    QHeaderView* heading = list().horizontalHeader();
    // Aims ten pixels inside the section, away from its edge, where a press would start resizing
    // the column.
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                      QPoint(heading->sectionViewportPosition(SentListModel::DateTime) + 10, heading->height() / 2));
    EXPECT_EQ(ids(), (QStringList{"2", "1"}));
}

// The focus is in the list, so the keys have to work from there as well. released() really removes
// the window, and the second round opens a new one.
TEST_F(SentWindow, ReturnAndEscapeCloseTheWindow)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        open();
        list().setFocus();
        QTest::keyClick(&list(), key);
        EXPECT_TRUE(released()) << key;
    }
}

// Entries with no status, 100 or 102 are open, while 101 is final, so m12 isn't asked about. The
// three answers cover a code with a time, a late code without a time, and an error page, which
// must leave the stored 102 as it is.
TEST_F(SentWindow, TheRefreshAsksForTheOpenEntriesAndShowsTheirNewStatus)
{
    add(4, null(), QStringLiteral("m4"), QStringLiteral("vier"));
    add(7, QStringLiteral("100"), QStringLiteral("m7"), QStringLiteral("sieben"));
    add(9, QStringLiteral("102"), QStringLiteral("m9"), QStringLiteral("neun"));
    add(12, QStringLiteral("101"), QStringLiteral("m12"), QStringLiteral("zwölf"));
    m_gateway.setStatusAnswer("m4", FakeGatewayAnswer::text("101,1719835200"));
    m_gateway.setStatusAnswer("m7", FakeGatewayAnswer::delayed("102", 200));
    m_gateway.setStatusAnswer("m9", FakeGatewayAnswer::html("<html>Fehler</html>", 500));
    winSent& window = open();
    // Set before the refresh, because the time text is made when the answer arrives. 1719835200 is
    // 12:00 UTC and 14:00 in Berlin in summer.
    window.findChild<StatusRefresh*>()->setTimeZone(QTimeZone("Europe/Berlin"));
    // Row 2 is the entry with id 7 in the order 12, 9, 7, 4.
    select(2);
    EXPECT_EQ(part<QPlainTextEdit>("txtAreaSMS").toPlainText(), QStringLiteral("sieben"));
    EXPECT_EQ(label("lblStatus"), handedOver);

    refresh();
    // Read right after the click, before the event loop runs: the wheel has to start within the
    // click itself.
    EXPECT_TRUE(wheel().isVisible());
    EXPECT_TRUE(wheel().isEnabled());
    EXPECT_TRUE(wheel().isSpinning());
    ASSERT_TRUE(waitForRefreshEnd());
    EXPECT_FALSE(wheel().isEnabled());
    EXPECT_FALSE(wheel().isSpinning());

    QByteArrayList asked;
    for (const FakeGatewayRequest& request : m_gateway.requests())
        asked.append(request.value("id"));
    // Asked in rising order of id, the reverse of the list.
    EXPECT_EQ(asked, (QByteArrayList{"m4", "m7", "m9"}));

    EXPECT_EQ(ids(), (QStringList{"12", "9", "7", "4"}));
    EXPECT_EQ(column(4, "status"), QStringLiteral("101"));
    EXPECT_EQ(column(4, "status_time"), QStringLiteral("01.07.24 14:00"));
    EXPECT_EQ(column(7, "status"), QStringLiteral("102"));
    EXPECT_EQ(column(9, "status"), QStringLiteral("102"));
    EXPECT_TRUE(hasPicture(3));
    // The entry that was selected stays selected and shows its new status.
    EXPECT_EQ(list().ListIndex(), 2);
    EXPECT_EQ(label("lblStatus"), notYet);
    // The answer for m7 had no time, so the label shows the entry's own date and time.
    EXPECT_EQ(label("lblTime"), QStringLiteral("02.03.24 08:15"));
    select(3);
    EXPECT_EQ(label("lblStatus"), received);
    EXPECT_EQ(label("lblTime"), QStringLiteral("01.07.24 14:00"));
}

// Entry 1 has the final code 103. Entry 2 has no status but also an empty message id, so there is
// nothing to ask with. The wheel is hidden again when the click returns, and the wait would reveal
// a late request.
TEST_F(SentWindow, WithNoOpenEntryTheRefreshEndsAtOnce)
{
    add(1, QStringLiteral("103"), QStringLiteral("m1"));
    add(2, null(), QString());
    open();
    refresh();
    EXPECT_FALSE(wheel().isVisible());
    QTest::qWait(100);
    EXPECT_EQ(m_gateway.requestCount(), 0);
}

TEST_F(SentWindow, AGatewayThatNeverAnswersEndsTheRefreshWithTheWheelStopped)
{
    add(1, null(), QStringLiteral("m1"));
    add(2, null(), QStringLiteral("m2"));
    m_gateway.setAnswer(GatewayRequestKind::QueryStatus, FakeGatewayAnswer::hang());
    winSent& window = open();
    StatusRefresh* refresher = window.findChild<StatusRefresh*>();
    ASSERT_NE(refresher, nullptr);
    EXPECT_NE(window.findChild<QObject*>(QStringLiteral("HTTPRequestStatus")), nullptr);
    // Shortens the waiting time per answer, and has to be set before the refresh. Two requests
    // that time out take about three seconds, well within the 20 seconds allowed below.
    refresher->setAnswerTimeoutMs(1500);
    refresh();
    ASSERT_TRUE(waitForRefreshEnd(20000));
    // The first timeout doesn't end the refresh: the second entry is asked about too, and both
    // keep their empty status.
    EXPECT_EQ(m_gateway.requestCount(), 2);
    EXPECT_EQ(column(1, "status"), QString());
    EXPECT_EQ(column(2, "status"), QString());
}

// An open window doesn't notice a new row in the table. The refresh reloads the list before it
// asks, so entry 2 shows at once, before an answer can arrive, and both entries are asked about.
TEST_F(SentWindow, AnswersWaitForTheirTurnAndAMessageSentMeanwhileJoinsAtTheNextRefresh)
{
    add(1, null(), QStringLiteral("m1"));
    open();
    EXPECT_EQ(ids(), QStringList{"1"});
    add(2, null(), QStringLiteral("m2"));
    EXPECT_EQ(ids(), QStringList{"1"});
    refresh();
    EXPECT_EQ(ids(), (QStringList{"2", "1"}));
    ASSERT_TRUE(waitForRefreshEnd());
    EXPECT_EQ(m_gateway.requestCount(), 2);
}

TEST_F(SentWindow, ClosingDuringARequestEndsItQuietly)
{
    add(1, null(), QStringLiteral("m1"));
    m_gateway.setAnswer(GatewayRequestKind::QueryStatus, FakeGatewayAnswer::delayed("101,0", 300));
    open();
    refresh();
    // Waits until the gateway has the request, so the window closes while an answer is still
    // outstanding.
    ASSERT_TRUE(m_gateway.waitForRequests(1));
    QTest::mouseClick(&part<QPushButton>("btnOK"), Qt::LeftButton);
    EXPECT_TRUE(released());
    // Longer than the delay of 300 ms, so the answer would have arrived by now. The status stays
    // empty because closing ended the request.
    QTest::qWait(500);
    EXPECT_EQ(column(1, "status"), QString());
    // A new window starts idle.
    open();
    EXPECT_FALSE(wheel().isVisible());
}

} // namespace
