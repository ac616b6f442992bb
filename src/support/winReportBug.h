#pragma once

#include "controls/OneWindow.h"

#include <QDialog>

class App;
class DesignLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class SMTPSocket;
struct EmailMessage;

// The bug report form: a category, a subject, a message and, on request, the user's address for an
// answer, sent by mail with the program's version and the system information to the maker's bug report
// mailbox. The window stays usable while the mail is under way. One instance, made on first use.
class winReportBug : public QDialog, public OneWindow<winReportBug>
{
    Q_OBJECT
    friend class OneWindow<winReportBug>;

public:
    ~winReportBug() override;

private:
    explicit winReportBug(App& app);

    void buildControls();
    void fillBugKinds();
    void setFocusOrder();
    void connectHandlers();
    void btnSend_Action();
    void Socket1_ServerError(int replyCode, const QString& replyText, const EmailMessage& mail);
    void Socket1_Error(const QString& reason, const EmailMessage& mail);
    void Socket1_MailSent();
    void btnCancel_Action();
    void chkAnswer_Action();

    void showWaiting(bool waiting);

    App& m_app;
    DesignLayout* m_layout = nullptr;

    QLabel* StaticText4 = nullptr;
    QLineEdit* txtSubject = nullptr;
    QPlainTextEdit* txtBody = nullptr;
    QLabel* StaticText5 = nullptr;
    QPushButton* btnSend = nullptr;
    SMTPSocket* Socket1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QComboBox* popupBug = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* btnCancel = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblWait = nullptr;
    QCheckBox* chkAnswer = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtEmail = nullptr;
};
