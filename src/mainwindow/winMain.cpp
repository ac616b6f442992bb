#include "mainwindow/winMain.h"

#include "controls/AKCore.h"
#include "controls/AKMoveTask.h"
#include "controls/ControlText.h"
#include "controls/DesignLayout.h"
#include "controls/MenuBar1.h"
#include "core/App.h"
#include "core/AppWindows.h"
#include "core/BackupCommands.h"
#include "core/ContactStore.h"
#include "core/MyGrowlMBS.h"
#include "core/Settings.h"
#include "core/Translations.h"
#include "core/VersionText.h"
#include "core/WindowPosition.h"
#include "gateway/CreditAnswer.h"
#include "gateway/GatewayPage.h"
#include "gateway/GatewaySocket.h"
#include "gateway/GatewayType.h"
#include "gateway/PriceAnswer.h"
#include "gateway/RouteMenu.h"
#include "mainwindow/Composer.h"
#include "mainwindow/ServicePages.h"
#include "mainwindow/ToolbarMain.h"
#include "platform/Notifier.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"

#include "BuildSettings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <utility>

using ControlText::literalCaption;

namespace {

// The window is laid out for this height: with a send-time panel open.
constexpr int designHeight = 600;
constexpr int designWidth = 585;
constexpr int openHeight = 427;
// A send-time panel's height: the window grows by it while a panel is shown.
constexpr int panelHeight = 170;
constexpr double resizeSeconds = 0.25;
constexpr int resizeEasing = 1;

} // namespace

winMain& winMain::instance(App& app)
{
    winMain& window = OneWindow<winMain>::instance(app);
    if (!window.m_opened) {
        window.m_opened = true;
        window.Event_Open();
        window.show();
        window.afterFirstFrame();
    }
    return window;
}

void winMain::prepare(App& app)
{
    static_cast<void>(OneWindow<winMain>::instance(app));
}

winMain* winMain::existing()
{
    winMain* window = OneWindow<winMain>::existing();
    return window != nullptr && window->m_opened ? window : nullptr;
}

void winMain::discardPrepared()
{
    winMain* window = OneWindow<winMain>::existing();
    if (window != nullptr && !window->m_opened)
        delete window;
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
    m_shownDisableText = m_app.settings().disableText();
    connect(&m_app.settings(), &Settings::changed, this, &winMain::settingsChanged);
}

winMain::~winMain() = default;

void winMain::buildControls()
{
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("winMainContent"));
    setCentralWidget(content);
    m_layout = new DesignLayout(*content, {designWidth, designHeight});

    buildToolbar();

    timerQuit = new QTimer(this);
    timerQuit->setObjectName(QStringLiteral("timerQuit"));
    timerQuit->setSingleShot(true);
    timerQuit->setInterval(300);
    connect(timerQuit, &QTimer::timeout, this, &winMain::timerQuit_Action);

    using Lock = DesignLayout::Lock;
    TabPanelMain = m_layout->add<QTabWidget>(content, QStringLiteral("TabPanelMain"), {20, 14, 545, 566},
                                             DesignLayout::Locks(Lock::Left) | Lock::Top | Lock::Bottom);
    auto* standardPage = new QWidget;
    auto* massPage = new QWidget;
    TabPanelMain->addTab(standardPage, literalCaption(Translations::winMainTabPanelMainStandard()));
    TabPanelMain->addTab(massPage, literalCaption(Translations::winMainTabPanelMainMass()));
    TabPanelMain->setCurrentIndex(0);
    // The pages' controls are placed in window coordinates, so they follow wherever the pages land.
    m_layout->follow(standardPage->parentWidget());

    m_standard = new Composer(Composer::Kind::Standard, m_app, m_routes, *m_layout, standardPage, this);
    m_mass = new Composer(Composer::Kind::Mass, m_app, m_routes, *m_layout, massPage, this);
    for (Composer* composer : {m_standard, m_mass}) {
        connect(composer, &Composer::sendTimePanelChanged, this, &winMain::resizeToPanels);
        connect(composer, &Composer::sendAnswered, this, [this] {
            ReadGuthaben();
            ReadPrice();
        });
    }
    buildSockets();
    m_layout->apply();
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

