/*
 * Drives one send tab, standard or mass, from typing to the gateway's answer. The constructor
 * builds the controls; the chosen route then sets m_gateway, the message limit, the counter and
 * the send-time panel. A click on the send button copies the inputs into an SmsSend, held in
 * m_send while the request is open, which also locks out a second send. Either outcome of
 * HTTPSendSMS goes through endSend, which releases the lock and hands the copy back, so logging
 * and clearing work from what was sent and not from what the fields hold by then.
 */
#include "mainwindow/Composer.h"

#include "controls/ControlText.h"
#include "controls/DesignLayout.h"
#include "controls/HelpButton.h"
#include "controls/MaskedField.h"
#include "controls/RoundRectangle.h"
#include "controls/TextArea.h"
#include "core/App.h"
#include "core/MyGrowlMBS.h"
#include "core/SentMessages.h"
#include "core/Translations.h"
#include "gateway/GatewayPage.h"
#include "gateway/GatewaySocket.h"
#include "gateway/RouteBook.h"
#include "gateway/SendAnswer.h"
#include "gateway/SendPreparation.h"
#include "mainwindow/MassReceiverHelp.h"
#include "mainwindow/ReceiverBox.h"
#include "mainwindow/SendTimeText.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/LineEnds.h"
#include "platform/Notifier.h"
#include "platform/Platform.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

using ControlText::addPlainLabel;
using ControlText::literalCaption;

namespace {

using Lock = DesignLayout::Lock;
using Locks = DesignLayout::Locks;

const Locks topLeft = Locks(Lock::Left) | Lock::Top;
const Locks bottomLeft = Locks(Lock::Left) | Lock::Bottom;
// The right edge of the tab's status and send labels, which no control passes.
constexpr int routeMenuRight = 539;

// Labels show what the gateway or the settings hold, with CR line ends.
QLabel* addLabel(DesignLayout& layout, QWidget* parent, const QString& name, QRect design, Locks locks,
                 const QString& text, Qt::Alignment alignment)
{
    return addPlainLabel(layout, parent, name, design, LineEnds::toDisplay(text), alignment | Qt::AlignVCenter, locks);
}

QLabel* addCaption(DesignLayout& layout, QWidget* parent, const QString& name, QRect design, Locks locks,
                   const QString& text)
{
    return addLabel(layout, parent, name, design, locks, text, Qt::AlignRight);
}

TextArea* addTextArea(DesignLayout& layout, QWidget* parent, const QString& name, QRect design, int limit)
{
    auto* area = new TextArea(parent);
    area->setObjectName(name);
    layout.place(area, design);
    // For the message area this is only a starting value: popupGateway_Change replaces it with the
    // limit of the chosen route.
    area->setLimitText(limit);
    area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of going into the text.
    area->setTabChangesFocus(true);
    return area;
}

MaskedField* addMaskedField(DesignLayout& layout, QWidget* parent, const QString& name, QRect design, const char* mask)
{
    auto* field = new MaskedField(QLatin1String(mask), parent);
    field->setObjectName(name);
    layout.place(field, design);
    return field;
}

void enableAll(std::initializer_list<QWidget*> controls, bool enabled)
{
    for (QWidget* control : controls)
        control->setEnabled(enabled);
}

} // namespace

// What tells the two tabs apart: their controls' names, places and captions.
struct Composer::Design
{
    // Keeps object names distinct between the tabs, as in btnSendStandard and btnSendMass.
    QString suffix;
    // The caption labels end in nothing on the standard tab and in "1" on the mass tab.
    QString labelSuffix;
    int gatewayTop;
    int messageTop;
    // Both message areas end at the same height, above the status label at 306: 113 + 181 and 205
    // + 89 are both 294.
    int messageHeight;
    QString radioNowCaption;
    QString radioScheduleCaption;
};

