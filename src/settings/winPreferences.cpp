/*
 * Builds the preferences window, fills it from the stored settings and hands the entries back on
 * OK. The constructor creates the controls, connects the handlers, marks the route rows and then
 * lets Event_Open() load the values, so that ticking a box there already runs its handler. On OK
 * form() gathers the entries in a PreferencesForm, which checks the passwords and yields the
 * change to store; a refusal or a failed write leaves the window open. Two flags tell whether
 * password fields still stand for a stored password, and a counter of running moves decides when
 * the window size is fixed again.
 */
#include "settings/winPreferences.h"

#include "controls/AKCore.h"
#include "controls/AKMoveTask.h"
#include "controls/ControlText.h"
#include "controls/DesignLayout.h"
#include "controls/RadioSelection.h"
#include "core/App.h"
#include "core/AppWindows.h"
#include "core/MainWindowLink.h"
#include "core/MyGrowlMBS.h"
#include "core/Settings.h"
#include "core/Translations.h"
#include "gateway/GatewayType.h"
#include "platform/Dialogs.h"
#include "platform/UrlOpener.h"
#include "settings/GatewayList.h"
#include "settings/GatewayListModel.h"
#include "settings/LimitedField.h"
#include "settings/SettingsFields.h"

#include "BuildSettings.h"

#include <QCheckBox>
#include <QColor>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <array>

using ControlText::literalCaption;
using ControlText::setLabel;
using Lock = DesignLayout::Lock;
using Locks = DesignLayout::Locks;

namespace {

constexpr double growSeconds = 0.25;
// Quadratic ease-in.
constexpr int growEasing = 1;

// What the password fields hold while they stand for the stored password: never the password itself, only
// as many hidden characters as show that one is set.
const QString& storedPasswordStandIn()
{
    // Eight bullets whatever the stored password; built once and returned by reference for the
    // life of the program.
    static const QString standIn(8, QChar(0x2022));
    return standIn;
}

// The routes of each table's rows, row by row from 0.
const std::array<const char*, 4> standardRoutes = {"1", "2", "3", "4"};
// The index is the row number: code "21" belongs to row 1, the third line of the table's text, as
// the first line holds the headings.
const std::array<const char*, 2> smartRoutes = {"20", "21"};
const std::array<const char*, 2> highQualityRoutes = {"10", "11"};

QString notificationInfoAddress()
{
    // For display in Label1: a run of slashes at the end is cut, however long it is; a click opens
    // the address uncut.
    QString address = QString::fromUtf8(BuildSettings::NotificationSystemInfoUrl);
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

// Needs to run before showRouteFlags(), since setCellState() ignores a row that is not marked.
// Where the table's text has fewer rows than there are routes, setCheckBoxCell() drops the
// surplus.
template <std::size_t N> void markRouteRows(GatewayList& list, const std::array<const char*, N>& routes)
{
    for (std::size_t row = 0; row < routes.size(); ++row)
        list.rows().setCheckBoxCell(static_cast<int>(row));
}

template <std::size_t N>
void showRouteFlags(GatewayList& list, const std::array<const char*, N>& routes, const SettingsValues& settings)
{
    for (std::size_t row = 0; row < routes.size(); ++row) {
        // A code without a route shows as unchecked rather than ending the loop.
        const GatewayType* route = GatewayType::byCode(QLatin1String(routes[row]));
        const bool on = route != nullptr && route->isEnabled(settings);
        list.rows().setCellState(static_cast<int>(row), on ? Qt::Checked : Qt::Unchecked);
    }
}

// A row that the table's text left out keeps its route's flag.
template <std::size_t N>
void readRouteFlags(const GatewayList& list, const std::array<const char*, N>& routes,
                    std::vector<std::pair<QString, bool>>& flags)
{
    for (std::size_t row = 0; row < routes.size(); ++row) {
        // An unmarked row adds no pair, and change() then leaves that route's flag alone. For the
        // others checked counts as on; an indeterminate state is read as off.
        if (list.rows().isCheckBoxCell(static_cast<int>(row)))
            flags.emplace_back(QLatin1String(routes[row]), list.rows().CellState(static_cast<int>(row)) == Qt::Checked);
    }
}

} // namespace

// The order matters: the handlers are connected before Event_Open() sets the stored values,
// because ticking chkAdmin, chkUser or chkDraftsAdmin there has to enable the dependent controls.
// The route rows are marked before it, or their states would be lost, and chkGrowl_Open() settles
// GrowlAvailable before it is read.
winPreferences::winPreferences(App& app) : QDialog(nullptr), m_app(app)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("winPreferences"));
    Layout();
    CreateControls();
    connectHandlers();
    listBoxStandardSMS_Open();
    listBoxSmartSMS_Open();
    listBoxHighQualitySMS_Open();
    chkGrowl_Open();
    lblGrowlInfo_Open();
    Label1_Open();
    Event_Open();
}