void winMain::buildSockets()
{
    for (int index = 1; index <= static_cast<int>(HTTPGetPrice.size()); ++index)
        HTTPGetPrice[static_cast<size_t>(index - 1)] = new GatewaySocket(QStringLiteral("HTTPGetPrice"), index, this);
    HTTPGetGuthaben = new GatewaySocket(QStringLiteral("HTTPGetGuthaben"), 0, this);

    for (GatewaySocket* socket : HTTPGetPrice) {
        connect(socket, &GatewaySocket::pageReceived, this,
                [this, socket](const GatewayPage& page) { HTTPGetPrice_PageReceived(*socket, page); });
    }
    connect(HTTPGetGuthaben, &GatewaySocket::pageReceived, this, &winMain::HTTPGetGuthaben_PageReceived);
    // After the handlers above: a set asked for twice before the first frame goes out again once this one ended.
    for (GatewaySocket* socket : HTTPGetPrice) {
        connect(socket, &GatewaySocket::pageReceived, this, &winMain::sendOwedRequests);
        connect(socket, &GatewaySocket::failed, this, &winMain::sendOwedRequests);
    }
    connect(HTTPGetGuthaben, &GatewaySocket::pageReceived, this, &winMain::sendOwedRequests);
    connect(HTTPGetGuthaben, &GatewaySocket::failed, this, &winMain::sendOwedRequests);
}

void winMain::placeWindow()
{
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->geometry());
    if (const std::optional<QPoint> stored =
            WindowPosition::reachable(WindowPosition(m_app.DBprefs()).load(), screens)) {
        move(*stored);
        return;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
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
    if (m_app.settings().useGrowl()) {
        Growl_Run();
        GrowlRegister();
    }
    placeWindow();
    // A number can be typed at once.
    m_standard->firstControl()->setFocus();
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
    static_cast<void>(WindowPosition(m_app.DBprefs()).store(pos()));
}

void winMain::Toolbar11_Action(QAction* item)
{
    switch (ToolbarMain::command(item->objectName())) {
    case ToolbarMain::Command::Addressbook:
        m_app.windows().show(AppWindows::Window::Addressbook);
        break;
    case ToolbarMain::Command::Vorlage:
        m_app.windows().show(AppWindows::Window::Templates);
        break;
    case ToolbarMain::Command::Sent:
        m_app.windows().show(AppWindows::Window::SentLog);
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
    // The first reading comes at the start, where the program's memory peaks: the pages of every contact need
    // not stay decrypted after it. A later one keeps them for the next.
    const ContactStore::Pages pages = m_addressbookRead ? ContactStore::Pages::Kept : ContactStore::Pages::Released;
    m_addressbookRead = true;
    m_standard->setReceiverRows(ContactStore(m_app.DBprefs()).receivers(pages));
}

// Reading tens of thousands of contacts takes longer than showing the window, and so does the first request to
// the service, which loads the network library: the window comes first. On the turn of the event loop after its
// first frame the receiver box is filled, unless a refill came before, and then the requests asked for meanwhile
// go out; the library loads on a thread of its own, which would slow the filling down.
void winMain::afterFirstFrame()
{
    QWindow* handle = windowHandle();
    if (handle != nullptr && !handle->isExposed()) {
        handle->installEventFilter(this);
        return;
    }
    QTimer::singleShot(0, this, [this] {
        m_firstFrameDone = true;
        if (!m_addressbookRead)
            ReadAddressbook();
        // In the order the start asks: the prices, then the credit.
        sendOwedRequests();
    });
}

void winMain::sendOwedRequests()
{
    if (m_pricesOwed > 0 && std::none_of(HTTPGetPrice.begin(), HTTPGetPrice.end(),
                                         [](const GatewaySocket* socket) { return socket->isOpen(); })) {
        --m_pricesOwed;
        ReadPrice();
    }
    if (m_creditsOwed > 0 && !HTTPGetGuthaben->isOpen()) {
        --m_creditsOwed;
        ReadGuthaben();
    }
}

bool winMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        // Handling the expose draws the window; what is queued now comes after that.
        afterFirstFrame();
    }
    return QMainWindow::eventFilter(watched, event);
}

void winMain::setReceiver(const QString& receiver)
{
    m_standard->setReceiver(receiver);
}

void winMain::setMessageText(const QString& text)
{
    m_standard->setMessageText(text);
}

void winMain::focusMessage()
{
    m_standard->focusMessage();
}

void winMain::setMessageAreasReadOnly(bool readOnly)
{
    m_standard->setMessageReadOnly(readOnly);
    m_mass->setMessageReadOnly(readOnly);
}

// A modal window (the setup assistant, a prompt) stays in front.
void winMain::bringToFront()
{
    if (QApplication::activeModalWidget() != nullptr)
        return;
    raise();
    activateWindow();
}

