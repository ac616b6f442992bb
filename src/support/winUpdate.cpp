#include "support/winUpdate.h"

#include "controls/ControlText.h"
#include "controls/DesignLayout.h"
#include "core/App.h"
#include "core/VersionText.h"
#include "platform/Dialogs.h"
#include "platform/SpecialFolders.h"
#include "support/UpdateCheck.h"
#include "support/UpdateInfo.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace {

constexpr int windowWidth = 490;
constexpr int foldedHeight = 231;
constexpr int unfoldedHeight = 360;

// Captions hold "&&" where the button shows one "&".
const QString captionDownload = QStringLiteral("Herunterladen && installieren");
const QString captionDownloadAgain = QStringLiteral("Herunterladen && Installieren");
const QString captionInstall = QStringLiteral("Installieren");
const QString captionClose = QStringLiteral("Schließen");
const QString captionCancel = QStringLiteral("Abbruch");

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Text from the service is shown as it is, never as markup. Every label reads from its top edge, so that
// a value that takes two lines starts on the line of its caption.
QLabel* label(DesignLayout& layout, QWidget* parent, const char* name, const QString& text, QRect design)
{
    return ControlText::addPlainLabel(layout, parent, name, design, text, Qt::AlignLeft | Qt::AlignTop);
}

} // namespace

winUpdate::winUpdate(App& app)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_app(app)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("winUpdate"));
    setWindowTitle(QStringLiteral("Update"));
    setFixedSize(windowWidth, foldedHeight);
    buildControls();
    searchUpdateApp();
}

winUpdate::~winUpdate() = default;

void winUpdate::buildControls()
{
    m_layout = new DesignLayout(*this, QSize(windowWidth, unfoldedHeight));

    btnDownload = m_layout->add<QPushButton>(this, "btnDownload", {260, 164, 210, 26});
    btnDownload->setText(captionDownload);
    btnDownload->setDefault(true);

    ListBox1 = m_layout->add<QListWidget>(this, "ListBox1", {20, 268, 450, 72});
    ListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ListBox1->setSelectionMode(QAbstractItemView::NoSelection);
    ListBox1->setEnabled(false);

    txtInternetVersionWert = label(*m_layout, this, "txtInternetVersionWert", QString(), {236, 96, 234, 34});
    txtInternetVersionWert->setWordWrap(true);
    txtAktuelleVersionWert = label(*m_layout, this, "txtAktuelleVersionWert", QString(), {236, 72, 234, 20});
    StaticText2 = label(*m_layout, this, "StaticText2", QStringLiteral("Installierte Version:"), {20, 72, 210, 20});
    StaticText3 =
        label(*m_layout, this, "StaticText3", QStringLiteral("Im Internet vorhandene Version:"), {20, 96, 210, 20});
    StaticText1 = label(*m_layout, this, "StaticText1",
                        QStringLiteral("Ein neues Update wurde gefunden. Bitte installieren Sie dieses Update, damit "
                                       "Sie von den neuen Funktionen profitieren können."),
                        {20, 12, 450, 52});
    StaticText1->setWordWrap(true);

    ProgressDownload = m_layout->add<QProgressBar>(this, "ProgressDownload", {20, 136, 450, 20});
    ProgressDownload->setRange(0, 100);
    ProgressDownload->setValue(0);
    ProgressDownload->setTextVisible(false);
    ProgressDownload->setVisible(false);

    btnClose = m_layout->add<QPushButton>(this, "btnClose", {260, 196, 210, 26});
    btnClose->setText(captionClose);
    btnClose->setAutoDefault(false);

    disclosureTri = m_layout->add<QToolButton>(this, "disclosureTri", {20, 199, 20, 20});
    disclosureTri->setCheckable(true);
    disclosureTri->setChecked(false);
    disclosureTri->setArrowType(Qt::RightArrow);
    disclosureTri->setAutoRaise(true);
    disclosureTri->setAccessibleName(QStringLiteral("Details"));

    StaticText4 = label(*m_layout, this, "StaticText4", QStringLiteral("Log:"), {20, 240, 100, 20});
    StaticText4->hide();
    ListBox1->hide();

    connect(btnDownload, &QPushButton::clicked, this, &winUpdate::btnDownload_Action);
    connect(btnClose, &QPushButton::clicked, this, &winUpdate::btnClose_Action);
    connect(disclosureTri, &QToolButton::toggled, this, &winUpdate::disclosureTri_Action);
}

void winUpdate::ShowModal()
{
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // The window is deleted when it closes; the loop ends with it.
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    Show();
    loop.exec();
}