// The order of the calls matters: setFocusOrder and the _Open methods use the controls that
// buildControls creates. No route is applied here; that waits until the menu has rows and
// popupGateway_Change runs.
Composer::Composer(Kind kind, App& app, const RouteBook& routes, DesignLayout& layout, QWidget* page, QObject* parent)
    : QObject(parent), m_kind(kind), m_app(app), m_layout(layout), m_routes(routes)
{
    // Filled by position, so the values must follow the order of Design's fields: 82, 113 and 181
    // are gatewayTop, messageTop and messageHeight.
    const Design design = kind == Kind::Standard
                              ? Design{QStringLiteral("Standard"),
                                       QString(),
                                       82,
                                       113,
                                       181,
                                       literalCaption(Translations::winMainlblScheduleradioSMSNow()),
                                       literalCaption(Translations::winMainlblScheduleradioSMSSchedule())}
                              : Design{QStringLiteral("Mass"),
                                       QStringLiteral("1"),
                                       172,
                                       205,
                                       89,
                                       QStringLiteral("Massen-SMS sofort senden"),
                                       QStringLiteral("Massen-SMS zeitversetzt senden")};
    buildControls(design, layout, page);
    setFocusOrder();

    txtAreaMessage_Open();
    txtDate_Open();
    if (m_kind == Kind::Standard)
        txtTime_Open();
}

Composer::~Composer() = default;

