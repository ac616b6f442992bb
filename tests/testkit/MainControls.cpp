#include "testkit/MainControls.h"

#include "controls/MaskedField.h"
#include "controls/RoundRectangle.h"
#include "controls/TextArea.h"
#include "gateway/GatewaySocket.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

template <typename T> void find(const QWidget& window, T*& control, const char* name)
{
    control = window.findChild<T*>(QLatin1String(name));
    if (control == nullptr)
        ADD_FAILURE() << "the main window has no " << name;
}

} // namespace

MainControls::MainControls(const QWidget& window)
{
    find(window, TabPanelMain, "TabPanelMain");
    find(window, cmbReceiver, "cmbReceiver");
    find(window, popupGatewayStandard, "popupGatewayStandard");
    find(window, txtAreaMessageStandard, "txtAreaMessageStandard");
    find(window, lblSMSStatusStandard, "lblSMSStatusStandard");
    find(window, RoundTimeStandard, "RoundTimeStandard");
    find(window, radioSMSNowStandard, "radioSMSNowStandard");
    find(window, radioSMSScheduleStandard, "radioSMSScheduleStandard");
    find(window, lblDate, "lblDate");
    find(window, txtDateStandard, "txtDateStandard");
    find(window, lblTime, "lblTime");
    find(window, txtTimeStandard, "txtTimeStandard");
    find(window, lblGuthabenStandard, "lblGuthabenStandard");
    find(window, btnSendStandard, "btnSendStandard");
    find(window, lblStatusStandard, "lblStatusStandard");
    find(window, txtAreaReceiverMass, "txtAreaReceiverMass");
    find(window, popupGatewayMass, "popupGatewayMass");
    find(window, txtAreaMessageMass, "txtAreaMessageMass");
    find(window, lblSMSStatusMass, "lblSMSStatusMass");
    find(window, RoundTimeMass, "RoundTimeMass");
    find(window, radioSMSNowMass, "radioSMSNowMass");
    find(window, radioSMSScheduleMass, "radioSMSScheduleMass");
    find(window, lblDate1, "lblDate1");
    find(window, txtDateMass, "txtDateMass");
    find(window, lblTime1, "lblTime1");
    find(window, txtTimeMass, "txtTimeMass");
    find(window, lblGuthabenMass, "lblGuthabenMass");
    find(window, btnSendMass, "btnSendMass");
    find(window, lblStatusMass, "lblStatusMass");
    find(window, HTTPGetGuthaben, "HTTPGetGuthaben");
    find(window, HTTPSendSMSStandard, "HTTPSendSMSStandard");
    find(window, HTTPSendSMSMass, "HTTPSendSMSMass");
}
