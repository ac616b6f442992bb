/*
 * Shows the bug report form and mails its content through a socket that the window owns.
 * buildControls() makes the controls and the socket, and only then sets the focus order and
 * connects the handlers, which need them all to exist. btnSend_Action() gathers the form, has the
 * mail composed, queues it on Socket1 and starts the sending. The result comes back as a socket
 * signal: MailSent closes the window, the two error signals show a message and leave the form
 * open.
 */
#include "support/winReportBug.h"

#include "controls/ControlText.h"
#include "controls/DesignLayout.h"
#include "core/App.h"
#include "platform/Dialogs.h"
#include "platform/LineEnds.h"
#include "platform/SMTPSocket.h"
#include "support/BugReportMail.h"

#include "BuildSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace {

constexpr QSize designSize{514, 461};
constexpr int largeTextPixels = 12;

// Keeps the control's font but for its size, set in pixels, and returns the same pointer in its
// own type, so that a control can be made, enlarged and assigned in one expression.
template <typename T> T* largeText(T* control)
{
    QFont font = control->font();
    font.setPixelSize(largeTextPixels);
    control->setFont(font);
    return control;
}

} // namespace

winReportBug::winReportBug(App& app)
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      m_app(app)
{
    // Closing deletes the window and with it its children, Socket1 among them.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("winReportBug"));
    setWindowTitle(QStringLiteral("Fehler melden"));
    setFixedSize(designSize);
    buildControls();
}

winReportBug::~winReportBug() = default;

void winReportBug::buildControls()
{
    m_layout = new DesignLayout(*this, designSize);
    // Labels stand right-aligned beside their fields by default; Label2 and lblWait set another
    // alignment after they are made.
    const auto label = [this](const char* name, QRect design, const QString& text) {
        return ControlText::addPlainLabel(*m_layout, this, name, design, text, Qt::AlignRight | Qt::AlignVCenter);
    };

    StaticText4 = largeText(label("StaticText4", {20, 137, 76, 20}, QStringLiteral("Betreff:")));
    txtSubject = largeText(m_layout->add<QLineEdit>(this, "txtSubject", {104, 135, 390, 24}));

    txtBody = largeText(m_layout->add<QPlainTextEdit>(this, "txtBody", {104, 169, 390, 170}));
    txtBody->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtBody->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lines wrap at the width of the field, which is why the horizontal scroll bar can stay off.
    txtBody->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on to the next control instead of entering a tab character; otherwise the keyboard
    // could not get past this field with Tab.
    txtBody->setTabChangesFocus(true);

    StaticText5 = largeText(label("StaticText5", {20, 170, 76, 20}, QStringLiteral("Nachricht:")));

    btnSend = largeText(m_layout->add<QPushButton>(this, "btnSend", {306, 421, 90, 26}));
    btnSend->setText(QStringLiteral("Absenden"));
    // Enter in one of the single-line fields presses this button, while in txtBody it starts a new
    // line.
    btnSend->setDefault(true);

    // The window is the socket's parent, so no delete is needed. The socket takes its clock from
    // the app's platform.
    Socket1 = new SMTPSocket(m_app.platform().clock, this);
    Socket1->setObjectName(QStringLiteral("Socket1"));

    // No maximum: an activity bar that moves without telling how far the mail has got.
    ProgressBar1 = m_layout->add<QProgressBar>(this, "ProgressBar1", {130, 425, 160, 18});
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();

    popupBug = m_layout->add<QComboBox>(this, "popupBug", {104, 102, 390, 24});
    fillBugKinds();

    Label1 = label("Label1", {20, 104, 76, 20}, QStringLiteral("Fehler:"));

    btnCancel = m_layout->add<QPushButton>(this, "btnCancel", {404, 421, 90, 26});
    btnCancel->setText(QStringLiteral("Abbruch"));
    // Buttons in a QDialog are auto-default from the start and take over the Enter key while they
    // have the focus. With that off here, btnSend stays the default button.
    btnCancel->setAutoDefault(false);

    // The literal uses the program's CR as its line end, so it goes through LineEnds::toDisplay()
    // before the label gets it.
    Label2 = label("Label2", {20, 14, 474, 80},
                   LineEnds::toDisplay(QStringLiteral(
                       "Hier können Sie Fehlern, Abstürze oder Bugs melden. Bitte füllen Sie dazu die "
                       "untenstehenden Felder so ausführlich wie möglich aus. Entsprechendes Feedback ermöglicht "
                       "uns den Fehler leichter zu finden und in zukünftigen Versionen zu beheben.\rVielen Dank.")));
    // Replaces the right alignment from the label helper; the long paragraph also needs word wrap
    // to fit its 474 pixels.
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setWordWrap(true);

    lblWait = label("lblWait", {20, 425, 104, 18}, QStringLiteral("Bitte warten ..."));
    lblWait->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblWait->hide();

    chkAnswer = m_layout->add<QCheckBox>(this, "chkAnswer", {104, 347, 390, 20});
    chkAnswer->setText(QStringLiteral("Ja, ich möchte ein Antwort erhalten"));

    Label3 = label("Label3", {20, 377, 76, 20}, QStringLiteral("E-Mail"));
    txtEmail = m_layout->add<QLineEdit>(this, "txtEmail", {104, 375, 390, 24});
    // Matches the check box, which starts unticked; chkAnswer_Action() enables the field later.
    txtEmail->setEnabled(false);

    // Runs after the last control is made, because buddies and the tab chain take pointers to the
    // controls.
    setFocusOrder();
    m_layout->apply();
    connectHandlers();
}