// The controls get page or RoundTime as their Qt parent, which deletes them; the members only
// point to them. The socket belongs to the Composer itself.
void Composer::buildControls(const Design& design, DesignLayout& layout, QWidget* page)
{
    const QString& suffix = design.suffix;
    const QString& labelSuffix = design.labelSuffix;

    lblReceiver = addCaption(layout, page, QStringLiteral("lblStandardReceiver") + labelSuffix, {46, 51, 100, 20},
                             topLeft, Translations::winMainlblStandardReceiver());
    // Only one of the two receiver inputs is made. receiverText, clearReceiver, setReceiver and
    // setReceiverRows tell the tabs apart by whether cmbReceiver is null, so it has to stay null
    // on the mass tab.
    if (m_kind == Kind::Standard) {
        cmbReceiver = new QComboBox(page);
        cmbReceiver->setObjectName(QStringLiteral("cmbReceiver"));
        layout.place(cmbReceiver, {158, 50, 269, 20});
        ReceiverBox::prepare(*cmbReceiver);
        // Editing the receiver clears the last send's status here; the mass receiver area has no
        // such connection, so there the status stays until the message changes or the route menu
        // is pressed.
        connect(cmbReceiver, &QComboBox::editTextChanged, this, &Composer::cmbReceiver_Change);
    } else {
        txtAreaReceiverMass = addTextArea(layout, page, QStringLiteral("txtAreaReceiverMass"), {158, 50, 269, 110}, 0);
        HelpButtonMassSMS = layout.add<HelpButton>(page, "HelpButtonMassSMS", {461, 51, 25, 25});
        // A click on the help leaves the focus in the field the user was writing in.
        HelpButtonMassSMS->setFocusPolicy(Qt::NoFocus);
        connect(HelpButtonMassSMS, &HelpButton::Action, this, &Composer::HelpButtonMassSMS_Action);
    }

    lblGateway = addCaption(layout, page, QStringLiteral("lblStandardGateway") + labelSuffix,
                            {46, design.gatewayTop + 1, 100, 20}, topLeft, Translations::winMainlblStandardGateway());
    popupGateway = new QComboBox(page);
    popupGateway->setObjectName(QStringLiteral("popupGateway") + suffix);
    layout.place(popupGateway, {158, design.gatewayTop, 269, 20});
    connect(popupGateway, &QComboBox::currentIndexChanged, this, &Composer::popupGateway_Change);
    // Without the filter, eventFilter would see neither the mouse press that clears the status nor
    // the wheel events it has to swallow.
    popupGateway->installEventFilter(this);

    lblMessage = addCaption(layout, page, QStringLiteral("lblStandardMessage") + labelSuffix,
                            {46, design.messageTop + 1, 100, 20}, topLeft, Translations::winMainlblStandardMessage());
    txtAreaMessage = addTextArea(layout, page, QStringLiteral("txtAreaMessage") + suffix,
                                 {158, design.messageTop, 269, design.messageHeight}, 1071);
    // The signal comes for changes made by the program too, so setMessageText and the clearing
    // after a send also renew the counter and empty lblStatus.
    connect(txtAreaMessage, &QPlainTextEdit::textChanged, this, &Composer::txtAreaMessage_TextChange);

    lblSMSStatus = addLabel(layout, page, QStringLiteral("lblSMSStatus") + suffix, {158, 306, 381, 20}, topLeft, {},
                            Qt::AlignLeft);

    buildSendTimePanel(design, layout, page);

    lblCredit = addCaption(layout, page, QStringLiteral("lblStandardCredit") + labelSuffix, {46, 542, 100, 20},
                           bottomLeft, Translations::winMainlblStandardCredit());
    lblGuthaben = addLabel(layout, page, QStringLiteral("lblGuthaben") + suffix, {152, 542, 88, 20}, bottomLeft, {},
                           Qt::AlignLeft);

    btnSend = new QPushButton(page);
    btnSend->setObjectName(QStringLiteral("btnSend") + suffix);
    layout.place(btnSend, {252, 542, 80, 20}, bottomLeft);
    btnSend->setText(literalCaption(Translations::winMainBtnSend()));
    btnSend->setDefault(true);
    connect(btnSend, &QPushButton::clicked, this, &Composer::btnSend_Action);

    lblStatus = addLabel(layout, page, QStringLiteral("lblStatus") + suffix, {361, 533, 178, 35}, bottomLeft, {},
                         Qt::AlignRight);
    lblStatus->setWordWrap(true);
    // Green because this label shows nothing but the text of an accepted send; refusals and
    // failures go to a dialog.
    QPalette palette = lblStatus->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 128, 0));
    lblStatus->setPalette(palette);

    // A send stays open until one of these two signals arrives: both handlers call endSend, and
    // nothing else enables the send button again.
    HTTPSendSMS = new GatewaySocket(QStringLiteral("HTTPSendSMS") + suffix, 0, this);
    connect(HTTPSendSMS, &GatewaySocket::pageReceived, this, &Composer::HTTPSendSMS_PageReceived);
    connect(HTTPSendSMS, &GatewaySocket::failed, this, &Composer::HTTPSendSMS_Failed);
}