winPreferences::~winPreferences() = default;

void winPreferences::Layout()
{
    setWindowTitle(Translations::winPreferencesTitle());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    // The controls are placed for the full size; Event_Open() brings the window down to smallSize
    // as the last step of construction.
    resize(layoutSize);
    m_layout = new DesignLayout(*this, layoutSize);
}

void winPreferences::CreateControls()
{
    _CreateControls0();
    _CreateControls1();
    m_layout->apply();
    setFocusOrder();
}

// The buttons, the tab panel, and the General, Program and Security tabs.
void winPreferences::_CreateControls0()
{
    btnCancel = m_layout->add<QPushButton>(this, "btnCancel", {560, 505, 80, 20}, Locks(Lock::Right) | Lock::Bottom);
    btnCancel->setText(literalCaption(Translations::btnCancel()));
    // Keeps Enter with btnOK, the default button, when this one has the focus.
    btnCancel->setAutoDefault(false);

    btnOK = m_layout->add<QPushButton>(this, "btnOK", {468, 505, 80, 20}, Locks(Lock::Right) | Lock::Bottom);
    btnOK->setText(literalCaption(Translations::btnOK()));
    btnOK->setAutoDefault(false);
    btnOK->setDefault(true);

    TabPanel1 = m_layout->add<QTabWidget>(this, "TabPanel1", {20, 14, 621, 479},
                                          Locks(Lock::Left) | Lock::Top | Lock::Right | Lock::Bottom);
    std::array<QWidget*, 5> pages{};
    const std::array<QString, 5> captions = {
        Translations::winPreferencesTabGeneral(),  Translations::winPreferencesTabProgram(),
        Translations::winPreferencesTabGateways(), Translations::winPreferencesTabTemplates(),
        Translations::winPreferencesTabSecurity(),
    };
    // addTab() gives the page to the stack inside the tab widget, which is the parent that
    // follow() gets below; before the loop there would be none. Captions and pages share one
    // order, and pages 2 and 3 stay empty until _CreateControls1().
    for (std::size_t i = 0; i < pages.size(); ++i) {
        pages[i] = new QWidget;
        TabPanel1->addTab(pages[i], literalCaption(captions[i]));
    }
    TabPanel1->setCurrentIndex(0);
    // The pages' controls are placed in window coordinates, so they follow wherever the pages land.
    m_layout->follow(pages[0]->parentWidget());
    buildGeneralPage(pages[0]);
    buildProgramPage(pages[1]);
    buildSecurityPage(pages[4]);
}

