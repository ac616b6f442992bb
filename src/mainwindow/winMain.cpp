#include "mainwindow/winMain.h"

#include "addressbook/winAddressbook.h"
#include "addressbook/winExport.h"
#include "addressbook/winImport.h"
#include "controls/AKCore.h"
#include "controls/AKMoveTask.h"
#include "controls/HelpButton.h"
#include "core/App.h"
#include "core/AppSettings.h"
#include "core/BackupCommands.h"
#include "core/LineEnds.h"
#include "core/Translations.h"
#include "core/VersionText.h"
#include "gateway/CreditAnswer.h"
#include "gateway/GatewayPage.h"
#include "gateway/GatewaySocket.h"
#include "gateway/GatewayType.h"
#include "gateway/PriceAnswer.h"
#include "gateway/RouteMenu.h"
#include "gateway/SendAnswer.h"
#include "gateway/SendPreparation.h"
#include "gateway/SentLog.h"
#include "mainwindow/AddressbookReceivers.h"
#include "mainwindow/MaskedField.h"
#include "mainwindow/MassReceiverHelp.h"
#include "mainwindow/MenuBar1.h"
#include "mainwindow/MessageCounter.h"
#include "mainwindow/ReceiverBox.h"
#include "mainwindow/RoundRectangle.h"
#include "mainwindow/SendTimeText.h"
#include "mainwindow/ServicePages.h"
#include "mainwindow/TextArea.h"
#include "mainwindow/ToolbarMain.h"
#include "mainwindow/WindowPosition.h"
#include "messages/winSent.h"
#include "messages/winVorlage.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Notifier.h"
#include "platform/UrlOpener.h"
#include "settings/winAssisistent.h"
#include "settings/winPreferences.h"
#include "settings/winPreferencesPassword.h"
#include "support/winAbout.h"
#include "support/winReportBug.h"
#include "support/winUpdate.h"

#include "BuildSettings.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