// Both send-time panels stand at the same place on their tabs and start hidden.
void Composer::buildSendTimePanel(const Design& design, DesignLayout& layout, QWidget* page)
{
    const QString& suffix = design.suffix;
    const QString& labelSuffix = design.labelSuffix;

    // The rectangles of the panel's children are given in the page's design coordinates, not
    // relative to the panel: the heading at 118, 344 lies 19 to the right of and 6 below the
    // panel's corner at 99, 338.
    RoundTime = layout.add<RoundRectangle>(page, QStringLiteral("RoundTime") + suffix, {99, 338, 387, 170});
    // Shown by popupGateway_Change once a schedulable route is chosen.
    RoundTime->hide();

    lblSchedule = addLabel(layout, RoundTime, QStringLiteral("lblSchedule") + labelSuffix, {118, 344, 109, 20}, topLeft,
                           Translations::winMainlblSchedulelblSchedule(), Qt::AlignLeft);
    QFont bold = lblSchedule->font();
    bold.setBold(true);
    lblSchedule->setFont(bold);

    radioSMSNow = layout.add<QRadioButton>(RoundTime, QStringLiteral("radioSMSNow") + suffix, {147, 374, 320, 20});
    radioSMSNow->setText(design.radioNowCaption);
    // Checked before the signal is connected: the handler would call enableSendTime, which uses
    // the date and time controls that are created only further down.
    radioSMSNow->setChecked(true);
    connect(radioSMSNow, &QRadioButton::toggled, this, &Composer::radioSMSNow_Action);
    // Shares the parent RoundTime with radioSMSNow, which is what makes Qt treat the two as one
    // exclusive group.
    radioSMSSchedule =
        layout.add<QRadioButton>(RoundTime, QStringLiteral("radioSMSSchedule") + suffix, {147, 406, 320, 20});
    radioSMSSchedule->setText(design.radioScheduleCaption);
    connect(radioSMSSchedule, &QRadioButton::toggled, this, &Composer::radioSMSSchedule_Action);

    lblDate = addCaption(layout, RoundTime, QStringLiteral("lblDate") + labelSuffix, {147, 438, 70, 20}, topLeft,
                         Translations::winMainlblSchedulelblDate());
    txtDate = addMaskedField(layout, RoundTime, QStringLiteral("txtDate") + suffix, {225, 438, 82, 22},
                             SendTimeText::dateMask);
    lblTime = addCaption(layout, RoundTime, QStringLiteral("lblTime") + labelSuffix, {317, 438, 65, 20}, topLeft,
                         Translations::winMainlblSchedulelblTime());
    txtTime = addMaskedField(layout, RoundTime, QStringLiteral("txtTime") + suffix, {387, 438, 50, 22},
                             SendTimeText::timeMask);
    // Matches the "send now" button that starts out checked; enableSendTime switches the labels
    // from then on.
    lblDate->setEnabled(false);
    lblTime->setEnabled(false);
    // Unlike the standard tab's, the mass date and time fields start enabled beside disabled labels.
    if (m_kind == Kind::Standard) {
        txtDate->setEnabled(false);
        txtTime->setEnabled(false);
    } else {
        connect(txtTime, &MaskedField::keyDown, this, &Composer::txtTime_KeyDown);
    }

    lblNotice = addLabel(layout, RoundTime, QStringLiteral("lblNotice") + labelSuffix, {118, 470, 349, 31}, topLeft,
                         Translations::winMainlblSchedulelblNotice(), Qt::AlignLeft);
    lblNotice->setWordWrap(true);
    QFont small = lblNotice->font();
    small.setPixelSize(10);
    lblNotice->setFont(small);
}

// Each tab keeps its own order; a send-time panel's inputs come after the route and the message, before
// the send button. Qt skips hidden and disabled controls.
void Composer::setFocusOrder()
{
    if (m_kind == Kind::Standard)
        DesignLayout::setTabChain(
            {cmbReceiver, popupGateway, txtAreaMessage, radioSMSNow, radioSMSSchedule, txtDate, txtTime, btnSend});
    else
        DesignLayout::setTabChain({txtAreaMessage, popupGateway, radioSMSSchedule, txtDate, txtTime, radioSMSNow,
                                   btnSend, txtAreaReceiverMass});
}

// Has to name the control that stands first in setFocusOrder's chain for the same tab.
QWidget* Composer::firstControl() const
{
    return m_kind == Kind::Standard ? static_cast<QWidget*>(cmbReceiver) : txtAreaMessage;
}

bool Composer::sendTimePanelShown() const
{
    // isHidden tells whether the panel itself was hidden; isVisible would also be false for a
    // shown panel whenever its tab is not the front one.
    return !RoundTime->isHidden();
}

MessageCounter::Tab Composer::counterTab() const
{
    return m_kind == Kind::Standard ? MessageCounter::Tab::Standard : MessageCounter::Tab::Mass;
}

GatewayType::Menu Composer::menu() const
{
    return m_kind == Kind::Standard ? GatewayType::Menu::Standard : GatewayType::Menu::Mass;
}

