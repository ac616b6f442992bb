#pragma once

#include "controls/OneWindow.h"
#include "core/MainWindowLink.h"
#include "core/SettingsValues.h"
#include "gateway/RouteBook.h"

#include <QMainWindow>

#include <array>
#include <optional>

class App;
class Composer;
class DesignLayout;
class GatewaySocket;
struct GatewayPage;
class MenuBar1;
class QAction;
class QTabWidget;
class QTimer;
class ToolbarMain;

// The main window: the standard composer for one receiver and the mass composer for many, on two tabs,
// below the menu bar and the toolbar. It asks the gateway for the route prices and the credit that both
// tabs show. One instance, made and shown on first use of instance(); closing it ends the program. The start may
// make it ahead, hidden, while the database is still being opened: it counts as the main window only once it has
// opened (taken its place and shown) at instance().
class winMain : public QMainWindow, public OneWindow<winMain>, public MainWindowLink
{
    Q_OBJECT
    friend class OneWindow<winMain>;

public:
    // Unlike other windows this one is also shown when it is made, or when the one made ahead opens.
    [[nodiscard]] static winMain& instance(App& app);
    // Makes the window ahead, hidden and not opened, unless it exists. It reads neither the settings nor the
    // database until it opens, and follows the settings from then on.
    static void prepare(App& app);
    // The opened window, or nullptr.
    [[nodiscard]] static winMain* existing();
    // Deletes the window made ahead when it never opened.
    static void discardPrepared();
    ~winMain() override;

    // "Kvelta"; a beta build (stage 2) adds its version and non-release number.
    [[nodiscard]] static QString titleFor(int stageCode, int major, int minor, int bug, int nonRelease);

    void ReadPrice() override;
    void ReadGuthaben() override;
    void ReadAddressbook() override;
    void setReceiver(const QString& receiver) override;
    void setMessageText(const QString& text) override;
    void focusMessage() override;
    void setMessageAreasReadOnly(bool readOnly) override;
    void bringToFront() override;

    void Growl_Run();
    void GrowlRegister();

    [[nodiscard]] const Composer& standard() const { return *m_standard; }
    [[nodiscard]] const Composer& mass() const { return *m_mass; }
    // Each route's menu row and latest price answer.
    [[nodiscard]] const RouteBook& routes() const { return m_routes; }

    // The height of the menu bar and the toolbar above the composers: the window is this much taller
    // than its content, which is 427 high, or 597 while a send-time panel shows.
    [[nodiscard]] int chromeHeight() const;

    // Replaces the rows of the table window by one with the window's top and left; the close and the
    // toolbar's quit both store it, and the next start opens the window there.
    void storeWindowPosition();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit winMain(App& app);

    void buildControls();
    void buildToolbar();
    void buildSockets();
    void afterFirstFrame();
    // Sends the next owed set of requests whose sockets have all ended.
    void sendOwedRequests();
    void AddMenuHandlers();
    void placeWindow();
    // The window is taller by a panel's height while either tab shows its send-time panel.
    void resizeToPanels();
    void rebuildRouteMenus();
    void settingsChanged();
    // The preferences, behind the administrator password when one is set: the toolbar's and the menu's.
    void showPreferences();

    void Event_Open();
    void Event_Close();
    void Toolbar11_Action(QAction* item);
    void timerQuit_Action();
    void HTTPGetPrice_PageReceived(const GatewaySocket& socket, const GatewayPage& page);
    void HTTPGetGuthaben_PageReceived(const GatewayPage& page);

    // The menu commands; each returns whether it handled the command.
    bool AblageEinstellungen_Action();
    bool HilfeÜberKvelta_Action();
    bool HilfeUpdate_Action();
    bool HilfeHilfe_Action();
    bool HilfeKontostandaufladen_Action();
    bool HilfeAsisstent_Action();
    bool AppkFileImportieren_Action();
    bool AppkFileExportieren_Action();
    bool AppkFileBackup_Action();
    bool AppkFileBackupRestore_Action();
    bool HilfeFeedbackabgeben_Action();

    App& m_app;
    bool m_closing = false;
    bool m_opened = false;
    // Whether the receiver box has been filled since the window was made.
    bool m_addressbookRead = false;
    // Whether the turn after the window's first frame has come, and what was asked of the service before it.
    bool m_firstFrameDone = false;
    // The price and credit requests asked for before the first frame, each to go out in turn: a request
    // abandons the open one of its socket, so the next set waits until the last has ended.
    int m_pricesOwed = 0;
    int m_creditsOwed = 0;
    RouteBook m_routes;
    // The route flags the menus were last built with; nothing before the first price answer.
    std::optional<std::array<bool, routeFlagCount>> m_menuGateways;
    // The free-text setting the message areas last followed.
    bool m_shownDisableText = false;
    DesignLayout* m_layout = nullptr;
    Composer* m_standard = nullptr;
    Composer* m_mass = nullptr;
    // The height the window has or is animating to.
    int m_heightTarget = 0;

    QTabWidget* TabPanelMain = nullptr;
    QTimer* timerQuit = nullptr;
    MenuBar1* m_menuBar = nullptr;
    ToolbarMain* Toolbar11 = nullptr;

    // Element i - 1 has Index i and asks for the price of route 1, 2, 3, 4, 20, 21, 10, 11 in that order.
    std::array<GatewaySocket*, 8> HTTPGetPrice{};
    GatewaySocket* HTTPGetGuthaben = nullptr;
};