namespace {

// The window is laid out for this height: with a send-time panel open.
constexpr int designHeight = 600;
constexpr int designWidth = 585;
constexpr int openHeight = 427;
// A send-time panel's height: the window grows by it while a panel is shown.
constexpr int panelHeight = 170;
constexpr double resizeSeconds = 0.25;
constexpr int resizeEasing = 1;

// Buttons and tabs read "&" as the mark of an access key; a caption shows it as it is.
QString literalCaption(const QString& text)
{
    QString caption = text;
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void enableAll(std::initializer_list<QWidget*> controls, bool enabled)
{
    for (QWidget* control : controls)
        control->setEnabled(enabled);
}

} // namespace

winMain& winMain::instance(App& app)
{
    const bool made = existing() == nullptr;
    winMain& window = OneWindow<winMain>::instance(app);
    if (made)
        window.show();
    return window;
}

QString winMain::titleFor(int stageCode, int major, int minor, int bug, int nonRelease)
{
    constexpr int betaStage = 2;
    if (stageCode != betaStage)
        return QStringLiteral("Kvelta");
    return QStringLiteral("Kvelta (BETA) - ") + VersionText(major, minor, bug) + QLatin1Char('.') +
           QString::number(nonRelease);
}

winMain::winMain(App& app) : m_app(app)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("winMain"));
    setWindowTitle(QStringLiteral("Kvelta"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    m_menuBar = new MenuBar1(this);
    setMenuBar(m_menuBar);
    resize(designWidth, designHeight);
    buildControls();
    AddMenuHandlers();
    Event_Open();
}

winMain::~winMain() = default;

template <typename T> T* winMain::add(QWidget* parent, const char* name, QRect design, Anchor anchor)
{
    auto* control = new T(parent);
    control->setObjectName(QLatin1String(name));
    m_placements.push_back({control, design, anchor});
    return control;
}

QLabel* winMain::addLabel(QWidget* parent, const char* name, QRect design, Anchor anchor, const QString& text,
                          Qt::Alignment alignment)
{
    auto* label = add<QLabel>(parent, name, design, anchor);
    // Labels show what the gateway or the settings hold; none of it is markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(LineEnds::toDisplay(text));
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

void winMain::buildControls()
{
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("winMainContent"));
    setCentralWidget(m_content);
    m_content->installEventFilter(this);

    buildToolbar();

    timerQuit = new QTimer(this);
    timerQuit->setObjectName(QStringLiteral("timerQuit"));
    timerQuit->setSingleShot(true);
    timerQuit->setInterval(300);
    connect(timerQuit, &QTimer::timeout, this, &winMain::timerQuit_Action);

    TabPanelMain = add<QTabWidget>(m_content, "TabPanelMain", {20, 14, 545, 566}, Anchor::TopAndBottom);
    auto* standardPage = new QWidget;
    auto* massPage = new QWidget;
    TabPanelMain->addTab(standardPage, literalCaption(Translations::winMainTabPanelMainStandard()));
    TabPanelMain->addTab(massPage, literalCaption(Translations::winMainTabPanelMainMass()));
    TabPanelMain->setCurrentIndex(0);
    // The pages' controls are placed in window coordinates, so they follow wherever the pages land.
    standardPage->parentWidget()->installEventFilter(this);

    buildStandardTab(standardPage);
    buildMassTab(massPage);
    buildSockets();
    setFocusOrder();

    txtAreaMessageStandard_Open();
    cmbReceiver_Open();
    txtDateStandard_Open();
    txtTimeStandard_Open();
    txtDateMass_Open();
    txtAreaMessageMass_Open();
    placeControls();
}

void winMain::buildToolbar()
{
    Toolbar11 = new ToolbarMain(this);
    Toolbar11->setObjectName(QStringLiteral("Toolbar11"));
    addToolBar(Qt::TopToolBarArea, Toolbar11);
    connect(Toolbar11, &QToolBar::actionTriggered, this, &winMain::Toolbar11_Action);
}

void winMain::AddMenuHandlers()
{
    const std::pair<const char*, bool (winMain::*)()> handlers[] = {
        {"AblageEinstellungen", &winMain::AblageEinstellungen_Action},
        {"HilfeÜberKvelta", &winMain::HilfeÜberKvelta_Action},
        {"HilfeUpdate", &winMain::HilfeUpdate_Action},
        {"HilfeHilfe", &winMain::HilfeHilfe_Action},
        {"HilfeKontostandaufladen", &winMain::HilfeKontostandaufladen_Action},
        {"HilfeAsisstent", &winMain::HilfeAsisstent_Action},
        {"AppkFileImportieren", &winMain::AppkFileImportieren_Action},
        {"AppkFileExportieren", &winMain::AppkFileExportieren_Action},
        {"AppkFileBackup", &winMain::AppkFileBackup_Action},
        {"AppkFileBackupRestore", &winMain::AppkFileBackupRestore_Action},
        {"HilfeFeedbackabgeben", &winMain::HilfeFeedbackabgeben_Action},
    };
    for (const auto& [name, handler] : handlers)
        m_menuBar->addMenuHandler(QString::fromUtf8(name), this,
                                  [this, handler = handler] { return (this->*handler)(); });
    // "Beenden" is the desktop's own quit: every window closes, and this one's close stores its position.
    m_menuBar->addMenuHandler(QStringLiteral("FileQuit"), this, [this] {
        m_app.quit(0);
        return true;
    });
}

void winMain::buildStandardTab(QWidget* page)
{
    lblStandardReceiver = addCaption(page, "lblStandardReceiver", {46, 51, 100, 20}, Anchor::Top,
                                     Translations::winMainlblStandardReceiver());
    cmbReceiver = add<QComboBox>(page, "cmbReceiver", {158, 50, 269, 20});
    ReceiverBox::prepare(*cmbReceiver);
    connect(cmbReceiver, &QComboBox::editTextChanged, this, &winMain::cmbReceiver_Change);

    lblStandardGateway = addCaption(page, "lblStandardGateway", {46, 83, 100, 20}, Anchor::Top,
                                    Translations::winMainlblStandardGateway());
    popupGatewayStandard = add<QComboBox>(page, "popupGatewayStandard", {158, 82, 269, 20});
    connect(popupGatewayStandard, &QComboBox::currentIndexChanged, this, &winMain::popupGatewayStandard_Change);
    popupGatewayStandard->installEventFilter(this);

    lblStandardMessage = addCaption(page, "lblStandardMessage", {46, 114, 100, 20}, Anchor::Top,
                                    Translations::winMainlblStandardMessage());
    txtAreaMessageStandard = addTextArea(page, "txtAreaMessageStandard", {158, 113, 269, 181}, 1071);
    connect(txtAreaMessageStandard, &QPlainTextEdit::textChanged, this, &winMain::txtAreaMessageStandard_TextChange);

    lblSMSStatusStandard = addLabel(page, "lblSMSStatusStandard", {158, 306, 381, 20}, Anchor::Top, {}, Qt::AlignLeft);

    RoundTimeStandard = addPanel(page, "RoundTimeStandard");
    lblSchedule = addHeading(RoundTimeStandard, "lblSchedule");
    radioSMSNowStandard = addRadio(RoundTimeStandard, "radioSMSNowStandard", {147, 374, 320, 20},
                                   literalCaption(Translations::winMainlblScheduleradioSMSNow()));
    radioSMSNowStandard->setChecked(true);
    connect(radioSMSNowStandard, &QRadioButton::toggled, this, &winMain::radioSMSNowStandard_Action);
    radioSMSScheduleStandard = addRadio(RoundTimeStandard, "radioSMSScheduleStandard", {147, 406, 320, 20},
                                        literalCaption(Translations::winMainlblScheduleradioSMSSchedule()));
    connect(radioSMSScheduleStandard, &QRadioButton::toggled, this, &winMain::radioSMSScheduleStandard_Action);
    lblDate = addCaption(RoundTimeStandard, "lblDate", {147, 438, 70, 20}, Anchor::Top,
                         Translations::winMainlblSchedulelblDate());
    lblDate->setEnabled(false);
    txtDateStandard = addMaskedField(RoundTimeStandard, "txtDateStandard", {225, 438, 82, 22}, SendTimeText::dateMask);
    txtDateStandard->setEnabled(false);
    lblTime = addCaption(RoundTimeStandard, "lblTime", {317, 438, 65, 20}, Anchor::Top,
                         Translations::winMainlblSchedulelblTime());
    lblTime->setEnabled(false);
    txtTimeStandard = addMaskedField(RoundTimeStandard, "txtTimeStandard", {387, 438, 50, 22}, SendTimeText::timeMask);
    txtTimeStandard->setEnabled(false);
    lblNotice = addNotice(RoundTimeStandard, "lblNotice");

    lblStandardCredit = addCaption(page, "lblStandardCredit", {46, 542, 100, 20}, Anchor::Bottom,
                                   Translations::winMainlblStandardCredit());
    lblGuthabenStandard = addLabel(page, "lblGuthabenStandard", {152, 542, 88, 20}, Anchor::Bottom, {}, Qt::AlignLeft);
    btnSendStandard = addSendButton(page, "btnSendStandard");
    connect(btnSendStandard, &QPushButton::clicked, this, &winMain::btnSendStandard_Action);
    lblStatusStandard = addStatus(page, "lblStatusStandard");
}

void winMain::buildMassTab(QWidget* page)
{
    lblStandardReceiver1 = addCaption(page, "lblStandardReceiver1", {46, 51, 100, 20}, Anchor::Top,
                                      Translations::winMainlblStandardReceiver());
    txtAreaReceiverMass = addTextArea(page, "txtAreaReceiverMass", {158, 50, 269, 110}, 0);
    HelpButtonMassSMS = add<HelpButton>(page, "HelpButtonMassSMS", {461, 51, 25, 25});
    HelpButtonMassSMS->setFocusPolicy(Qt::NoFocus);
    connect(HelpButtonMassSMS, &HelpButton::Action, this, &winMain::HelpButtonMassSMS_Action);

    lblStandardGateway1 = addCaption(page, "lblStandardGateway1", {46, 173, 100, 20}, Anchor::Top,
                                     Translations::winMainlblStandardGateway());
    popupGatewayMass = add<QComboBox>(page, "popupGatewayMass", {158, 172, 269, 20});
    connect(popupGatewayMass, &QComboBox::currentIndexChanged, this, &winMain::popupGatewayMass_Change);
    popupGatewayMass->installEventFilter(this);

    lblStandardMessage1 = addCaption(page, "lblStandardMessage1", {46, 206, 100, 20}, Anchor::Top,
                                     Translations::winMainlblStandardMessage());
    txtAreaMessageMass = addTextArea(page, "txtAreaMessageMass", {158, 205, 269, 89}, 1071);
    connect(txtAreaMessageMass, &QPlainTextEdit::textChanged, this, &winMain::txtAreaMessageMass_TextChange);

    lblSMSStatusMass = addLabel(page, "lblSMSStatusMass", {158, 306, 381, 20}, Anchor::Top, {}, Qt::AlignLeft);

    RoundTimeMass = addPanel(page, "RoundTimeMass");
    lblSchedule1 = addHeading(RoundTimeMass, "lblSchedule1");
    radioSMSNowMass =
        addRadio(RoundTimeMass, "radioSMSNowMass", {147, 374, 320, 20}, QStringLiteral("Massen-SMS sofort senden"));
    radioSMSNowMass->setChecked(true);
    connect(radioSMSNowMass, &QRadioButton::toggled, this, &winMain::radioSMSNowMass_Action);
    radioSMSScheduleMass = addRadio(RoundTimeMass, "radioSMSScheduleMass", {147, 406, 320, 20},
                                    QStringLiteral("Massen-SMS zeitversetzt senden"));
    connect(radioSMSScheduleMass, &QRadioButton::toggled, this, &winMain::radioSMSScheduleMass_Action);
    lblDate1 = addCaption(RoundTimeMass, "lblDate1", {147, 438, 70, 20}, Anchor::Top,
                          Translations::winMainlblSchedulelblDate());
    lblDate1->setEnabled(false);
    // Unlike the standard tab's, the mass date and time fields start enabled beside disabled labels.
    txtDateMass = addMaskedField(RoundTimeMass, "txtDateMass", {225, 438, 82, 22}, SendTimeText::dateMask);
    lblTime1 = addCaption(RoundTimeMass, "lblTime1", {317, 438, 65, 20}, Anchor::Top,
                          Translations::winMainlblSchedulelblTime());
    lblTime1->setEnabled(false);
    txtTimeMass = addMaskedField(RoundTimeMass, "txtTimeMass", {387, 438, 50, 22}, SendTimeText::timeMask);
    connect(txtTimeMass, &MaskedField::keyDown, this, &winMain::txtTimeMass_KeyDown);
    lblNotice1 = addNotice(RoundTimeMass, "lblNotice1");

    lblStandardCredit1 = addCaption(page, "lblStandardCredit1", {46, 542, 100, 20}, Anchor::Bottom,
                                    Translations::winMainlblStandardCredit());
    lblGuthabenMass = addLabel(page, "lblGuthabenMass", {152, 542, 88, 20}, Anchor::Bottom, {}, Qt::AlignLeft);
    btnSendMass = addSendButton(page, "btnSendMass");
    connect(btnSendMass, &QPushButton::clicked, this, &winMain::btnSendMass_Action);
    lblStatusMass = addStatus(page, "lblStatusMass");
}

QLabel* winMain::addCaption(QWidget* parent, const char* name, QRect design, Anchor anchor, const QString& text)
{
    return addLabel(parent, name, design, anchor, text, Qt::AlignRight);
}

TextArea* winMain::addTextArea(QWidget* parent, const char* name, QRect design, int limit)
{
    auto* area = add<TextArea>(parent, name, design);
    area->setLimitText(limit);
    area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of going into the text.
    area->setTabChangesFocus(true);
    return area;
}

// Both send-time panels stand at the same place on their tabs and start hidden.
RoundRectangle* winMain::addPanel(QWidget* page, const char* name)
{
    auto* panel = add<RoundRectangle>(page, name, {99, 338, 387, 170});
    panel->hide();
    return panel;
}

QLabel* winMain::addHeading(RoundRectangle* panel, const char* name)
{
    QLabel* heading = addLabel(panel, name, {118, 344, 109, 20}, Anchor::Top,
                               Translations::winMainlblSchedulelblSchedule(), Qt::AlignLeft);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    return heading;
}

QRadioButton* winMain::addRadio(RoundRectangle* panel, const char* name, QRect design, const QString& caption)
{
    auto* radio = add<QRadioButton>(panel, name, design);
    radio->setText(caption);
    return radio;
}

MaskedField* winMain::addMaskedField(RoundRectangle* panel, const char* name, QRect design, const char* mask)
{
    auto* field = new MaskedField(QLatin1String(mask), panel);
    field->setObjectName(QLatin1String(name));
    m_placements.push_back({field, design, Anchor::Top});
    return field;
}

QLabel* winMain::addNotice(RoundRectangle* panel, const char* name)
{
    QLabel* notice = addLabel(panel, name, {118, 470, 349, 31}, Anchor::Top,
                              Translations::winMainlblSchedulelblNotice(), Qt::AlignLeft);
    notice->setWordWrap(true);
    QFont small = notice->font();
    small.setPixelSize(10);
    notice->setFont(small);
    return notice;
}

QPushButton* winMain::addSendButton(QWidget* page, const char* name)
{
    auto* button = add<QPushButton>(page, name, {252, 542, 80, 20}, Anchor::Bottom);
    button->setText(literalCaption(Translations::winMainBtnSend()));
    button->setDefault(true);
    return button;
}

QLabel* winMain::addStatus(QWidget* page, const char* name)
{
    QLabel* status = addLabel(page, name, {361, 533, 178, 35}, Anchor::Bottom, {}, Qt::AlignRight);
    status->setWordWrap(true);
    QPalette palette = status->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 128, 0));
    status->setPalette(palette);
    return status;
}