// The mouse press is only watched and still reaches the combo box, which opens its menu on it; the
// wheel event ends here, because true marks it as handled.
bool Composer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != popupGateway)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress)
        popupGateway_MouseDown();
    // Qt's combo box steps through its rows under the wheel; the route changes only by a choice from the
    // open menu, never by scrolling past the closed one.
    if (event->type() == QEvent::Wheel)
        return true;
    return QObject::eventFilter(watched, event);
}

// With the signals blocked popupGateway_Change does not run, so m_gateway, the message limit and
// the panel stay as the last route left them while the menu is empty.
void Composer::clearRouteMenu()
{
    const QSignalBlocker blocker(popupGateway);
    popupGateway->clear();
}

// Fills the menu and selects its first row without applying it: the blocker lasts to the end of
// the method, so m_gateway still holds the earlier route until takeChosenRoute is called.
void Composer::setRouteRows(const QStringList& rows)
{
    const QSignalBlocker blocker(popupGateway);
    popupGateway->clear();
    popupGateway->addItems(rows);
    // An empty list leaves no row selected (-1), and takeChosenRoute then finds no route and
    // changes nothing.
    popupGateway->setCurrentIndex(popupGateway->count() > 0 ? 0 : -1);
    // A row names the route and its price: the menu grows to the right, as far as the tab's other controls
    // reach, so that the chosen row shows whole.
    m_layout.widen(popupGateway, ControlText::comboBoxWidth(*popupGateway), routeMenuRight);
}

// Applies the row that setRouteRows selected silently, just as if the user had chosen it.
void Composer::takeChosenRoute()
{
    popupGateway_Change();
}

void Composer::setCredit(const QString& text)
{
    lblGuthaben->setText(text);
}

// Does nothing on the mass tab, where receivers are typed into a plain area without rows to choose
// from.
void Composer::setReceiverRows(ReceiverRows rows)
{
    if (cmbReceiver != nullptr)
        ReceiverBox::setRows(*cmbReceiver, std::move(rows));
}

void Composer::setReceiver(const QString& receiver)
{
    if (cmbReceiver != nullptr)
        cmbReceiver->setCurrentText(receiver);
    else
        txtAreaReceiverMass->setText(receiver);
}

void Composer::setMessageText(const QString& text)
{
    txtAreaMessage->setText(text);
}

void Composer::focusMessage()
{
    txtAreaMessage->setFocus();
}

void Composer::setMessageReadOnly(bool readOnly)
{
    txtAreaMessage->setReadOnly(readOnly);
}

void Composer::txtAreaMessage_Open()
{
    txtAreaMessage->setReadOnly(m_app.settings().disableText());
}

// Because this clears the status on every change, HTTPSendSMS_PageReceived must empty the message
// area before it shows its success text.
void Composer::txtAreaMessage_TextChange()
{
    lblStatus->clear();
    Counter();
}

void Composer::cmbReceiver_Change()
{
    lblStatus->clear();
}

void Composer::HelpButtonMassSMS_Action()
{
    m_app.platform().dialogs.information(massReceiverHelp());
}

void Composer::Counter()
{
    // The price is looked up anew on each call, and a route without a known price counts as 0.0.
    // The text is taken as plainText, the same form that input passes on to a send.
    const std::optional<QString> label = MessageCounter::label(
        counterTab(), m_gateway, m_routes.price(m_gateway).value_or(0.0), txtAreaMessage->plainText());
    // Without a label the status line keeps its former text.
    if (label)
        lblSMSStatus->setText(*label);
}

// Runs on the user's choice and from takeChosenRoute. It finds the route by the row's text, not
// its index, so the rows must read as GatewayType::byMenuRow expects them for this tab's menu.
void Composer::popupGateway_Change()
{
    // An empty menu or an unknown row gives null; the route in force then stays, with its limit
    // and its panel.
    const GatewayType* route = GatewayType::byMenuRow(popupGateway->currentText(), menu());
    if (route == nullptr)
        return;
    // Stored before Counter runs, which reads m_gateway for the price and the label.
    m_gateway = route->code;
    txtAreaMessage->setLimitText(route->limit(menu()));
    Counter();
    RoundTime->setVisible(route->schedulable);
    // Sent on each applied route, even when the panel was already shown or hidden as before;
    // receivers ask sendTimePanelShown for the state.
    emit sendTimePanelChanged();
}

