/*
 * Drives the bug report form with simulated clicks and key presses, then checks what the user sees
 * and which mail reaches a local SMTP sink. The fixture directs the application to the sink before
 * a test opens the window. Where a message is expected, clickSend() starts the sending and
 * waitForMessage() runs the event loop until the dialogs have recorded it; the mails and closed()
 * are looked at after that. Controls are looked up in the window that is open, and the lookup
 * opens one if there is none, so closed() has to be asked before a control is read again.
 */
#include "support/winReportBug.h"

#include "core/VersionText.h"
#include "testkit/AppFixture.h"
#include "testkit/SmtpSink.h"

#include "BuildSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Sender and receiver in one: the tests expect this address in the envelope as well as in the From
// and To headers.
const QByteArray mailbox(BuildSettings::BugReportMailbox);

// The system information lines of FakeSystemInformation, as they arrive.
const QByteArray systemLines = "Systeminformationen:\r\n"
                               "OS-Name: Linux 6.1.0-28-amd64\r\n"
                               "64Bit Windows: False\r\n"
                               "CPU: Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz\r\n"
                               "Physical RAM: 15936.02\r\n"
                               "Available RAM: 9123.5\r\n";

class ReportBugWindow : public AppFixture
{
protected:
    // The base has built m_app and the member m_sink exists by the time this body runs, so the
    // sink's port is known here. No window has been opened yet.
    ReportBugWindow() { m_app.setBugReportServer({QStringLiteral("127.0.0.1"), m_sink.port()}); }

    // The open bug report window, shown through the command's road on first use.
    [[nodiscard]] winReportBug& window()
    {
        // An open window is handed back untouched, so text typed into it survives repeated calls.
        // After a close the same call opens a new, empty form.
        if (winReportBug::existing() == nullptr)
            m_windows.show(AppWindows::Window::ReportBug);
        return required(winReportBug::existing(), "the bug report window");
    }

    template <typename T> [[nodiscard]] T& get(const char* name)
    {
        // The reference belongs to the window and ends with it, so a test that closes the window
        // has to fetch its controls again.
        return required(control<T>(window(), QLatin1String(name)), std::string("the control ") + name);
    }