void winMain::buildSockets()
{
    for (int index = 1; index <= static_cast<int>(HTTPGetPrice.size()); ++index)
        HTTPGetPrice[static_cast<size_t>(index - 1)] = new GatewaySocket(QStringLiteral("HTTPGetPrice"), index, this);
    HTTPGetGuthaben = new GatewaySocket(QStringLiteral("HTTPGetGuthaben"), 0, this);
    HTTPSendSMSStandard = new GatewaySocket(QStringLiteral("HTTPSendSMSStandard"), 0, this);
    HTTPSendSMSMass = new GatewaySocket(QStringLiteral("HTTPSendSMSMass"), 0, this);

    for (GatewaySocket* socket : HTTPGetPrice) {
        connect(socket, &GatewaySocket::pageReceived, this,
                [this, socket](const GatewayPage& page) { HTTPGetPrice_PageReceived(*socket, page); });
    }
    connect(HTTPGetGuthaben, &GatewaySocket::pageReceived, this, &winMain::HTTPGetGuthaben_PageReceived);
    connect(HTTPSendSMSStandard, &GatewaySocket::pageReceived, this, &winMain::HTTPSendSMSStandard_PageReceived);
    connect(HTTPSendSMSStandard, &GatewaySocket::failed, this, &winMain::HTTPSendSMSStandard_Failed);
    connect(HTTPSendSMSMass, &GatewaySocket::pageReceived, this, &winMain::HTTPSendSMSMass_PageReceived);
    connect(HTTPSendSMSMass, &GatewaySocket::failed, this, &winMain::HTTPSendSMSMass_Failed);
}