// Opening the route menu counts as starting the next message, so the last send's success text goes
// even when the route stays the same.
void Composer::popupGateway_MouseDown()
{
    lblStatus->clear();
}

// On the mass tab the first switch of the radio buttons also brings the fields, which start
// enabled, in step with their labels.
void Composer::enableSendTime(bool enabled)
{
    enableAll({lblDate, lblTime, txtDate, txtTime}, enabled);
}

// toggled comes from both buttons at each switch, so each handler acts only when its own button is
// the checked one. Choosing the schedule makes this one run with radioSMSNow unchecked and do
// nothing, while radioSMSSchedule_Action enables the fields; the order of the two signals does not
// matter.
void Composer::radioSMSNow_Action()
{
    if (radioSMSNow->isChecked())
        enableSendTime(false);
}

void Composer::radioSMSSchedule_Action()
{
    if (radioSMSSchedule->isChecked())
        enableSendTime(true);
}

// The standard tab starts with today's date and the time now; the mass tab shows the date only as a cue.
void Composer::txtDate_Open()
{
    // Read once, when the tab is built; a program left open past midnight still shows the day it
    // was started.
    const QDateTime now = m_app.platform().clock.now();
    if (m_kind == Kind::Standard)
        txtDate->setText(SendTimeText::dateText(now));
    else
        txtDate->setCueText(SendTimeText::dateText(now));
}

void Composer::txtTime_Open()
{
    txtTime->setText(SendTimeText::timeText(m_app.platform().clock.now()));
}

// Every key renews the hint; the key itself goes on to the field.
void Composer::txtTime_KeyDown(const QString& /*key*/)
{
    txtTime->setCueText(SendTimeText::massTimeCue(m_app.platform().clock.now()));
}

// The text as shown, for the combo box whatever stands in its edit line, chosen or typed.
// HTTPSendSMS_PageReceived compares it with the copy kept in the send, so both must come from this
// method.
QString Composer::receiverText() const
{
    return cmbReceiver != nullptr ? cmbReceiver->currentText() : txtAreaReceiverMass->plainText();
}

void Composer::clearReceiver()
{
    if (cmbReceiver != nullptr)
        cmbReceiver->setEditText(QString());
    else
        txtAreaReceiverMass->setText(QString());
}

// A snapshot of the tab at this moment. Date and time are taken even when the panel is hidden;
// SendPreparation uses them only for schedulable routes.
ComposerInput Composer::input() const
{
    ComposerInput input;
    input.sender = m_app.settings().sender();
    input.receiverField = receiverText();
    input.message = txtAreaMessage->plainText();
    input.route = m_gateway;
    input.sendNow = radioSMSNow->isChecked();
    input.date = txtDate->text();
    input.time = txtTime->text();
    return input;
}

