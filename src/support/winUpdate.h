#pragma once

#include "controls/OneWindow.h"
#include "support/DownloadThread.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class App;
class DesignLayout;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QToolButton;

// The update window: the installed and the published version, the download of the new version's image
// to the Desktop with its progress and a log that folds away, and how to install it. It fetches the
// update information each time it opens; the program itself installs nothing. One instance, made on
// first use, released when closed; a download still running goes with it.
class winUpdate : public QWidget, public OneWindow<winUpdate>
{
    Q_OBJECT
    friend class OneWindow<winUpdate>;

public:
    ~winUpdate() override;

    // Shows the window modally and returns once it has closed.
    void ShowModal();

    // True until a download starts, and again from the next press of btnClose (or a failed download).
    [[nodiscard]] bool stopped() const { return m_stopped; }
    // Field 2 of the update information: the image's address.
    [[nodiscard]] const QString& LinkToDownload() const { return m_LinkToDownload; }
    // Field 3 of the update information, read by nothing.
    [[nodiscard]] const QString& executable() const { return m_executable; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    explicit winUpdate(App& app);

    void buildControls();
    void searchUpdateApp();
    // The one button left closes the window; nothing is offered.
    void offerCloseOnly();
    void run();
    void btnDownload_Action();
    void btnClose_Action();
    void disclosureTri_Action();
    void download_RowChanged(int listindex, const QString& text);
    void download_PercentChanged(int percent);
    void download_Ended(DownloadThread::Outcome outcome);

    App& m_app;
    DesignLayout* m_layout = nullptr;
    bool m_stopped = true;
    QString m_LinkToDownload;
    QString m_executable;
    QPointer<DownloadThread> m_download;

    QPushButton* btnDownload = nullptr;
    QListWidget* ListBox1 = nullptr;
    QLabel* txtInternetVersionWert = nullptr;
    QLabel* txtAktuelleVersionWert = nullptr;
    QLabel* StaticText2 = nullptr;
    QLabel* StaticText3 = nullptr;
    QLabel* StaticText1 = nullptr;
    QProgressBar* ProgressDownload = nullptr;
    QPushButton* btnClose = nullptr;
    QToolButton* disclosureTri = nullptr;
    QLabel* StaticText4 = nullptr;
};