    // Types the text as a keyboard does, umlauts and line ends included.
    static void type(QWidget& widget, const QString& text)
    {
        // Each character travels as the text of a key event with no key code, which lets the field
        // insert letters such as ü or a dash that have no simple key. A line end has to be the
        // Return key, as an editor reacts to that key. The loop goes by QChar, so a character made
        // of two surrogates would arrive as two events.
        for (const QChar c : text) {
            if (c == QLatin1Char('\n'))
                QTest::keyClick(&widget, Qt::Key_Return);
            else
                QTest::sendKeyEvent(QTest::Click, &widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // The lookup opens the window if need be, so a test may begin with this call. It returns
    // without waiting for the mail.
    void clickSend() { QTest::mouseClick(&get<QPushButton>("btnSend"), Qt::LeftButton); }

    [[nodiscard]] bool waitForMessage(int count = 1)
    {
        // Counts what has been recorded since the last clear(), not what is new: after one message
        // a plain call returns at once, so a second sending needs count 2 or a cleared list.
        // Events are processed while it waits, for up to 15 seconds.
        return QTest::qWaitFor([this, count] { return m_test.dialogs.messages().size() >= count; }, 15000);
    }

    [[nodiscard]] bool waiting()
    {
        // Both parts have to be visible. A false result therefore means that at least one is
        // hidden, not that both are.
        return get<QLabel>("lblWait").isVisible() && get<QProgressBar>("ProgressBar1").isVisible();
    }

    [[nodiscard]] static bool closed()
    {
        // Carries out pending deleteLater() requests now, whichever object they are for. Without
        // this a window that has just been closed could still be found by existing().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return winReportBug::existing() == nullptr;
    }

    static QByteArray subject()
    {
        // Nothing the user typed goes in here; the text of txtSubject is expected in the body
        // instead. With the version text 2.00 and the number 5 this gives "BugReport aus Kvelta -
        // 2.00.5".
        return "BugReport aus Kvelta - " + VersionText().toUtf8() + '.' +
               QByteArray::number(BuildSettings::NonReleaseVersion);
    }

    // Made afresh for each test, so its counts start again and a mode set in one test does not
    // reach the next. As a member of the derived class it is destroyed before the application in
    // the base.
    SmtpSink m_sink;
};

TEST_F(ReportBugWindow, OpensWithAnEmptyForm)
{
    winReportBug& report = window();
    EXPECT_TRUE(report.isVisible());
    EXPECT_EQ(report.windowTitle(), QStringLiteral("Fehler melden"));
    EXPECT_EQ(report.size(), QSize(514, 461));
    // Equal limits mean that the user cannot resize the window.
    EXPECT_EQ(report.minimumSize(), report.maximumSize());
    EXPECT_TRUE(report.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(report.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(report.windowModality(), Qt::NonModal);

    const struct
    {
        const char* name;
        QString text;
    } labels[] = {
        {"StaticText4", QStringLiteral("Betreff:")},
        {"StaticText5", QStringLiteral("Nachricht:")},
        {"Label1", QStringLiteral("Fehler:")},
        {"Label2",
         QStringLiteral("Hier können Sie Fehlern, Abstürze oder Bugs melden. Bitte füllen Sie dazu die untenstehenden "
                        "Felder so ausführlich wie möglich aus. Entsprechendes Feedback ermöglicht uns den Fehler "
                        "leichter zu finden und in zukünftigen Versionen zu beheben.\nVielen Dank.")},
        {"lblWait", QStringLiteral("Bitte warten ...")},
        {"Label3", QStringLiteral("E-Mail")},
    };
    for (const auto& c : labels) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(get<QLabel>(c.name).text(), c.text);
    }
    EXPECT_EQ(get<QPushButton>("btnSend").text(), QStringLiteral("Absenden"));
    EXPECT_TRUE(get<QPushButton>("btnSend").isDefault());
    EXPECT_EQ(get<QPushButton>("btnCancel").text(), QStringLiteral("Abbruch"));
    EXPECT_EQ(get<QCheckBox>("chkAnswer").text(), QStringLiteral("Ja, ich möchte ein Antwort erhalten"));
    EXPECT_FALSE(get<QCheckBox>("chkAnswer").isChecked());
    EXPECT_FALSE(get<QLineEdit>("txtEmail").isEnabled());
    EXPECT_TRUE(get<QLineEdit>("txtEmail").text().isEmpty());
    EXPECT_TRUE(get<QLineEdit>("txtSubject").text().isEmpty());
    EXPECT_TRUE(get<QPlainTextEdit>("txtBody").toPlainText().isEmpty());
    EXPECT_FALSE(get<QLabel>("lblWait").isVisible());
    EXPECT_FALSE(get<QProgressBar>("ProgressBar1").isVisible());
    // With the minimum at 0 too, Qt draws a busy indicator instead of a percentage, which suits a
    // sending of unknown length.
    EXPECT_EQ(get<QProgressBar>("ProgressBar1").maximum(), 0);

    QComboBox& popup = get<QComboBox>("popupBug");
    // The order counts, and so does the empty fourth row: the chosen row's text becomes the first
    // line of the mail, and row 0 is what an untouched form sends.
    const QStringList rows{QStringLiteral("Absturz des Programms"),
                           QStringLiteral("Fehlermeldung des Programms"),
                           QStringLiteral("Das Programm macht etwas anderes als erwartet"),
                           QString(),
                           QStringLiteral("Wünsche für zukünftige Programmversionen"),
                           QStringLiteral("Sonstiges")};
    QStringList shown;
    for (int row = 0; row < popup.count(); ++row)
        shown.append(popup.itemText(row));
    EXPECT_EQ(shown, rows);
    EXPECT_EQ(popup.currentIndex(), 0);

    for (const char* name : {"StaticText4", "txtSubject", "txtBody", "StaticText5", "btnSend"}) {
        SCOPED_TRACE(name);
        // pixelSize() is -1 for a font given in points, so this also proves that the size is set
        // in pixels.
        EXPECT_EQ(control<QWidget>(report, QLatin1String(name))->font().pixelSize(), 12);
    }
    // The labels stand left of their controls, which share one left edge and width.
    for (const char* name : {"txtSubject", "txtBody", "chkAnswer", "txtEmail"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(control<QWidget>(report, QLatin1String(name))->geometry().left(), popup.geometry().left());
        EXPECT_EQ(control<QWidget>(report, QLatin1String(name))->width(), popup.width());
    }
}

TEST_F(ReportBugWindow, TheAnswerBoxSwitchesTheAddressFieldAndKeepsItsText)
{
    QCheckBox& answer = get<QCheckBox>("chkAnswer");
    QLineEdit& email = get<QLineEdit>("txtEmail");
    // A check box reacts to clicks on its indicator and caption. This one is as wide as the combo
    // box, so a click in its middle, the default, could land beside the caption; 5 pixels from the
    // left is on the indicator.
    QTest::mouseClick(&answer, Qt::LeftButton, {}, QPoint(5, answer.height() / 2));
    EXPECT_TRUE(answer.isChecked());
    EXPECT_TRUE(email.isEnabled());
    QTest::keyClicks(&email, "kunde@example.org");
    QTest::mouseClick(&answer, Qt::LeftButton, {}, QPoint(5, answer.height() / 2));
    EXPECT_FALSE(email.isEnabled());
    EXPECT_EQ(email.text(), QStringLiteral("kunde@example.org"));
    // Switching the box from code has to enable the field as well, not just a click.
    answer.setChecked(true);
    EXPECT_TRUE(email.isEnabled());
}

TEST_F(ReportBugWindow, AnEmptyFormStillSendsAReportAndTheWindowCloses)
{
    clickSend();
    // The click has merely started the sending. The waiting display is up before a reply has been
    // handled, and Send stays enabled, so a second press is possible.
    EXPECT_TRUE(waiting());
    EXPECT_TRUE(get<QPushButton>("btnSend").isEnabled());
    ASSERT_TRUE(waitForMessage());
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{QStringLiteral("Ihr Report wurde erfolgreich gesendet")});
    EXPECT_TRUE(closed());

    ASSERT_EQ(m_sink.mailCount(), 1);
    const SmtpSinkMail mail = m_sink.mails().at(0);
    EXPECT_EQ(mail.from, mailbox);
    EXPECT_EQ(mail.to, QByteArrayList{mailbox});
    EXPECT_EQ(mail.header("From"), mailbox);
    EXPECT_EQ(mail.header("To"), mailbox);
    EXPECT_EQ(mail.header("Subject"), subject());
    EXPECT_EQ(mail.header("X-Mailer"), QByteArray("Halvorn IT - Bug Reporting Utility"));
    EXPECT_EQ(mail.header("Content-Type"), QByteArray("text/plain; charset=UTF-8"));
    EXPECT_TRUE(mail.header("Reply-To").isEmpty());
    EXPECT_TRUE(mail.header("Cc").isEmpty());
    // Kind, subject and text are each followed by two line ends. With subject and text empty,
    // their three pairs stand together, which makes six line ends before the system lines.
    EXPECT_EQ(mail.decodedBody(), "Absturz des Programms\r\n\r\n\r\n\r\n\r\n\r\n" + systemLines);
}

TEST_F(ReportBugWindow, TheFilledFormGoesIntoTheBody)
{
    QComboBox& popup = get<QComboBox>("popupBug");
    // findText() gives -1 for an unknown text, which would clear the choice; the first line of the
    // body shows that the row was found.
    popup.setCurrentIndex(popup.findText(QStringLiteral("Wünsche für zukünftige Programmversionen")));
    type(get<QLineEdit>("txtSubject"), QStringLiteral("Größere Schrift"));
    type(get<QPlainTextEdit>("txtBody"), QStringLiteral("Zeile eins\nZeile zwei – grüßend"));
    // The box has to be ticked before the address is typed, because a disabled widget ignores key
    // events.
    QTest::mouseClick(&get<QCheckBox>("chkAnswer"), Qt::LeftButton, {}, QPoint(5, 8));
    type(get<QLineEdit>("txtEmail"), QStringLiteral("kunde@example.org"));
    clickSend();
    ASSERT_TRUE(waitForMessage());
    ASSERT_EQ(m_sink.mailCount(), 1);
    const SmtpSinkMail mail = m_sink.mails().at(0);
    EXPECT_EQ(mail.header("Subject"), subject());
    // The Return typed into the body arrives as CR and LF. The answer line comes last, after the
    // system lines, and has no line end of its own.
    EXPECT_EQ(mail.decodedBody(), QStringLiteral("Wünsche für zukünftige Programmversionen\r\n\r\n"
                                                 "Größere Schrift\r\n\r\n"
                                                 "Zeile eins\r\nZeile zwei – grüßend\r\n\r\n")
                                          .toUtf8() +
                                      systemLines +
                                      QStringLiteral("Kunde möchte eine Antwort. E-Mailadresse des Kunden: "
                                                     "kunde@example.org")
                                          .toUtf8());
}

TEST_F(ReportBugWindow, TheAddressStaysOutOnceTheBoxIsOff)
{
    QCheckBox& answer = get<QCheckBox>("chkAnswer");
    QTest::mouseClick(&answer, Qt::LeftButton, {}, QPoint(5, 8));
    type(get<QLineEdit>("txtEmail"), QStringLiteral("kunde@example.org"));
    // The field keeps its address when it is disabled, so the state of the box must decide what is
    // sent, not whether the field is empty.
    QTest::mouseClick(&answer, Qt::LeftButton, {}, QPoint(5, 8));
    clickSend();
    ASSERT_TRUE(waitForMessage());
    ASSERT_EQ(m_sink.mailCount(), 1);
    EXPECT_FALSE(m_sink.mails().at(0).decodedBody().contains("kunde@example.org"));
    EXPECT_TRUE(m_sink.mails().at(0).decodedBody().endsWith("Available RAM: 9123.5\r\n"));
}

TEST_F(ReportBugWindow, AnAnswerWithoutAddressEndsTheBodyWithTheBareLine)
{
    QTest::mouseClick(&get<QCheckBox>("chkAnswer"), Qt::LeftButton, {}, QPoint(5, 8));
    clickSend();
    ASSERT_TRUE(waitForMessage());
    ASSERT_EQ(m_sink.mailCount(), 1);
    // An empty address neither stops the sending nor drops the line: the body ends with the blank
    // after the colon.
    EXPECT_TRUE(m_sink.mails().at(0).decodedBody().endsWith(
        systemLines + QStringLiteral("Kunde möchte eine Antwort. E-Mailadresse des Kunden: ").toUtf8()));
}

TEST_F(ReportBugWindow, ARefusedReceiverShowsTheServersReplyAndKeepsTheForm)
{
    m_sink.setMode(SmtpSink::Mode::RefuseReceiver);
    type(get<QLineEdit>("txtSubject"), QStringLiteral("Betreff"));
    clickSend();
    ASSERT_TRUE(waitForMessage());
    // An SMTP reply begins with a three-digit code. The message is expected to leave that out and
    // to start, after "Error: ", with the enhanced code 5.1.1.
    EXPECT_EQ(m_test.dialogs.messages(),
              QStringList{QStringLiteral("Error: 5.1.1 <") + QString::fromUtf8(mailbox) +
                          QStringLiteral(">: Recipient address rejected: User unknown in local recipient table")});
    // Stops the test if the window has gone, since the lookups below would otherwise open a new
    // form and check that one.
    ASSERT_FALSE(closed());
    // After a refusal the waiting display is still up. After a failed connection, by contrast,
    // waiting() has to be false.
    EXPECT_TRUE(waiting());
    EXPECT_TRUE(get<QPushButton>("btnSend").isEnabled());
    EXPECT_EQ(get<QLineEdit>("txtSubject").text(), QStringLiteral("Betreff"));
    EXPECT_EQ(m_sink.mailCount(), 0);

    // The user may send again, and this time the server takes it.
    m_sink.setMode(SmtpSink::Mode::Accept);
    // The form is sent again as it stands. The first message is still in the list, hence the 2 in
    // the wait below.
    clickSend();
    ASSERT_TRUE(waitForMessage(2));
    EXPECT_EQ(m_test.dialogs.lastMessage(), QStringLiteral("Ihr Report wurde erfolgreich gesendet"));
    EXPECT_EQ(m_sink.mailCount(), 1);
    EXPECT_TRUE(closed());
}

TEST_F(ReportBugWindow, AServerThatCannotBeReachedShowsTheReason)
{
    const struct
    {
        const char* name;
        bool down;
        const char* shown;
    } cases[] = {
        {"down", true, "Error: Connection refused"},
        {"dropping the connection", false, "Error: The mail server closed the connection"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture and the open window are shared by both rounds. Without the clearing, the
        // second wait would be satisfied by the first round's message.
        m_test.dialogs.clear();
        if (c.down) {
            // This sink ends with the block, before the click, so its port was real a moment ago
            // but nothing listens on it now.
            auto gone = std::make_unique<SmtpSink>();
            m_app.setBugReportServer({QStringLiteral("127.0.0.1"), gone->port()});
        } else {
            m_sink.setMode(SmtpSink::Mode::DropConnection);
            // The round before left the address of the vanished sink. The window is already open
            // here, so it has to take up the new address at the next press.
            m_app.setBugReportServer({QStringLiteral("127.0.0.1"), m_sink.port()});
        }
        clickSend();
        ASSERT_TRUE(waitForMessage());
        ASSERT_EQ(m_test.dialogs.messages().size(), 1);
        const QString shown = m_test.dialogs.messages().at(0);
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
        ASSERT_FALSE(closed());
        EXPECT_FALSE(waiting());
        EXPECT_TRUE(get<QPushButton>("btnSend").isEnabled());
    }
    EXPECT_EQ(m_sink.mailCount(), 0);
}

TEST_F(ReportBugWindow, TwoPressesSendTwoReportsAsTheFormWasAtEach)
{
    QLineEdit& subjectField = get<QLineEdit>("txtSubject");
    type(subjectField, QStringLiteral("erster"));
    clickSend();
    // Typed after the first press, so it must not show up in the first mail: the body is fixed
    // when the button is pressed.
    type(subjectField, QStringLiteral(" und zweiter"));
    clickSend();
    ASSERT_TRUE(waitForMessage());
    // One success is enough for the message, so the second mail may still be on its way and is
    // waited for separately.
    ASSERT_TRUE(m_sink.waitForMails(2));
    // Two mails arrive, yet a single message is expected.
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{QStringLiteral("Ihr Report wurde erfolgreich gesendet")});
    const QList<SmtpSinkMail> mails = m_sink.mails();
    EXPECT_TRUE(mails.at(0).decodedBody().startsWith("Absturz des Programms\r\n\r\nerster\r\n"));
    EXPECT_TRUE(mails.at(1).decodedBody().startsWith("Absturz des Programms\r\n\r\nerster und zweiter\r\n"));
    EXPECT_TRUE(closed());
}

TEST_F(ReportBugWindow, CancelClosesAtOnceWhileAMailIsUnderWay)
{
    m_sink.setMode(SmtpSink::Mode::Silent);
    clickSend();
    // Cancelling before the connection exists would test nothing under way, and closedCount()
    // would have no connection to count.
    ASSERT_TRUE(m_sink.waitForConnections(1));
    EXPECT_TRUE(waiting());
    QTest::mouseClick(&get<QPushButton>("btnCancel"), Qt::LeftButton);
    EXPECT_TRUE(closed());
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_sink.closedCount() == 1; }, 5000));
    // Leaves time for a late message. Without the pause the empty list would merely show that none
    // had come so far.
    QTest::qWait(50);
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
}

TEST_F(ReportBugWindow, EscapeClosesTheWindow)
{
    type(get<QLineEdit>("txtSubject"), QStringLiteral("x"));
    // The key goes to the field, as it would while typing, and has to pass on from there to the
    // window.
    QTest::keyClick(&get<QLineEdit>("txtSubject"), Qt::Key_Escape);
    EXPECT_TRUE(closed());
    EXPECT_EQ(m_sink.connectionCount(), 0);
}

TEST_F(ReportBugWindow, ChoosingItAgainBringsTheSameFormAndANewOneAfterClosing)
{
    winReportBug* first = &window();
    type(get<QLineEdit>("txtSubject"), QStringLiteral("bleibt"));
    m_windows.show(AppWindows::Window::ReportBug);
    EXPECT_EQ(winReportBug::existing(), first);
    EXPECT_EQ(get<QLineEdit>("txtSubject").text(), QStringLiteral("bleibt"));
    first->close();
    ASSERT_TRUE(closed());
    // The lookup opens a new window here. Its empty field is the proof, not the pointer, since a
    // new object may get the old one's address and first must not be used after the close.
    EXPECT_TRUE(get<QLineEdit>("txtSubject").text().isEmpty());
}

} // namespace