// Each tab keeps its own order; a send-time panel's inputs come after the route and the message, before
// the send button. Qt skips hidden and disabled controls.
void winMain::setFocusOrder()
{
    const std::vector<QWidget*> standard{cmbReceiver,         popupGatewayStandard,     txtAreaMessageStandard,
                                         radioSMSNowStandard, radioSMSScheduleStandard, txtDateStandard,
                                         txtTimeStandard,     btnSendStandard};
    const std::vector<QWidget*> mass{txtAreaMessageMass, popupGatewayMass, radioSMSScheduleMass, txtDateMass,
                                     txtTimeMass,        radioSMSNowMass,  btnSendMass,          txtAreaReceiverMass};
    for (const auto* chain : {&standard, &mass}) {
        for (size_t i = 1; i < chain->size(); ++i)
            setTabOrder((*chain)[i - 1], (*chain)[i]);
    }
}

bool winMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == popupGatewayStandard)
            popupGatewayStandard_MouseDown();
        else if (watched == popupGatewayMass)
            popupGatewayMass_MouseDown();
        return QMainWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        placeControls();
    return QMainWindow::eventFilter(watched, event);
}

// Controls anchored to the bottom keep their distance to the window's bottom edge, the tab panel
// stretches with it; every other control keeps its place.
void winMain::placeControls()
{
    const int shift = m_content->height() - designHeight;
    for (const Placement& placement : m_placements) {
        QWidget* widget = placement.widget.data();
        if (widget == nullptr)
            continue;
        const QPoint origin = widget->parentWidget()->mapTo(m_content, QPoint(0, 0));
        QRect place = placement.design.translated(-origin);
        if (placement.anchor == Anchor::TopAndBottom)
            place.setHeight(place.height() + shift);
        else if (placement.anchor == Anchor::Bottom)
            place.translate(0, shift);
        widget->setGeometry(place);
    }
}