// The account key above the sender.
void winPreferences::buildGeneralPage(QWidget* general)
{
    GroupBoxSender = m_layout->add<QGroupBox>(general, "GroupBoxSender", {30, 122, 440, 118});
    GroupBoxSender->setTitle(literalCaption(Translations::winPreferencesGeneralGroupBoxSender()));
    lblSender = m_layout->add<QLabel>(GroupBoxSender, "lblSender", {45, 204, 70, 22});
    setLabel(*lblSender, Translations::winPreferencesGenerallblSender());
    txtSender = m_layout->add<LimitedField>(GroupBoxSender, "txtSender", {120, 204, 200, 22});
    txtSender->setToolTip(SettingsFields::senderToolTip());
    radioText = m_layout->add<QRadioButton>(GroupBoxSender, "radioText", {45, 172, 400, 20});
    radioText->setText(literalCaption(Translations::winPreferencesGeneralradioText()));
    radioNumbers = m_layout->add<QRadioButton>(GroupBoxSender, "radioNumbers", {45, 148, 400, 20});
    radioNumbers->setText(literalCaption(Translations::winPreferencesGeneralradioNumbers()));
    // Checked ahead of connectHandlers(), so no mask is set here; Event_Open() calls the handler
    // of the stored kind itself.
    radioNumbers->setChecked(true);

    GroupBoxAppKey = m_layout->add<QGroupBox>(general, "GroupBoxAppKey", {30, 48, 440, 64});
    GroupBoxAppKey->setTitle(literalCaption(Translations::winPreferencesGeneralGroupBoxAppKey()));
    lblAppkey = m_layout->add<QLabel>(GroupBoxAppKey, "lblAppkey", {45, 76, 70, 22});
    setLabel(*lblAppkey, Translations::winPreferencesGenerallblAppkey());
    txtAppKey = m_layout->add<LimitedField>(GroupBoxAppKey, "txtAppKey", {120, 76, 150, 22});
    txtAppKey->setLimitText(SettingsFields::appKeyLength);
    txtAppKey->setToolTip(
        QStringLiteral("Tragen Sie hier Ihren persönlichen AppKey ein, den Sie von Kvelta erhalten haben."));
    btnHelp = m_layout->add<QPushButton>(GroupBoxAppKey, "btnHelp", {375, 77, 80, 20});
    btnHelp->setText(literalCaption(Translations::btnHelp()));
    btnHelp->setAutoDefault(false);
}

// The two check boxes, then the notice for a desktop without notifications.
void winPreferences::buildProgramPage(QWidget* program)
{
    GroupBoxProgramSettings = m_layout->add<QGroupBox>(program, "GroupBoxProgramSettings", {30, 48, 440, 172});
    GroupBoxProgramSettings->setTitle(literalCaption(Translations::winPreferencesProgramGroupProgramSettings()));
    chkUpdates = m_layout->add<QCheckBox>(GroupBoxProgramSettings, "chkUpdates", {45, 74, 410, 20});
    chkUpdates->setText(literalCaption(Translations::winPreferencesProgramchkUpdates()));
    chkGrowl = m_layout->add<QCheckBox>(GroupBoxProgramSettings, "chkGrowl", {45, 98, 410, 20});
    chkGrowl->setText(QStringLiteral("Desktop-Benachrichtigungen senden"));
    lblGrowlInfo = m_layout->add<QLabel>(GroupBoxProgramSettings, "lblGrowlInfo", {45, 126, 410, 84});
    setLabel(*lblGrowlInfo, QString(), true);
    lblGrowlInfo->hide();
    // A child of lblGrowlInfo, so hiding or showing that label takes the link along.
    Label1 = m_layout->add<QLabel>(lblGrowlInfo, "Label1", {45, 188, 410, 20});
    setLabel(*Label1, QString());
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Plain text in a QLabel is no link: the hand and the blue colour give the look, and the event
    // filter takes the click.
    Label1->setCursor(Qt::PointingHandCursor);
    QPalette link = Label1->palette();
    link.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label1->setPalette(link);
}

