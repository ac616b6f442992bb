#pragma once

#include "controls/OneWindow.h"
#include "core/MainWindowLink.h"
#include "gateway/GatewayRequests.h"

#include <QMainWindow>
#include <QPointer>
#include <QRect>

#include <array>
#include <optional>
#include <vector>

class App;
class GatewaySocket;
struct GatewayPage;
class HelpButton;
class MaskedField;
class MenuBar1;
class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;
class RoundRectangle;
class TextArea;
class ToolbarMain;

// The main window: the standard composer for one receiver and the mass composer for many, on two tabs.
// One instance, made and shown on first use of instance(); closing it ends the program.
class winMain : public QMainWindow, public OneWindow<winMain>, public MainWindowLink
{
    Q_OBJECT
    friend class OneWindow<winMain>;

public:
    // Unlike other windows this one is also shown when it is made.
    [[nodiscard]] static winMain& instance(App& app);
    ~winMain() override;

    // "Kvelta"; a beta build (stage 2) adds its version and non-release number.
    [[nodiscard]] static QString titleFor(int stageCode, int major, int minor, int bug, int nonRelease);

    void ReadPrice() override;
    void ReadGuthaben() override;
    void Growl_Run();
    void GrowlRegister();
    void CounterStandard();
    void CounterMass();
    void ReadAddressbook() override;
    void setReceiver(const QString& receiver) override;
    void setMessageText(const QString& text) override;
    void focusMessage() override;
    void setMessageAreasReadOnly(bool readOnly) override;
    void bringToFront() override;

    // The height of the menu bar and the toolbar above the composers: the window is this much taller
    // than its content, which is 427 high, or 597 while a send-time panel shows.
    [[nodiscard]] int chromeHeight() const;

    // Replaces the rows of the table window by one with the window's top and left; the close and the
    // toolbar's quit both store it, and the next start opens the window there.
    void storeWindowPosition();

    // Each tab's own route code, "1" until its route menu chooses one: the tab's counter, message limit
    // and send use it, never the other tab's.
    QString GatewayStandard = QStringLiteral("1");
    QString GatewayMass = QStringLiteral("1");

    // Each route's latest price answer, exactly as the gateway sent it; empty until it has answered.
    QString Gateway1Price;
    QString Gateway2Price;
    QString Gateway3Price;
    QString Gateway4Price;
    QString Gateway10Price;
    QString Gateway11Price;
    QString Gateway20Price;
    QString Gateway21Price;

    // The mass receivers as last prepared for sending, separated by ";".
    QString Receiver_Mass;

    // Controls that other windows and the gateway client use.
    QTabWidget* TabPanelMain = nullptr;

    QComboBox* cmbReceiver = nullptr;
    QComboBox* popupGatewayStandard = nullptr;
    TextArea* txtAreaMessageStandard = nullptr;
    QLabel* lblSMSStatusStandard = nullptr;
    RoundRectangle* RoundTimeStandard = nullptr;
    QRadioButton* radioSMSNowStandard = nullptr;
    QRadioButton* radioSMSScheduleStandard = nullptr;
    QLabel* lblDate = nullptr;
    MaskedField* txtDateStandard = nullptr;
    QLabel* lblTime = nullptr;
    MaskedField* txtTimeStandard = nullptr;
    QLabel* lblGuthabenStandard = nullptr;
    QPushButton* btnSendStandard = nullptr;
    QLabel* lblStatusStandard = nullptr;

    TextArea* txtAreaReceiverMass = nullptr;
    QComboBox* popupGatewayMass = nullptr;
    TextArea* txtAreaMessageMass = nullptr;
    QLabel* lblSMSStatusMass = nullptr;
    RoundRectangle* RoundTimeMass = nullptr;
    QRadioButton* radioSMSNowMass = nullptr;
    QRadioButton* radioSMSScheduleMass = nullptr;
    QLabel* lblDate1 = nullptr;
    MaskedField* txtDateMass = nullptr;
    QLabel* lblTime1 = nullptr;
    MaskedField* txtTimeMass = nullptr;
    QLabel* lblGuthabenMass = nullptr;
    QPushButton* btnSendMass = nullptr;
    QLabel* lblStatusMass = nullptr;

    // The sockets: element i - 1 of HTTPGetPrice has Index i and asks for the price of route
    // 1, 2, 3, 4, 20, 21, 10, 11 in that order.
    std::array<GatewaySocket*, 8> HTTPGetPrice{};
    GatewaySocket* HTTPGetGuthaben = nullptr;
    GatewaySocket* HTTPSendSMSStandard = nullptr;
    GatewaySocket* HTTPSendSMSMass = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Each route's row in the route menus: its label and its price or remaining SMS; empty until the
    // route's first price answer.
    QString Gateway1;
    QString Gateway2;
    QString Gateway3;
    QString Gateway4;
    QString Gateway10;
    QString Gateway11;
    QString Gateway20;
    QString Gateway21;

private:
    enum class Anchor
    {
        Top,
        Bottom,
        TopAndBottom,
    };

    // A control's place as designed: window coordinates for a window 600 high.
    struct Placement
    {
        QPointer<QWidget> widget;
        QRect design;
        Anchor anchor;
    };

