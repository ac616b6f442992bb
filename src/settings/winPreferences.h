#pragma once

#include "controls/OneWindow.h"
#include "settings/PreferencesForm.h"

#include <QDialog>
#include <QSize>

class App;
class DesignLayout;
class GatewayList;
class LimitedField;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The preferences window: every setting on five tabs (General, Program, Gateways, Templates, Security)
// above OK and Cancel. It opens small and grows for the Gateways tab. One instance, made on first use and
// released when it closes; OK stores the settings, every other way of closing stores nothing.
class winPreferences : public QDialog, public OneWindow<winPreferences>
{
    Q_OBJECT
    friend class OneWindow<winPreferences>;

public:
    // The size the controls are laid out at, which the Gateways tab needs, and the size of every other tab.
    static constexpr QSize layoutSize{660, 545};
    static constexpr QSize smallSize{500, 385};
    // The Gateways tab's place on the tab panel.
    static constexpr int gatewaysTab = 2;

    ~winPreferences() override;

    // Whether the window is grown, or growing, for the Gateways tab.
    [[nodiscard]] bool StretchWindow() const { return m_stretchWindow; }

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit winPreferences(App& app);

    void Layout();
    void CreateControls();
    void _CreateControls0();
    void buildGeneralPage(QWidget* general);
    void buildProgramPage(QWidget* program);
    void buildSecurityPage(QWidget* security);
    void _CreateControls1();
    void connectHandlers();
    void setFocusOrder();

    void btnCancel_Action();
    void btnOK_Action();
    void TabPanel1_Change();
    void radioText_Action();
    void radioNumbers_Action();
    void btnHelp_Action();
    void chkGrowl_Open();
    void lblGrowlInfo_Open();
    void Label1_Open();
    bool Label1_MouseDown(int x, int y);
    void chkAdmin_Action();
    void chkUser_Action();
    void chkDraftsAdmin_Action();
    void chkDisableText_Action();
    void listBoxStandardSMS_Open();
    void listBoxSmartSMS_Open();
    void listBoxHighQualitySMS_Open();
    void Event_Open();

    // The controls' values as the settings they stand for.
    [[nodiscard]] PreferencesForm form() const;
    // Grows or shrinks the window to size, its top left corner in place, through the animation kit.
    void animateTo(QSize size);
    void moveEnded();
    // Puts the message areas of the main window back to what the settings say.
    void restoreMessageAreas();

    App& m_app;
    DesignLayout* m_layout = nullptr;
    bool m_stretchWindow = false;
    // Moves of the window queued in the animation kit and not yet ended.
    int m_moves = 0;
    // The password fields stand for the stored password until the user types into them.
    bool m_adminPasswordKept = false;
    bool m_userPasswordKept = false;

    QPushButton* btnCancel = nullptr;
    QPushButton* btnOK = nullptr;
    QTabWidget* TabPanel1 = nullptr;
    QGroupBox* GroupBoxSender = nullptr;
    QLabel* lblSender = nullptr;
    LimitedField* txtSender = nullptr;
    QRadioButton* radioText = nullptr;
    QRadioButton* radioNumbers = nullptr;
    QGroupBox* GroupBoxAppKey = nullptr;
    QLabel* lblAppkey = nullptr;
    LimitedField* txtAppKey = nullptr;
    QPushButton* btnHelp = nullptr;
    QGroupBox* GroupBoxProgramSettings = nullptr;
    QCheckBox* chkUpdates = nullptr;
    QCheckBox* chkGrowl = nullptr;
    QLabel* lblGrowlInfo = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QCheckBox* chkAdmin = nullptr;
    QLabel* StaticText6 = nullptr;
    QLabel* StaticText7 = nullptr;
    QLineEdit* txtPassAdmin1 = nullptr;
    QLineEdit* txtPassAdmin2 = nullptr;
    QGroupBox* GroupBox5 = nullptr;
    QLineEdit* txtPassUser2 = nullptr;
    QLabel* StaticText5 = nullptr;
    QLineEdit* txtPassUser1 = nullptr;
    QLabel* StaticText4 = nullptr;
    QCheckBox* chkUser = nullptr;
    QGroupBox* GroupBox7 = nullptr;
    QCheckBox* chkDraftsAdmin = nullptr;
    QCheckBox* chkDisableText = nullptr;
    QLabel* lblDisableText = nullptr;
    QLabel* lblDraftAdminText = nullptr;
    QGroupBox* GroupBoxGateways = nullptr;
    QLabel* lblStandardSMS = nullptr;
    GatewayList* listBoxStandardSMS = nullptr;
    QLabel* lblSmartSMS = nullptr;
    QLabel* lblSmartSMSText = nullptr;
    GatewayList* listBoxSmartSMS = nullptr;
    QLabel* lblHighQualitySMS = nullptr;
    QLabel* lblHighQualitySMSText = nullptr;
    GatewayList* listBoxHighQualitySMS = nullptr;
};