// The administrator above the user.
void winPreferences::buildSecurityPage(QWidget* security)
{
    GroupBox4 = m_layout->add<QGroupBox>(security, "GroupBox4", {30, 48, 440, 116});
    GroupBox4->setTitle(QStringLiteral("Administratorzugang"));
    chkAdmin = m_layout->add<QCheckBox>(GroupBox4, "chkAdmin", {45, 72, 410, 20});
    chkAdmin->setText(QStringLiteral("Administratorpasswort verwenden"));
    StaticText6 = m_layout->add<QLabel>(GroupBox4, "StaticText6", {45, 100, 110, 22});
    setLabel(*StaticText6, QStringLiteral("Passwort"));
    StaticText7 = m_layout->add<QLabel>(GroupBox4, "StaticText7", {45, 130, 110, 22});
    setLabel(*StaticText7, QStringLiteral("Passwort wdh."));
    txtPassAdmin1 = m_layout->add<QLineEdit>(GroupBox4, "txtPassAdmin1", {160, 100, 200, 22});
    txtPassAdmin2 = m_layout->add<QLineEdit>(GroupBox4, "txtPassAdmin2", {160, 130, 200, 22});
    GroupBox5 = m_layout->add<QGroupBox>(security, "GroupBox5", {30, 174, 440, 116});
    GroupBox5->setTitle(QStringLiteral("Benutzerzugang"));
    txtPassUser2 = m_layout->add<QLineEdit>(GroupBox5, "txtPassUser2", {160, 256, 200, 22});
    StaticText5 = m_layout->add<QLabel>(GroupBox5, "StaticText5", {45, 256, 110, 22});
    setLabel(*StaticText5, QStringLiteral("Passwort wdh."));
    txtPassUser1 = m_layout->add<QLineEdit>(GroupBox5, "txtPassUser1", {160, 226, 200, 22});
    StaticText4 = m_layout->add<QLabel>(GroupBox5, "StaticText4", {45, 226, 110, 22});
    setLabel(*StaticText4, QStringLiteral("Passwort"));
    chkUser = m_layout->add<QCheckBox>(GroupBox5, "chkUser", {45, 198, 410, 20});
    chkUser->setText(QStringLiteral("Benutzerzugang aktivieren"));
    // Masked and locked from the start: with no stored password the box stays unticked, no toggled
    // signal comes, and the fields have to be disabled already.
    for (QLineEdit* field : {txtPassAdmin1, txtPassAdmin2, txtPassUser1, txtPassUser2}) {
        field->setEchoMode(QLineEdit::Password);
        field->setEnabled(false);
    }
}

// The Templates and Gateways tabs.
void winPreferences::_CreateControls1()
{
    QWidget* gateways = TabPanel1->widget(gatewaysTab);
    QWidget* templates = TabPanel1->widget(3);

    GroupBox7 = m_layout->add<QGroupBox>(templates, "GroupBox7", {30, 48, 440, 196});
    GroupBox7->setTitle(QStringLiteral("Vorlagen"));
    chkDraftsAdmin = m_layout->add<QCheckBox>(GroupBox7, "chkDraftsAdmin", {45, 74, 410, 20});
    chkDraftsAdmin->setText(QStringLiteral("Vorlagen darf nur Administrator bearbeiten"));
    chkDisableText = m_layout->add<QCheckBox>(GroupBox7, "chkDisableText", {65, 136, 390, 20});
    chkDisableText->setText(QStringLiteral("Versand von Freien Text deaktivieren"));
    // Opened by chkDraftsAdmin_Action() when the box above is ticked; the explaining label turns
    // grey and back along with it.
    chkDisableText->setEnabled(false);
    lblDisableText = m_layout->add<QLabel>(GroupBox7, "lblDisableText", {85, 158, 370, 50});
    setLabel(*lblDisableText,
             QStringLiteral("Ist diese Funktion aktiviert, können nur noch die hinterlegten Vorlagentexte verschickt "
                            "werden!"),
             true);
    lblDisableText->setEnabled(false);
    lblDraftAdminText = m_layout->add<QLabel>(GroupBox7, "lblDraftAdminText", {65, 96, 390, 34});
    setLabel(*lblDraftAdminText,
             QStringLiteral("Für diese Funktion müssen Sie zuerst unter Sicherheit ein Administratorkennwort vergeben"),
             true);

    GroupBoxGateways = m_layout->add<QGroupBox>(gateways, "GroupBoxGateways", {30, 48, 601, 431});
    GroupBoxGateways->setTitle(literalCaption(Translations::winPreferencesGatewaysGroupBoxGateways()));
    QFont bold = font();
    bold.setBold(true);
    lblStandardSMS = m_layout->add<QLabel>(GroupBoxGateways, "lblStandardSMS", {45, 68, 400, 18});
    setLabel(*lblStandardSMS, Translations::winPreferencesGatewayslblStandardSMS());
    lblStandardSMS->setFont(bold);
    // GatewayList takes its text in the constructor, so it is made here, named by hand and then
    // placed, unlike the controls that add() creates.
    listBoxStandardSMS = new GatewayList(Translations::winPreferencesGatewayslistBoxStandardSMS(), GroupBoxGateways);
    listBoxStandardSMS->setObjectName(QStringLiteral("listBoxStandardSMS"));
    m_layout->place(listBoxStandardSMS, {43, 88, 575, 100});
    lblSmartSMS = m_layout->add<QLabel>(GroupBoxGateways, "lblSmartSMS", {45, 196, 400, 18});
    setLabel(*lblSmartSMS, Translations::winPreferencesGatewayslblSmartSMS());
    lblSmartSMS->setFont(bold);
    lblSmartSMSText = m_layout->add<QLabel>(GroupBoxGateways, "lblSmartSMSText", {45, 214, 575, 32});
    setLabel(*lblSmartSMSText, Translations::winPreferencesGatewayslblSmartSMSText(), true);
    listBoxSmartSMS = new GatewayList(Translations::winPreferencesGatewayslistBoxSmartSMS(), GroupBoxGateways);
    listBoxSmartSMS->setObjectName(QStringLiteral("listBoxSmartSMS"));
    m_layout->place(listBoxSmartSMS, {43, 248, 575, 64});
    lblHighQualitySMS = m_layout->add<QLabel>(GroupBoxGateways, "lblHighQualitySMS", {45, 320, 400, 18});
    setLabel(*lblHighQualitySMS, Translations::winPreferencesGatewayslblHighQualitySMS());
    lblHighQualitySMS->setFont(bold);
    lblHighQualitySMSText = m_layout->add<QLabel>(GroupBoxGateways, "lblHighQualitySMSText", {45, 338, 575, 32});
    setLabel(*lblHighQualitySMSText, Translations::winPreferencesGatewayslblHighQualitySMSText(), true);
    listBoxHighQualitySMS =
        new GatewayList(Translations::winPreferencesGatewayslistBoxHighQualitySMS(), GroupBoxGateways);
    listBoxHighQualitySMS->setObjectName(QStringLiteral("listBoxHighQualitySMS"));
    m_layout->place(listBoxHighQualitySMS, {43, 372, 575, 64});
}