void winMain::placeWindow()
{
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->geometry());
    if (const std::optional<QPoint> stored =
            WindowPosition::reachable(WindowPosition::load(m_app.DBprefs()), screens)) {
        move(*stored);
        return;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

const winMain::RouteProperties* winMain::routeProperties(const QString& route)
{
    static const std::array<RouteProperties, 8> routes{{
        {"1", &winMain::Gateway1, &winMain::Gateway1Price},
        {"2", &winMain::Gateway2, &winMain::Gateway2Price},
        {"3", &winMain::Gateway3, &winMain::Gateway3Price},
        {"4", &winMain::Gateway4, &winMain::Gateway4Price},
        {"10", &winMain::Gateway10, &winMain::Gateway10Price},
        {"11", &winMain::Gateway11, &winMain::Gateway11Price},
        {"20", &winMain::Gateway20, &winMain::Gateway20Price},
        {"21", &winMain::Gateway21, &winMain::Gateway21Price},
    }};
    for (const RouteProperties& properties : routes) {
        if (route == QLatin1String(properties.code))
            return &properties;
    }
    return nullptr;
}

QString winMain::priceOf(const QString& route) const
{
    const RouteProperties* properties = routeProperties(route);
    return properties != nullptr ? this->*properties->price : QString();
}

int winMain::chromeHeight() const
{
    const int bar = menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height();
    return bar + Toolbar11->sizeHint().height();
}

void winMain::Event_Open()
{
    setFixedSize(designWidth, openHeight + chromeHeight());
    m_heightTarget = openHeight;
    timerQuit->stop();
    setWindowTitle(titleFor(BuildSettings::StageCode, BuildSettings::MajorVersion, BuildSettings::MinorVersion,
                            BuildSettings::BugVersion, BuildSettings::NonReleaseVersion));
    if (flagIsOn(m_app.use_growl)) {
        Growl_Run();
        GrowlRegister();
    }
    placeWindow();
}

void winMain::closeEvent(QCloseEvent* event)
{
    event->accept();
    Event_Close();
}

// Quitting closes every window, this one included, while it may be closing already: run once.
void winMain::Event_Close()
{
    if (m_closing)
        return;
    m_closing = true;
    storeWindowPosition();
    m_app.quit(0);
}

void winMain::storeWindowPosition()
{
    // A failure (the database closed by a restore) keeps the previous row and reports nothing.
    static_cast<void>(WindowPosition::store(m_app.DBprefs(), pos()));
}

void winMain::Toolbar11_Action(QAction* item)
{
    switch (ToolbarMain::command(item->objectName())) {
    case ToolbarMain::Command::Addressbook:
        winAddressbook::instance(m_app).Show();
        break;
    case ToolbarMain::Command::Vorlage:
        winVorlage::instance(m_app).Show();
        break;
    case ToolbarMain::Command::Sent:
        winSent::instance(m_app).Show();
        break;
    case ToolbarMain::Command::Preferences:
        showPreferences();
        break;
    case ToolbarMain::Command::Quit:
        // The quit comes 300 ms later; until then the window goes on handling what arrives.
        storeWindowPosition();
        timerQuit->start();
        break;
    case ToolbarMain::Command::None:
        break;
    }
}

void winMain::timerQuit_Action()
{
    m_app.quit(0);
}

void winMain::ReadAddressbook()
{
    ReceiverBox::setRows(*cmbReceiver, AddressbookReceivers::read(m_app.DBprefs()));
}

void winMain::cmbReceiver_Open()
{
    ReadAddressbook();
}

void winMain::cmbReceiver_Change()
{
    lblStatusStandard->clear();
}

void winMain::HelpButtonMassSMS_Action()
{
    m_app.platform().dialogs.message(massReceiverHelp());
}

void winMain::radioSMSNowStandard_Action()
{
    if (radioSMSNowStandard->isChecked())
        enableAll({lblDate, lblTime, txtDateStandard, txtTimeStandard}, false);
}

void winMain::radioSMSScheduleStandard_Action()
{
    if (radioSMSScheduleStandard->isChecked())
        enableAll({lblDate, lblTime, txtDateStandard, txtTimeStandard}, true);
}

void winMain::txtDateStandard_Open()
{
    txtDateStandard->setText(SendTimeText::dateText(m_app.platform().clock.now()));
}

void winMain::txtTimeStandard_Open()
{
    txtTimeStandard->setText(SendTimeText::timeText(m_app.platform().clock.now()));
}

void winMain::radioSMSScheduleMass_Action()
{
    if (radioSMSScheduleMass->isChecked())
        enableAll({lblDate1, lblTime1, txtDateMass, txtTimeMass}, true);
}

void winMain::txtDateMass_Open()
{
    txtDateMass->setCueText(SendTimeText::dateText(m_app.platform().clock.now()));
}

// Every key renews the hint; the key itself goes on to the field.
void winMain::txtTimeMass_KeyDown(const QString& /*key*/)
{
    txtTimeMass->setCueText(SendTimeText::massTimeCue(m_app.platform().clock.now()));
}

void winMain::radioSMSNowMass_Action()
{
    if (radioSMSNowMass->isChecked())
        enableAll({lblDate1, lblTime1, txtDateMass, txtTimeMass}, false);
}

void winMain::showPreferences()
{
    winPreferencesPassword::guard(m_app, [this] { winPreferences::instance(m_app).Show(); });
}

bool winMain::AblageEinstellungen_Action()
{
    showPreferences();
    return true;
}

bool winMain::HilfeÜberKvelta_Action()
{
    winAbout::instance(m_app).Show();
    return true;
}

bool winMain::HilfeUpdate_Action()
{
    winUpdate::instance(m_app).ShowModal();
    return true;
}

// Nothing further happens without a browser or a network; the command still counts as handled.
bool winMain::HilfeHilfe_Action()
{
    m_app.platform().urlOpener.openUrl(ServicePages::helpDocument(m_app.serviceBaseUrl()));
    return true;
}

bool winMain::HilfeKontostandaufladen_Action()
{
    m_app.platform().urlOpener.openUrl(ServicePages::topUp(m_app.serviceBaseUrl()));
    return true;
}

// The assistant rewrites the settings, so it opens behind the administrator password like the preferences.
bool winMain::HilfeAsisstent_Action()
{
    winPreferencesPassword::guard(m_app, [this] { winAssisistent::instance(m_app).Show(); });
    return true;
}

bool winMain::AppkFileImportieren_Action()
{
    winImport::instance(m_app).Show();
    return true;
}

bool winMain::AppkFileExportieren_Action()
{
    winExport::instance(m_app).Show();
    return true;
}

bool winMain::AppkFileBackup_Action()
{
    return BackupCommands::backup(m_app);
}

// Asks for the administrator password itself where one is set.
bool winMain::AppkFileBackupRestore_Action()
{
    return BackupCommands::restore(m_app);
}

bool winMain::HilfeFeedbackabgeben_Action()
{
    winReportBug::instance(m_app).Show();
    return true;
}

void winMain::txtAreaMessageStandard_Open()
{
    txtAreaMessageStandard->setReadOnly(flagIsOn(m_app.disable_text));
}

void winMain::txtAreaMessageStandard_TextChange()
{
    lblStatusStandard->clear();
    CounterStandard();
}

void winMain::txtAreaMessageMass_Open()
{
    txtAreaMessageMass->setReadOnly(flagIsOn(m_app.disable_text));
}

void winMain::txtAreaMessageMass_TextChange()
{
    lblStatusMass->clear();
    CounterMass();
}

void winMain::CounterStandard()
{
    const std::optional<QString> label =
        MessageCounter::label(MessageCounter::Tab::Standard, GatewayStandard, priceOf(GatewayStandard),
                              txtAreaMessageStandard->toPlainText());
    if (label)
        lblSMSStatusStandard->setText(*label);
}

void winMain::CounterMass()
{
    const std::optional<QString> label = MessageCounter::label(MessageCounter::Tab::Mass, GatewayMass,
                                                               priceOf(GatewayMass), txtAreaMessageMass->toPlainText());
    if (label)
        lblSMSStatusMass->setText(*label);
}

void winMain::Growl_Run()
{
    m_app.GrowlAvailable = m_app.platform().notifier.isAvailable();
}

// The desktop's notification service takes notifications without a registration first.
void winMain::GrowlRegister() {}

void winMain::ReadPrice()
{
    {
        const QSignalBlocker standard(popupGatewayStandard);
        const QSignalBlocker mass(popupGatewayMass);
        popupGatewayStandard->clear();
        popupGatewayMass->clear();
    }
    const GatewayRequests requests(m_app.serviceBaseUrl());
    for (GatewaySocket* socket : HTTPGetPrice)
        socket->get(requests.price(m_app.AppKey, GatewayType::byPriceSocketIndex(socket->Index())->code));
}

void winMain::ReadGuthaben()
{
    HTTPGetGuthaben->get(GatewayRequests(m_app.serviceBaseUrl()).credit(m_app.AppKey));
}

void winMain::HTTPGetGuthaben_PageReceived(const GatewayPage& page)
{
    const QString credit = CreditAnswer::labelText(page.content);
    lblGuthabenStandard->setText(credit);
    lblGuthabenMass->setText(credit);
}

void winMain::HTTPGetPrice_PageReceived(const GatewaySocket& socket, const GatewayPage& page)
{
    const GatewayType* route = GatewayType::byPriceSocketIndex(socket.Index());
    if (route == nullptr)
        return;
    const PriceAnswer answer = PriceAnswer::read(*route, page.content);
    const RouteProperties* properties = routeProperties(route->code);
    this->*properties->row = answer.rowText;
    if (answer.price)
        this->*properties->price = *answer.price;
    rebuildRouteMenus();
}

void winMain::rebuildRouteMenus()
{
    const auto rowOf = [this](const GatewayType& route) { return this->*routeProperties(route.code)->row; };
    {
        const QSignalBlocker standard(popupGatewayStandard);
        const QSignalBlocker mass(popupGatewayMass);
        popupGatewayStandard->clear();
        popupGatewayMass->clear();
        popupGatewayStandard->addItems(RouteMenu::rows(m_app, GatewayType::Menu::Standard, rowOf));
        popupGatewayMass->addItems(RouteMenu::rows(m_app, GatewayType::Menu::Mass, rowOf));
        popupGatewayStandard->setCurrentIndex(popupGatewayStandard->count() > 0 ? 0 : -1);
        popupGatewayMass->setCurrentIndex(popupGatewayMass->count() > 0 ? 0 : -1);
    }
    popupGatewayStandard_Change();
    popupGatewayMass_Change();
}

void winMain::popupGatewayStandard_Change()
{
    const GatewayType* route = GatewayType::byMenuRow(popupGatewayStandard->currentText(), GatewayType::Menu::Standard);
    if (route == nullptr)
        return;
    GatewayStandard = route->code;
    txtAreaMessageStandard->setLimitText(route->limit(GatewayType::Menu::Standard));
    CounterStandard();
    showSendTimePanel(RoundTimeStandard, route->schedulable);
}

void winMain::popupGatewayStandard_MouseDown()
{
    lblStatusStandard->clear();
}

void winMain::popupGatewayMass_Change()
{
    const GatewayType* route = GatewayType::byMenuRow(popupGatewayMass->currentText(), GatewayType::Menu::Mass);
    if (route == nullptr)
        return;
    GatewayMass = route->code;
    txtAreaMessageMass->setLimitText(route->limit(GatewayType::Menu::Mass));
    CounterMass();
    showSendTimePanel(RoundTimeMass, route->schedulable);
}

void winMain::popupGatewayMass_MouseDown()
{
    lblStatusMass->clear();
}

void winMain::showSendTimePanel(RoundRectangle* panel, bool show)
{
    panel->setVisible(show);
    resizeToPanels();
}

// The window is taller by a panel's height while either tab shows its panel. Each change of that target
// starts one animation; one that comes while another runs waits for it and starts where it ended.
void winMain::resizeToPanels()
{
    const bool anyPanel = !RoundTimeStandard->isHidden() || !RoundTimeMass->isHidden();
    const int target = anyPanel ? openHeight + panelHeight : openHeight;
    if (target == m_heightTarget)
        return;
    m_heightTarget = target;

    // The heights are those of the composers; the menu bar and the toolbar come on top of them. A fixed
    // size would hold the window; it is fixed again on the target when the last resize ends.
    const int chrome = chromeHeight();
    setMinimumHeight(openHeight + chrome);
    setMaximumHeight(openHeight + panelHeight + chrome);
    const QRect now = geometry();
    auto task = std::make_unique<AKCore::AKMoveTask>(
        *this, AKCore::CreateRect(now.top(), now.left(), target + chrome, now.width()), resizeSeconds, resizeEasing,
        m_app.platform().clock);
    task->OnCompleteAction = [window = QPointer<winMain>(this), target, chrome](AKCore::AKTask&) {
        if (window.isNull() || window->m_heightTarget != target)
            return;
        window->setFixedHeight(target + chrome);
    };
    m_app.animationKit().Run(std::move(task));
}

void winMain::btnSendStandard_Action()
{
    // One send at a time per tab: a second click while it is open sends nothing.
    if (m_sendStandard)
        return;
    ComposerInput input;
    input.sender = m_app.Sender;
    input.receiverField = cmbReceiver->currentText();
    input.message = txtAreaMessageStandard->toPlainText();
    input.route = GatewayStandard;
    input.sendNow = radioSMSNowStandard->isChecked();
    input.date = txtDateStandard->text();
    input.time = txtTimeStandard->text();
    const SendPreparation prepared = SendPreparation::single(input);
    if (!prepared.sms) {
        m_app.platform().dialogs.message(prepared.refusal);
        return;
    }
    startSend(*HTTPSendSMSStandard, *btnSendStandard, m_sendStandard, *prepared.sms);
}

void winMain::btnSendMass_Action()
{
    if (m_sendMass)
        return;
    ComposerInput input;
    input.sender = m_app.Sender;
    input.receiverField = txtAreaReceiverMass->toPlainText();
    input.message = txtAreaMessageMass->toPlainText();
    input.route = GatewayMass;
    input.sendNow = radioSMSNowMass->isChecked();
    input.date = txtDateMass->text();
    input.time = txtTimeMass->text();
    const SendPreparation prepared = SendPreparation::bulk(input);
    Receiver_Mass = prepared.sms->receiver;
    // The send is fixed before the question: what the user confirms is what goes out.
    if (!m_app.platform().dialogs.askOkCancel(
            QStringLiteral("Möchten Sie wirklich die SMS an obenstehende Empfänger versenden? Ein Abbruch ist nach "
                           "Bestätigung nicht mehr möglich."),
            QStringLiteral("Jetzt Senden?")))
        return;
    startSend(*HTTPSendSMSMass, *btnSendMass, m_sendMass, *prepared.sms);
}

void winMain::startSend(GatewaySocket& socket, QPushButton& button, std::optional<SmsSend>& open, const SmsSend& sms)
{
    open = sms;
    button.setEnabled(false);
    socket.get(GatewayRequests(m_app.serviceBaseUrl()).send(m_app.AppKey, sms));
}

SmsSend winMain::endSend(QPushButton& button, std::optional<SmsSend>& open)
{
    const SmsSend sms = open.value_or(SmsSend());
    open.reset();
    button.setEnabled(true);
    return sms;
}

void winMain::HTTPSendSMSStandard_PageReceived(const GatewayPage& page)
{
    const SmsSend sms = endSend(*btnSendStandard, m_sendStandard);
    const SendAnswer answer = SendAnswer::read(page.content);
    if (answer.accepted) {
        const bool logged = SentLog::append(m_app.DBprefs(), m_app.platform().clock.now(), sms, answer.messageId);
        // The user may have started the next message meanwhile; only what was sent is cleared.
        if (cmbReceiver->currentText() == sms.receiverField)
            cmbReceiver->setEditText(QString());
        if (txtAreaMessageStandard->text() == sms.text)
            txtAreaMessageStandard->setText(QString());
        announceSuccess(*lblStatusStandard, answer.text);
        // The SMS is out, but the sent log lacks it: the user has to know.
        if (!logged)
            m_app.DisplayDatabaseError(false);
    } else {
        m_app.platform().dialogs.message(answer.text);
    }
    ReadGuthaben();
    ReadPrice();
}

void winMain::HTTPSendSMSStandard_Failed(const QString& errorText)
{
    static_cast<void>(endSend(*btnSendStandard, m_sendStandard));
    m_app.platform().dialogs.message(SendAnswer::failureText(errorText));
}

void winMain::HTTPSendSMSMass_PageReceived(const GatewayPage& page)
{
    const SmsSend sms = endSend(*btnSendMass, m_sendMass);
    const SendAnswer answer = SendAnswer::read(page.content);
    if (answer.accepted) {
        if (txtAreaReceiverMass->toPlainText() == sms.receiverField)
            txtAreaReceiverMass->setText(QString());
        if (txtAreaMessageMass->text() == sms.text)
            txtAreaMessageMass->setText(QString());
        announceSuccess(*lblStatusMass, answer.text);
    } else {
        m_app.platform().dialogs.message(answer.text);
    }
    ReadGuthaben();
    ReadPrice();
}

void winMain::HTTPSendSMSMass_Failed(const QString& errorText)
{
    static_cast<void>(endSend(*btnSendMass, m_sendMass));
    m_app.platform().dialogs.message(SendAnswer::failureText(errorText));
}

// After the fields were emptied, whose change handlers empty the status label.
void winMain::announceSuccess(QLabel& status, const QString& text)
{
    status.setText(text);
    if (flagIsOn(m_app.use_growl))
        m_app.platform().notifier.notify(QStringLiteral("SMS erfolgreich gesendet"), text);
}

void winMain::ChkUpdate() {}