    explicit winMain(App& app);

    void buildControls();
    void buildStandardTab(QWidget* page);
    void buildMassTab(QWidget* page);
    void buildSockets();
    void setFocusOrder();
    template <typename T> T* add(QWidget* parent, const char* name, QRect design, Anchor anchor = Anchor::Top);
    QLabel* addLabel(QWidget* parent, const char* name, QRect design, Anchor anchor, const QString& text,
                     Qt::Alignment alignment);
    QLabel* addCaption(QWidget* parent, const char* name, QRect design, Anchor anchor, const QString& text);
    TextArea* addTextArea(QWidget* parent, const char* name, QRect design, int limit);
    RoundRectangle* addPanel(QWidget* page, const char* name);
    QLabel* addHeading(RoundRectangle* panel, const char* name);
    QRadioButton* addRadio(RoundRectangle* panel, const char* name, QRect design, const QString& caption);
    MaskedField* addMaskedField(RoundRectangle* panel, const char* name, QRect design, const char* mask);
    QLabel* addNotice(RoundRectangle* panel, const char* name);
    QPushButton* addSendButton(QWidget* page, const char* name);
    QLabel* addStatus(QWidget* page, const char* name);
    // Sets every control's geometry from its design place, following the window's height.
    void placeControls();
    void placeWindow();
    // A route's menu row and price answer; null for an unknown route.
    struct RouteProperties
    {
        const char* code;
        QString winMain::*row;
        QString winMain::*price;
    };
    [[nodiscard]] static const RouteProperties* routeProperties(const QString& route);
    [[nodiscard]] QString priceOf(const QString& route) const;
    // The send-time panel of a tab follows its route; the window grows while any panel is shown.
    void showSendTimePanel(RoundRectangle* panel, bool show);
    void resizeToPanels();

    void buildToolbar();
    void AddMenuHandlers();
    // The preferences, behind the administrator password when one is set: the toolbar's and the menu's.
    void showPreferences();

    void Event_Open();
    void Event_Close();
    void Toolbar11_Action(QAction* item);
    void txtAreaMessageStandard_Open();
    void txtAreaMessageStandard_TextChange();
    void cmbReceiver_Open();
    void cmbReceiver_Change();
    void timerQuit_Action();
    void radioSMSNowStandard_Action();
    void radioSMSScheduleStandard_Action();
    void txtDateStandard_Open();
    void txtTimeStandard_Open();
    void radioSMSScheduleMass_Action();
    void txtDateMass_Open();
    void txtTimeMass_KeyDown(const QString& key);
    void radioSMSNowMass_Action();
    void txtAreaMessageMass_Open();
    void txtAreaMessageMass_TextChange();
    void popupGatewayStandard_Change();
    void popupGatewayStandard_MouseDown();
    void popupGatewayMass_Change();
    void popupGatewayMass_MouseDown();
    void btnSendStandard_Action();
    void btnSendMass_Action();
    void HTTPGetPrice_PageReceived(const GatewaySocket& socket, const GatewayPage& page);
    void HTTPGetGuthaben_PageReceived(const GatewayPage& page);
    void HTTPSendSMSStandard_PageReceived(const GatewayPage& page);
    void HTTPSendSMSStandard_Failed(const QString& errorText);
    void HTTPSendSMSMass_PageReceived(const GatewayPage& page);
    void HTTPSendSMSMass_Failed(const QString& errorText);
    // Starts a send on its tab's socket; the tab's button stays disabled until the answer or failure.
    void startSend(GatewaySocket& socket, QPushButton& button, std::optional<SmsSend>& open, const SmsSend& sms);
    // Ends an open send: the button is usable again; returns what was sent.
    [[nodiscard]] SmsSend endSend(QPushButton& button, std::optional<SmsSend>& open);
    void announceSuccess(QLabel& status, const QString& text);
    void rebuildRouteMenus();
    void HelpButtonMassSMS_Action();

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
    QWidget* m_content = nullptr;
    std::vector<Placement> m_placements;

    QLabel* lblStandardReceiver = nullptr;
    QLabel* lblStandardGateway = nullptr;
    QLabel* lblStandardMessage = nullptr;
    QLabel* lblSchedule = nullptr;
    QLabel* lblNotice = nullptr;
    QLabel* lblStandardCredit = nullptr;

    QLabel* lblStandardReceiver1 = nullptr;
    HelpButton* HelpButtonMassSMS = nullptr;
    QLabel* lblStandardGateway1 = nullptr;
    QLabel* lblStandardMessage1 = nullptr;
    QLabel* lblSchedule1 = nullptr;
    QLabel* lblNotice1 = nullptr;
    QLabel* lblStandardCredit1 = nullptr;

    QTimer* timerQuit = nullptr;
    MenuBar1* m_menuBar = nullptr;
    ToolbarMain* Toolbar11 = nullptr;

    // What each tab's open send carries, captured at the click; nothing while no send is open.
    std::optional<SmsSend> m_sendStandard;
    std::optional<SmsSend> m_sendMass;
    // The height the window has or is animating to.
    int m_heightTarget = 0;
};