void winMain::showPreferences()
{
    AppWindows& windows = m_app.windows();
    windows.guardAdmin([&windows] { windows.show(AppWindows::Window::Preferences); });
}

bool winMain::AblageEinstellungen_Action()
{
    showPreferences();
    return true;
}

bool winMain::HilfeÜberKvelta_Action()
{
    m_app.windows().show(AppWindows::Window::About);
    return true;
}

bool winMain::HilfeUpdate_Action()
{
    m_app.windows().show(AppWindows::Window::Update);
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
    AppWindows& windows = m_app.windows();
    windows.guardAdmin([&windows] { windows.show(AppWindows::Window::Assistant); });
    return true;
}

bool winMain::AppkFileImportieren_Action()
{
    m_app.windows().show(AppWindows::Window::Import);
    return true;
}

bool winMain::AppkFileExportieren_Action()
{
    m_app.windows().show(AppWindows::Window::Export);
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
    m_app.windows().show(AppWindows::Window::ReportBug);
    return true;
}

void winMain::Growl_Run()
{
    m_app.GrowlMac = std::make_unique<MyGrowlMBS>(m_app.platform().notifier, m_app.platform().dialogs);
    if (m_app.GrowlMac->LoadFramework())
        m_app.GrowlAvailable = true;
}

void winMain::GrowlRegister()
{
    if (!m_app.GrowlMac)
        return;
    const QStringList notifications = {MyGrowlMBS::DefaultNotification()};
    m_app.GrowlMac->ApplicationName = QStringLiteral("Kvelta");
    m_app.GrowlMac->SetDefaultNotificationArray(notifications);
    m_app.GrowlMac->SetAllNotificationArray(notifications);
    m_app.GrowlMac->Register();
}

void winMain::ReadPrice()
{
    if (!m_firstFrameDone) {
        ++m_pricesOwed;
        return;
    }
    m_standard->clearRouteMenu();
    m_mass->clearRouteMenu();
    const GatewayRequests requests(m_app.serviceBaseUrl());
    for (GatewaySocket* socket : HTTPGetPrice)
        socket->get(requests.price(m_app.settings().appKey(), GatewayType::byPriceSocketIndex(socket->Index())->code));
}

void winMain::ReadGuthaben()
{
    if (!m_firstFrameDone) {
        ++m_creditsOwed;
        return;
    }
    HTTPGetGuthaben->get(GatewayRequests(m_app.serviceBaseUrl()).credit(m_app.settings().appKey()));
}

void winMain::HTTPGetGuthaben_PageReceived(const GatewayPage& page)
{
    const QString credit = CreditAnswer::labelText(page.content);
    m_standard->setCredit(credit);
    m_mass->setCredit(credit);
}

void winMain::HTTPGetPrice_PageReceived(const GatewaySocket& socket, const GatewayPage& page)
{
    const GatewayType* route = GatewayType::byPriceSocketIndex(socket.Index());
    if (route == nullptr)
        return;
    m_routes.take(*route, PriceAnswer::read(*route, page.content));
    rebuildRouteMenus();
}

// Both menus are filled before either takes its route, so that the window's height follows both at once.
void winMain::rebuildRouteMenus()
{
    const SettingsValues& settings = m_app.settings().values();
    const auto rowOf = [this](const GatewayType& route) { return m_routes.row(route); };
    m_standard->setRouteRows(RouteMenu::rows(settings, GatewayType::Menu::Standard, rowOf));
    m_mass->setRouteRows(RouteMenu::rows(settings, GatewayType::Menu::Mass, rowOf));
    m_menuGateways = settings.gateways;
    m_standard->takeChosenRoute();
    m_mass->takeChosenRoute();
}

// What the window shows of the settings follows them, whoever changed them: the menus offer the routes
// that are switched on, and the message areas are read-only while free text is switched off. Only a
// setting that really changed touches the controls, so that a route the user chose stays chosen.
void winMain::settingsChanged()
{
    const Settings& settings = m_app.settings();
    if (m_menuGateways && *m_menuGateways != settings.values().gateways)
        rebuildRouteMenus();
    if (m_shownDisableText != settings.disableText()) {
        m_shownDisableText = settings.disableText();
        setMessageAreasReadOnly(m_shownDisableText);
    }
}

// The window is taller by a panel's height while either tab shows its panel. Each change of that target
// starts one animation; one that comes while another runs waits for it and starts where it ended.
void winMain::resizeToPanels()
{
    const bool anyPanel = m_standard->sendTimePanelShown() || m_mass->sendTimePanelShown();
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
    AKCore::Kit::of(m_app).Run(std::move(task));
}
