#pragma once

#include "core/ReceiverRows.h"
#include "gateway/GatewayRequests.h"
#include "gateway/GatewayType.h"
#include "gateway/SendPreparation.h"
#include "mainwindow/MessageCounter.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class App;
class DesignLayout;
class GatewaySocket;
struct GatewayPage;
class HelpButton;
class MaskedField;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class RouteBook;
class RoundRectangle;
class TextArea;

// One tab of the main window: the standard composer for one receiver or the mass composer for many.
// Both are this class, built from their tab's names and places; they differ in the receiver input (a
// receiver box or a receiver area with its help button), in how a send is prepared, confirmed and
// logged, and in the start values of their send-time fields. Each holds its own route, counter and
// open send.
class Composer : public QObject
{
    Q_OBJECT

public:
    enum class Kind
    {
        Standard,
        Mass,
    };

    // Builds the tab's controls on page, placed by layout in the window's coordinates; prices come
    // from routes.
    Composer(Kind kind, App& app, const RouteBook& routes, DesignLayout& layout, QWidget* page, QObject* parent);
    ~Composer() override;

    [[nodiscard]] Kind kind() const { return m_kind; }
    // The code of the route chosen in this tab's menu, "1" until the menu chooses one: the counter,
    // the message limit and the send use it, never the other tab's.
    [[nodiscard]] const QString& Gateway() const { return m_gateway; }
    // The receivers of the latest mass send as prepared for the gateway, separated by ";".
    [[nodiscard]] const QString& Receiver_Mass() const { return m_receiverMass; }
    // The control that has the focus when the tab opens.
    [[nodiscard]] QWidget* firstControl() const;
    [[nodiscard]] bool sendTimePanelShown() const;

    // Empties the route menu without a change of route.
    void clearRouteMenu();
    // Replaces the route menu's rows and selects the first one; takeChosenRoute() then takes its route.
    void setRouteRows(const QStringList& rows);
    // The route of the menu's chosen row becomes the tab's: its limit, its counter and its send-time panel.
    void takeChosenRoute();
    // Shows the credit text under the message.
    void setCredit(const QString& text);
    // The receiver box's rows (standard tab only).
    void setReceiverRows(ReceiverRows rows);
    void setReceiver(const QString& receiver);
    void setMessageText(const QString& text);
    void focusMessage();
    void setMessageReadOnly(bool readOnly);
    // Recounts characters, parts and cost of the message on the tab's route.
    void Counter();

signals:
    // The send-time panel was shown or hidden: the window's height follows.
    void sendTimePanelChanged();
    // A send has its answer, good or bad: credit and prices are asked anew.
    void sendAnswered();

private:
    struct Design;

    void buildControls(const Design& design, DesignLayout& layout, QWidget* page);
    void buildSendTimePanel(const Design& design, DesignLayout& layout, QWidget* page);
    void setFocusOrder();

    void txtAreaMessage_Open();
    void txtAreaMessage_TextChange();
    void cmbReceiver_Change();
    void HelpButtonMassSMS_Action();
    void popupGateway_Change();
    void popupGateway_MouseDown();
    void radioSMSNow_Action();
    void radioSMSSchedule_Action();
    void txtDate_Open();
    void txtTime_Open();
    void txtTime_KeyDown(const QString& key);
    void btnSend_Action();
    void HTTPSendSMS_PageReceived(const GatewayPage& page);
    void HTTPSendSMS_Failed(const QString& errorText);

    [[nodiscard]] MessageCounter::Tab counterTab() const;
    [[nodiscard]] GatewayType::Menu menu() const;
    [[nodiscard]] ComposerInput input() const;
    [[nodiscard]] QString receiverText() const;
    void clearReceiver();
    // Ends the open send: the button is usable again; returns what was sent.
    [[nodiscard]] SmsSend endSend();
    void enableSendTime(bool enabled);
    bool eventFilter(QObject* watched, QEvent* event) override;

    Kind m_kind;
    App& m_app;
    DesignLayout& m_layout;
    const RouteBook& m_routes;
    QString m_gateway = QStringLiteral("1");
    QString m_receiverMass;
    // What the open send carries, captured at the click; nothing while no send is open.
    std::optional<SmsSend> m_send;
    // Where the focus went when the send button was disabled at the click.
    QPointer<QWidget> m_focusDuringSend;

    // The receiver input: a receiver box on the standard tab, a receiver area with help on the mass tab.
    QComboBox* cmbReceiver = nullptr;
    TextArea* txtAreaReceiverMass = nullptr;
    HelpButton* HelpButtonMassSMS = nullptr;

    QLabel* lblReceiver = nullptr;
    QLabel* lblGateway = nullptr;
    QComboBox* popupGateway = nullptr;
    QLabel* lblMessage = nullptr;
    TextArea* txtAreaMessage = nullptr;
    QLabel* lblSMSStatus = nullptr;
    RoundRectangle* RoundTime = nullptr;
    QLabel* lblSchedule = nullptr;
    QRadioButton* radioSMSNow = nullptr;
    QRadioButton* radioSMSSchedule = nullptr;
    QLabel* lblDate = nullptr;
    MaskedField* txtDate = nullptr;
    QLabel* lblTime = nullptr;
    MaskedField* txtTime = nullptr;
    QLabel* lblNotice = nullptr;
    QLabel* lblCredit = nullptr;
    QLabel* lblGuthaben = nullptr;
    QPushButton* btnSend = nullptr;
    QLabel* lblStatus = nullptr;
    GatewaySocket* HTTPSendSMS = nullptr;
};
