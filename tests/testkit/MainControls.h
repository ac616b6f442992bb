#pragma once

class GatewaySocket;
class MaskedField;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class RoundRectangle;
class TextArea;

// The main window's controls and sockets that the tests drive, each found by its given name; a name
// that the window lacks fails the test.
struct MainControls
{
    explicit MainControls(const QWidget& window);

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
    GatewaySocket* HTTPGetGuthaben = nullptr;
    GatewaySocket* HTTPSendSMSStandard = nullptr;
    GatewaySocket* HTTPSendSMSMass = nullptr;
};