void winPreferences::setFocusOrder()
{
    // Spelled out because the controls are created in another order, txtSender ahead of the radio
    // buttons and of txtAppKey, and creation order would be Qt's default. The chain follows the
    // tabs from first to last, then the two buttons.
    DesignLayout::setTabChain({TabPanel1,
                               txtAppKey,
                               btnHelp,
                               radioNumbers,
                               radioText,
                               txtSender,
                               chkUpdates,
                               chkGrowl,
                               listBoxStandardSMS,
                               listBoxSmartSMS,
                               listBoxHighQualitySMS,
                               chkDraftsAdmin,
                               chkDisableText,
                               chkAdmin,
                               txtPassAdmin1,
                               txtPassAdmin2,
                               chkUser,
                               txtPassUser1,
                               txtPassUser2,
                               btnOK,
                               btnCancel});
}

// After the starting values are set, so that no handler runs while the window is built.
void winPreferences::connectHandlers()
{
    connect(btnCancel, &QPushButton::clicked, this, &winPreferences::btnCancel_Action);
    connect(btnOK, &QPushButton::clicked, this, &winPreferences::btnOK_Action);
    connect(TabPanel1, &QTabWidget::currentChanged, this, &winPreferences::TabPanel1_Change);
    RadioSelection::onSelected(radioText, this, &winPreferences::radioText_Action);
    RadioSelection::onSelected(radioNumbers, this, &winPreferences::radioNumbers_Action);
    connect(btnHelp, &QPushButton::clicked, this, &winPreferences::btnHelp_Action);
    // QLabel sends no signal for a click on plain text, so the press is caught in eventFilter().
    Label1->installEventFilter(this);
    // toggled also fires when the program changes the box, which Event_Open() and the chain from
    // chkAdmin to chkDisableText build on; clicked would miss that.
    connect(chkAdmin, &QCheckBox::toggled, this, &winPreferences::chkAdmin_Action);
    connect(chkUser, &QCheckBox::toggled, this, &winPreferences::chkUser_Action);
    connect(chkDraftsAdmin, &QCheckBox::toggled, this, &winPreferences::chkDraftsAdmin_Action);
    connect(chkDisableText, &QCheckBox::toggled, this, &winPreferences::chkDisableText_Action);
    // Typing into either field of a pair ends its standing for the stored password.
    for (QLineEdit* field : {txtPassAdmin1, txtPassAdmin2})
        connect(field, &QLineEdit::textEdited, this, [this] { m_adminPasswordKept = false; });
    // textEdited, unlike textChanged, is silent for setText() and clear(), so filling in the
    // bullets does not end the standing. Typing into one field of the pair leaves the bullets in
    // the other, and the check then finds a difference until that one is retyped too.
    for (QLineEdit* field : {txtPassUser1, txtPassUser2})
        connect(field, &QLineEdit::textEdited, this, [this] { m_userPasswordKept = false; });
}