// Prepares the send, then lets the standard tab refuse it or the mass tab ask for confirmation,
// and only after that sets m_send and starts the request. A refusal or a cancel therefore leaves
// the button enabled and the fields as they were.
void Composer::btnSend_Action()
{
    // One send at a time per tab: a second click while it is open sends nothing.
    if (m_send)
        return;
    Platform& platform = m_app.platform();
    SendPreparation prepared;
    if (m_kind == Kind::Standard) {
        prepared = SendPreparation::single(input());
        if (!prepared.sms) {
            platform.dialogs.message(prepared.refusal);
            return;
        }
    } else {
        // bulk always sets sms, so it is read without the check that the standard tab needs.
        prepared = SendPreparation::bulk(input());
        // Stored before the question, so it holds the new list even when the user cancels.
        m_receiverMass = prepared.sms->receiver;
        // The send is fixed before the question: what the user confirms is what goes out.
        if (!platform.dialogs.askOkCancel(
                QStringLiteral("Möchten Sie wirklich die SMS an obenstehende Empfänger versenden? Ein Abbruch ist "
                               "nach Bestätigung nicht mehr möglich."),
                QStringLiteral("Jetzt Senden?")))
            return;
    }
    // Set before the request starts, because the handlers take the sent data from here.
    m_send = *prepared.sms;
    btnSend->setEnabled(false);
    // Read after the button was disabled, when Qt has already moved the focus on. Read earlier, it
    // would be the button itself, and endSend would take Qt's own move for one made by the user.
    m_focusDuringSend = btnSend->window()->focusWidget();
    HTTPSendSMS->get(GatewayRequests(m_app.serviceBaseUrl()).send(m_app.settings().appKey(), *m_send));
}

// Both outcomes call this first. It copies the send before it resets m_send, and returns an empty
// SmsSend if none was open.
SmsSend Composer::endSend()
{
    const SmsSend sms = m_send.value_or(SmsSend());
    m_send.reset();
    btnSend->setEnabled(true);
    // The disabled button gave the focus away; the next message is written where the last one was,
    // unless the user has put the focus somewhere meanwhile.
    const QWidget* focus = txtAreaMessage->window()->focusWidget();
    // An unchanged focus means that the user went nowhere else; no focus at all is treated the
    // same way.
    if (focus == nullptr || focus == m_focusDuringSend)
        txtAreaMessage->setFocus();
    // Dropped with the send, so no pointer to a control is kept between sends.
    m_focusDuringSend = nullptr;
    return sms;
}

void Composer::HTTPSendSMS_PageReceived(const GatewayPage& page)
{
    // Ends the send before a dialog can open, so the tab is ready again by then. The route menu
    // and the fields may have changed while the request was open, which is why the log row is
    // built from sms.
    const SmsSend sms = endSend();
    const SendAnswer answer = SendAnswer::read(page.content);
    if (answer.accepted) {
        // The sent log holds standard sends only.
        const bool logged =
            m_kind != Kind::Standard ||
            SentMessages(m_app.DBprefs())
                .append(m_app.platform().clock.now(), {sms.route, sms.receiverField, sms.text, answer.messageId});
        // The user may have started the next message meanwhile; only what was sent is cleared.
        if (receiverText() == sms.receiverField)
            clearReceiver();
        // sms.text went through LineEnds::fromDisplay, so it is compared with text(); the
        // plainText() it was made from has other line ends and would not match a message of
        // several lines.
        if (txtAreaMessage->text() == sms.text)
            txtAreaMessage->setText(QString());
        // After the fields were emptied, whose change handlers empty the status label.
        lblStatus->setText(answer.text);
        if (m_app.settings().useGrowl())
            m_app.platform().notifier.notify(
                {MyGrowlMBS::DefaultNotification(), QStringLiteral("SMS erfolgreich gesendet"), answer.text, 0});
        // The SMS is out, but the sent log lacks it: the user has to know.
        if (!logged)
            m_app.DisplayDatabaseError(false);
    } else {
        // Receiver and message stay in place after a refusal, so the user can correct them and
        // send again.
        m_app.platform().dialogs.message(answer.text);
    }
    // Comes after an accepted and a refused answer alike, but not after HTTPSendSMS_Failed, where
    // the gateway gave no answer.
    emit sendAnswered();
}

void Composer::HTTPSendSMS_Failed(const QString& errorText)
{
    // The returned copy is dropped on purpose: without an answer nothing is logged or cleared, and
    // only the button and the focus have to be restored.
    static_cast<void>(endSend());
    m_app.platform().dialogs.message(SendAnswer::failureText(errorText));
}