// The window has no default button of a dialog: Return presses the download button itself.
void winUpdate::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (btnDownload->isVisible() && btnDownload->isEnabled())
            btnDownload->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Runs as the window opens, before the user can act in it: the fetch blocks until it has ended.
void winUpdate::searchUpdateApp()
{
    txtAktuelleVersionWert->setText(VersionText());
    const std::optional<QString> text = UpdateCheck(m_app.serviceBaseUrl()).fetch();
    if (!text) {
        // Nothing is known of a new version, so none is announced and nothing can be downloaded.
        StaticText1->setText(QStringLiteral("Die Update-Informationen konnten nicht abgerufen werden."));
        offerCloseOnly();
        return;
    }
    const UpdateInfo info = UpdateInfo::read(*text);
    if (!UpdateInfo::differs(info.version, txtAktuelleVersionWert->text())) {
        txtInternetVersionWert->setText(QStringLiteral("keine neuere Version verfügbar"));
        offerCloseOnly();
        return;
    }
    txtInternetVersionWert->setText(info.version);
    m_LinkToDownload = info.downloadAddress;
    m_executable = info.executable;
}

void winUpdate::offerCloseOnly()
{
    btnDownload->setText(captionClose);
    btnClose->setVisible(false);
}

void winUpdate::btnDownload_Action()
{
    const QString caption = btnDownload->text();
    if (sameText(caption, captionClose)) {
        close();
    } else if (sameText(caption, captionDownload)) {
        btnClose->setText(captionCancel);
        m_stopped = false;
        run();
    } else if (sameText(caption, captionInstall)) {
        m_app.platform().dialogs.message(
            QStringLiteral("Die neue Programmversion wurde auf Ihrem Schreibtisch heruntergeladen.\n\n"
                           "Zum Installieren klicken Sie bitte auf die Datei 'Kvelta.dmg' und ziehen Sie das "
                           "Programm in Ihren Programmordner."));
        close();
    }
}

// Each download writes its own new row of the log; earlier rows stay.
void winUpdate::run()
{
    ListBox1->addItem(QString());
    m_download = new DownloadThread(m_LinkToDownload, m_app.platform().folders.desktop(), ListBox1->count() - 1, this);
    connect(m_download, &DownloadThread::rowChanged, this, &winUpdate::download_RowChanged);
    connect(m_download, &DownloadThread::percentChanged, this, &winUpdate::download_PercentChanged);
    connect(m_download, &DownloadThread::ended, this, &winUpdate::download_Ended);
    // Pressable again only once the download has ended.
    btnDownload->setEnabled(false);
    m_download->Run();
    btnDownload->setText(captionInstall);
}

void winUpdate::btnClose_Action()
{
    if (m_stopped) {
        close();
        return;
    }
    m_stopped = true;
    if (m_download)
        m_download->stop();
    if (sameText(btnClose->text(), captionCancel)) {
        btnClose->setText(captionClose);
        btnDownload->setText(captionDownloadAgain);
    }
}

// The window manager's close acts as the closing button: a running download is aborted, and the window
// closes in every state.
void winUpdate::closeEvent(QCloseEvent* event)
{
    if (!m_stopped) {
        m_stopped = true;
        if (m_download)
            m_download->stop();
    }
    QWidget::closeEvent(event);
}

void winUpdate::disclosureTri_Action()
{
    const bool shown = disclosureTri->isChecked();
    disclosureTri->setArrowType(shown ? Qt::DownArrow : Qt::RightArrow);
    setFixedSize(windowWidth, shown ? unfoldedHeight : foldedHeight);
    // The folded log lies below the window's edge: hidden, nothing reads it out of view.
    StaticText4->setVisible(shown);
    ListBox1->setVisible(shown);
}

void winUpdate::download_RowChanged(int listindex, const QString& text)
{
    if (QListWidgetItem* row = ListBox1->item(listindex))
        row->setText(text);
}

void winUpdate::download_PercentChanged(int percent)
{
    ProgressDownload->setVisible(true);
    ProgressDownload->setValue(percent);
}

void winUpdate::download_Ended(DownloadThread::Outcome outcome)
{
    btnDownload->setEnabled(true);
    if (outcome == DownloadThread::Outcome::Failed && !m_stopped) {
        // Nothing usable arrived: the download is offered again.
        m_stopped = true;
        btnDownload->setText(captionDownload);
        btnClose->setText(captionClose);
    }
    if (m_download)
        m_download->deleteLater();
}