void winReportBug::fillBugKinds()
{
    popupBug->addItem(QStringLiteral("Absturz des Programms"));
    popupBug->addItem(QStringLiteral("Fehlermeldung des Programms"));
    popupBug->addItem(QStringLiteral("Das Programm macht etwas anderes als erwartet"));
    // The separator takes an index of its own: the three faults are 0 to 2, the separator is 3,
    // and the last two entries are 4 and 5. The report uses the entry's text, not its index, so
    // the order can change without changing the mail.
    popupBug->insertSeparator(popupBug->count());
    popupBug->addItem(QStringLiteral("Wünsche für zukünftige Programmversionen"));
    popupBug->addItem(QStringLiteral("Sonstiges"));
    popupBug->setCurrentIndex(0);
}

void winReportBug::setFocusOrder()
{
    Label1->setBuddy(popupBug);
    StaticText4->setBuddy(txtSubject);
    StaticText5->setBuddy(txtBody);
    Label3->setBuddy(txtEmail);
    // Qt would otherwise tab in the order of creation, where btnSend comes before popupBug. The
    // chain follows the window from top to bottom, and Tab passes over txtEmail while it is
    // disabled.
    DesignLayout::setTabChain({popupBug, txtSubject, txtBody, chkAnswer, txtEmail, btnSend, btnCancel});
    popupBug->setFocus();
}

void winReportBug::connectHandlers()
{
    connect(btnSend, &QPushButton::clicked, this, &winReportBug::btnSend_Action);
    connect(Socket1, &SMTPSocket::ServerError, this, &winReportBug::Socket1_ServerError);
    connect(Socket1, &SMTPSocket::Error, this, &winReportBug::Socket1_Error);
    connect(Socket1, &SMTPSocket::MailSent, this, &winReportBug::Socket1_MailSent);
    connect(btnCancel, &QPushButton::clicked, this, &winReportBug::btnCancel_Action);
    // toggled also comes when code changes the box, so the address field follows in that case too.
    connect(chkAnswer, &QCheckBox::toggled, this, &winReportBug::chkAnswer_Action);
}

void winReportBug::btnSend_Action()
{
    // Host and port are read again at each press, so the mail goes to the server the app names at
    // that moment.
    const MailServer& server = m_app.bugReportServer();
    Socket1->setAddress(server.host);
    Socket1->setPort(server.port);
    // The values fill BugReportForm by position. Four of its fields are QString, so swapping two
    // of them would still compile and put the texts in the wrong places. Subject and message are
    // turned back to the program's line ends.
    const BugReportForm form{popupBug->currentText(), LineEnds::fromDisplay(txtSubject->text()),
                             LineEnds::fromDisplay(txtBody->toPlainText()), chkAnswer->isChecked(), txtEmail->text()};
    Socket1->appendMessage(BugReportMail::compose(form, m_app.platform().systemInformation,
                                                  QString::fromUtf8(BuildSettings::BugReportMailbox)));
    // The wait look goes on before SendMail(), so that an Error signalled from inside that call
    // can still take it off; the other way round it would stay on after the failure.
    showWaiting(true);
    Socket1->SendMail();
}

void winReportBug::Socket1_ServerError(int, const QString& replyText, const EmailMessage&)
{
    // The form stays as it is, the wait look included, so that the user may send again.
    m_app.platform().dialogs.message(QStringLiteral("Error: ") + replyText);
}

void winReportBug::Socket1_Error(const QString& reason, const EmailMessage&)
{
    // Nothing will come of the mail: the window stops waiting unless another one is still under way.
    if (Socket1->queued() == 0)
        showWaiting(false);
    // The message comes last and no member is used after it, since the window may be closed while
    // the message is open.
    m_app.platform().dialogs.message(QStringLiteral("Error: ") + reason);
}

void winReportBug::Socket1_MailSent()
{
    // The waiting ends before the message appears, so the window does not look busy while the user
    // reads that the report was sent.
    showWaiting(false);
    // While the message is open the window may be closed and, by WA_DeleteOnClose, deleted. The
    // QPointer is then null, and close() is not called on an object that is gone.
    QPointer<winReportBug> self(this);
    m_app.platform().dialogs.message(QStringLiteral("Ihr Report wurde erfolgreich gesendet"));
    if (!self.isNull())
        close();
}

void winReportBug::btnCancel_Action()
{
    // Closes without asking, and what was typed into the form is lost with the window.
    close();
}

void winReportBug::chkAnswer_Action()
{
    // Unticking the box only disables the field and keeps the typed address. btnSend_Action()
    // passes that text on either way, together with the box's state, which decides whether it goes
    // into the report.
    txtEmail->setEnabled(chkAnswer->isChecked());
}

void winReportBug::showWaiting(bool waiting)
{
    // Only the look changes here; btnSend stays enabled, so a further mail can be queued while one
    // is under way.
    ProgressBar1->setVisible(waiting);
    lblWait->setVisible(waiting);
}