bool winPreferences::eventFilter(QObject* watched, QEvent* event)
{
    // Handles presses on Label1 alone; the label still gets the press as well, because
    // Label1_MouseDown() returns false.
    if (watched == Label1 && event->type() == QEvent::MouseButtonPress) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        return Label1_MouseDown(at.x(), at.y());
    }
    return QDialog::eventFilter(watched, event);
}

void winPreferences::btnCancel_Action()
{
    close();
}

// Nothing is stored before the checks pass. Messages can come up with a passing check as well, for
// an empty password, and then the store goes ahead. After a successful store the window closes
// first and the main window fetches price and credit next.
void winPreferences::btnOK_Action()
{
    const PreferencesForm entered = form();
    const PreferencesForm::Check check = entered.checkPasswords();
    for (const QString& message : check.messages)
        m_app.platform().dialogs.message(message);
    if (!check.passed)
        return;

    if (!m_app.settings().store(entered.change())) {
        // The old row is still there, and so are the entries: the user may try again or cancel.
        m_app.DisplayDatabaseError(false);
        return;
    }
    close();
    // close() leaves the deletion to the event loop, as WA_DeleteOnClose uses deleteLater(), so
    // m_app can still be read here.
    MainWindowLink& main = m_app.windows().mainWindow();
    main.ReadPrice();
    main.ReadGuthaben();
}

PreferencesForm winPreferences::form() const
{
    PreferencesForm entered;
    entered.AppKey = txtAppKey->text();
    entered.Sender = txtSender->text();
    entered.senderIsNumber = radioNumbers->isChecked();
    entered.searchUpdates = chkUpdates->isChecked();
    // The values follow the member order of Password: used, keepsStored, entry, repeat. An
    // unticked box makes the other three irrelevant.
    entered.admin = {chkAdmin->isChecked(), m_adminPasswordKept, txtPassAdmin1->text(), txtPassAdmin2->text()};
    entered.user = {chkUser->isChecked(), m_userPasswordKept, txtPassUser1->text(), txtPassUser2->text()};
    readRouteFlags(*listBoxStandardSMS, standardRoutes, entered.routes);
    readRouteFlags(*listBoxHighQualitySMS, highQualityRoutes, entered.routes);
    readRouteFlags(*listBoxSmartSMS, smartRoutes, entered.routes);
    entered.draftsAdmin = chkDraftsAdmin->isChecked();
    entered.useGrowl = chkGrowl->isChecked();
    entered.disableText = chkDisableText->isChecked();
    return entered;
}

// The target is the size the tab needs, not the present size plus or minus the growth: a tab change during
// a move must not leave the window in between.
void winPreferences::TabPanel1_Change()
{
    // m_stretchWindow notes that the last move went to layoutSize. Going from one small tab to
    // another finds it false and starts no move; leaving the Gateways tab shrinks the window once.
    if (TabPanel1->currentIndex() == gatewaysTab) {
        animateTo(layoutSize);
        m_stretchWindow = true;
    } else if (m_stretchWindow) {
        animateTo(smallSize);
        m_stretchWindow = false;
    }
}

