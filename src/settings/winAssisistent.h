#pragma once

#include "controls/OneWindow.h"

#include <QDialog>

#include <array>

class App;
class DesignLayout;
class LimitedField;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// The setup assistant: a welcome page, the account key, the sender and two tips, one page at a time
// beside the program's picture. Finish stores the key and the sender; every way of closing asks the
// gateway again for the prices and the credit. One instance, made on first use and released when it
// closes, so every opening starts on the welcome page with empty fields.
class winAssisistent : public QDialog, public OneWindow<winAssisistent>
{
    Q_OBJECT
    friend class OneWindow<winAssisistent>;

public:
    ~winAssisistent() override;

    // Shows the assistant modally and returns once it has closed.
    void ShowModal();

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    explicit winAssisistent(App& app);

    void Layout();
    void _CreateControls0();
    // The texts and fields of the four pages.
    void buildPages(const std::array<QWidget*, 4>& pages);
    void buildButtons();
    void setFocusOrder();
    void connectHandlers();

    void PagePanel1_Change();
    void btnOpenKvelta_Action();
    void radioNumbers_Action();
    void radioText_Action();
    void btnNext_Action();
    void btnBack_Action();
    void btnClose_Action();
    void Event_Close();

    // Stores the key and the sender, then closes; a failed write keeps the window open.
    void finish();

    App& m_app;
    DesignLayout* m_layout = nullptr;
    bool m_closed = false;

    QStackedWidget* PagePanel1 = nullptr;
    QLabel* lblWelcome = nullptr;
    QLabel* lblSteps1 = nullptr;
    QLabel* lblSteps2 = nullptr;
    QLabel* lblStep1of2 = nullptr;
    QLabel* lblAppKey1 = nullptr;
    QLabel* lblAppKey2 = nullptr;
    QLabel* lblSender2 = nullptr;
    QLabel* lblSender1 = nullptr;
    QLabel* lblStep2of2 = nullptr;
    QLabel* lblTip3 = nullptr;
    QLabel* lblTip2 = nullptr;
    QLabel* lblTip1 = nullptr;
    LimitedField* txtAppkey = nullptr;
    QPushButton* btnOpenKvelta = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* radioNumbers = nullptr;
    QRadioButton* radioText = nullptr;
    LimitedField* txtSender = nullptr;
    QLabel* lblAppKey3 = nullptr;
    QLabel* lblTip4 = nullptr;
    QLabel* lblTip5 = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnClose = nullptr;
    QLabel* Canvas1 = nullptr;
};
