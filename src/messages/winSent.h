#pragma once

#include "controls/OneWindow.h"

#include <QDialog>

class App;
class DesignLayout;
class ListBox;
class ProgressWheel;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class SentListModel;
class StatusRefresh;

// The log of sent messages: every standard message the gateway accepted, newest first, with its
// delivery status; the selected one's text, status and status time below the list. The refresh button
// asks the gateway for the status of the open ones. One instance, made on first use.
class winSent : public QDialog, public OneWindow<winSent>
{
    Q_OBJECT
    friend class OneWindow<winSent>;

public:
    ~winSent() override;

    // Fills the list anew from the table, without a selection.
    void UpdateListboxSent();

private:
    explicit winSent(App& app);

    void buildControls();
    void setColumns();
    void connectHandlers();
    void listboxSent_DoubleClick();
    void listboxSent_Change();
    void btnOK_Action();
    void btnRefreshStatus_Action();
    void HTTPRequestStatus_StatusStored(const QString& messageId, const QString& status, const QString& statusTime);
    void HTTPRequestStatus_Finished();

    App& m_app;
    DesignLayout* m_layout = nullptr;
    SentListModel* m_rows = nullptr;
    StatusRefresh* m_refresh = nullptr;

    ListBox* listboxSent = nullptr;
    QFrame* Rectangle1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblTime = nullptr;
    QLabel* lblStatus = nullptr;
    QPlainTextEdit* txtAreaSMS = nullptr;
    QPushButton* btnRefreshStatus = nullptr;
    ProgressWheel* ProgressWheel1 = nullptr;
    QPushButton* btnOK = nullptr;
};