void winPreferences::animateTo(QSize size)
{
    AKCore::Kit& kit = AKCore::Kit::of(m_app);
    std::unique_ptr<AKCore::AKMoveTask> task = kit.NewMoveTask(this);
    const QRect now = geometry();
    // The order is top, left, height, width, unlike QRect's x, y, width, height. Top and left
    // repeat the present place, so the window grows or shrinks at its right and bottom edges.
    task->NewRect = AKCore::CreateRect(now.top(), now.left(), size.height(), size.width());
    task->Duration = growSeconds;
    task->EasingMethod = growEasing;
    // The window dies with its closing; a move that ends later must not reach it.
    QPointer<winPreferences> self(this);
    task->OnCompleteAction = [self](AKCore::AKTask&) {
        if (self)
            self->moveEnded();
    };
    // The user cannot resize the window; only its moves may, between its two sizes.
    ++m_moves;
    // setFixedSize() had tied minimum and maximum together; they are moved apart here, or the
    // window could not change size during the move.
    setMinimumSize(smallSize);
    setMaximumSize(layoutSize);
    // Handed over last, with target, duration and completion action set; task is not to be used
    // afterwards.
    kit.Run(std::move(task));
}

void winPreferences::moveEnded()
{
    // Two quick tab changes raise the counter to 2; the first end brings it to 1 and changes
    // nothing, the second to 0, and the size reached then is fixed. Fixing it at the first end
    // would stop the move still running.
    if (--m_moves == 0)
        setFixedSize(size());
}

void winPreferences::radioText_Action()
{
    // Letters and digits, 11 places. The text in the field is left as it is; the mask judges later
    // edits.
    txtSender->setMask(SettingsFields::senderMask(false));
}

void winPreferences::radioNumbers_Action()
{
    txtSender->setMask(SettingsFields::senderMask(true));
}

void winPreferences::btnHelp_Action()
{
    // Taken before close(), so that opening the assistant needs no member of the closing window.
    // Entries not confirmed with OK are dropped.
    AppWindows& windows = m_app.windows();
    close();
    windows.show(AppWindows::Window::Assistant);
}

// A fresh link to the notification service, not registered; the one the main window registered goes.
void winPreferences::chkGrowl_Open()
{
    m_app.GrowlMac = std::make_unique<MyGrowlMBS>(m_app.platform().notifier, m_app.platform().dialogs);
    // GrowlAvailable is read in Event_Open(), which therefore runs later; a failure also greys the
    // box at once.
    if (m_app.GrowlMac->LoadFramework())
        m_app.GrowlAvailable = true;
    else
        chkGrowl->setEnabled(false);
}

void winPreferences::lblGrowlInfo_Open()
{
    lblGrowlInfo->setText(QStringLiteral("Auf diesem Desktop läuft kein Benachrichtigungsdienst. Weitere Informationen "
                                         "zu Desktop-Benachrichtigungen gibt es auf dieser Seite:"));
}

void winPreferences::Label1_Open()
{
    Label1->setText(notificationInfoAddress());
}

bool winPreferences::Label1_MouseDown(int x, int y)
{
    Q_UNUSED(x);
    Q_UNUSED(y);
    m_app.platform().urlOpener.openUrl(QUrl(QString::fromUtf8(BuildSettings::NotificationSystemInfoUrl)));
    return false;
}

// Keeps the pair and the Templates tab in step with the box. Unticking empties the fields and ends
// their standing, so OK then stores an empty password; ticking again starts with empty fields, not
// with the stored password.
void winPreferences::chkAdmin_Action()
{
    if (chkAdmin->isChecked()) {
        txtPassAdmin1->setEnabled(true);
        txtPassAdmin2->setEnabled(true);
        chkDraftsAdmin->setEnabled(true);
        lblDraftAdminText->hide();
        return;
    }
    txtPassAdmin1->setEnabled(false);
    txtPassAdmin2->setEnabled(false);
    txtPassAdmin1->clear();
    txtPassAdmin2->clear();
    m_adminPasswordKept = false;
    chkDraftsAdmin->setEnabled(false);
    // If that box was on, this sets off a chain: chkDraftsAdmin_Action() unticks chkDisableText,
    // and where that was on too, its handler lifts the read-only state of the main window's
    // message areas.
    chkDraftsAdmin->setChecked(false);
    lblDraftAdminText->show();
}

// The same for the user pair, without the tie to the Templates tab; unticking ends the kept mark
// too, so ticking again asks for a new password.
void winPreferences::chkUser_Action()
{
    const bool used = chkUser->isChecked();
    txtPassUser1->setEnabled(used);
    txtPassUser2->setEnabled(used);
    if (used)
        return;
    txtPassUser1->clear();
    txtPassUser2->clear();
    m_userPasswordKept = false;
}

void winPreferences::chkDraftsAdmin_Action()
{
    if (chkDraftsAdmin->isChecked()) {
        chkDisableText->setEnabled(true);
        lblDisableText->setEnabled(true);
        return;
    }
    // form() reads a disabled box like an enabled one, so it has to be unticked too, not just
    // greyed.
    chkDisableText->setChecked(false);
    chkDisableText->setEnabled(false);
    lblDisableText->setEnabled(false);
}

// Runs at the change of the box, not at OK, and also when Event_Open() loads a stored setting that
// is on.
void winPreferences::chkDisableText_Action()
{
    m_app.windows().mainWindow().setMessageAreasReadOnly(chkDisableText->isChecked());
}

void winPreferences::listBoxStandardSMS_Open()
{
    markRouteRows(*listBoxStandardSMS, standardRoutes);
}

void winPreferences::listBoxSmartSMS_Open()
{
    markRouteRows(*listBoxSmartSMS, smartRoutes);
}

void winPreferences::listBoxHighQualitySMS_Open()
{
    markRouteRows(*listBoxHighQualitySMS, highQualityRoutes);
}

void winPreferences::Event_Open()
{
    setFixedSize(smallSize);

    const Settings& settings = m_app.settings();
    // Both fields are LimitedField pointers, so these calls take the version of setText() that
    // lets stored text pass uncut.
    txtAppKey->setText(settings.appKey());
    txtSender->setText(settings.sender());
    // The mask follows the selected button also where selecting it changes nothing.
    if (settings.senderIsNumber()) {
        radioNumbers->setChecked(true);
        radioNumbers_Action();
    } else {
        radioText->setChecked(true);
        radioText_Action();
    }
    chkUpdates->setChecked(settings.searchUpdates());

    // A set password is never shown: the fields stand for it until the user types into them.
    if (!settings.adminPassword().isEmpty()) {
        // Runs chkAdmin_Action(), which enables the two fields; setting their text afterwards
        // emits no textEdited.
        chkAdmin->setChecked(true);
        txtPassAdmin1->setText(storedPasswordStandIn());
        txtPassAdmin2->setText(storedPasswordStandIn());
        // Makes checkPasswords() and change() pass the bullets over; without it their digest would
        // replace the stored password.
        m_adminPasswordKept = true;
    } else {
        chkAdmin->setChecked(false);
    }
    if (!settings.userPassword().isEmpty()) {
        chkUser->setChecked(true);
        txtPassUser1->setText(storedPasswordStandIn());
        txtPassUser2->setText(storedPasswordStandIn());
        m_userPasswordKept = true;
    } else {
        chkUser->setChecked(false);
    }

    // The three listBox Open methods have marked the rows by now; a row left unmarked ignores its
    // state.
    showRouteFlags(*listBoxStandardSMS, standardRoutes, settings.values());
    showRouteFlags(*listBoxHighQualitySMS, highQualityRoutes, settings.values());
    showRouteFlags(*listBoxSmartSMS, smartRoutes, settings.values());

    // A stored true runs chkDraftsAdmin_Action(), which opens chkDisableText before its own value
    // is set.
    chkDraftsAdmin->setChecked(settings.draftsAdmin());
    chkDisableText->setChecked(settings.disableText());

    if (m_app.GrowlAvailable) {
        chkGrowl->setChecked(settings.useGrowl());
    } else {
        chkGrowl->setEnabled(false);
        lblGrowlInfo->show();
    }
}
