#include "app/WindowDirectory.h"
#include "controls/ListBox.h"
#include "controls/MenuBar1.h"
#include "controls/QtDialogs.h"
#include "controls/QtFileDialogs.h"
#include "controls/TextArea.h"
#include "core/App.h"
#include "core/Translations.h"
#include "mainwindow/winMain.h"
#include "messages/SentListModel.h"
#include "messages/winSent.h"
#include "platform/Platform.h"
#include "platform/QtTranslation.h"

#include "testkit/EnvironmentScope.h"
#include "testkit/FakeGateway.h"
#include "testkit/MainControls.h"
#include "testkit/Required.h"
#include "testkit/SettingsTexts.h"
#include "testkit/TestPlatform.h"
#include "testkit/Windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The desktop's language as a German desktop session hands it to the program. Qt takes its system locale
// from LANG once per process, so the test makes the same locale the default, as the program's own
// QLocale() then gives it; Qt's locale data are its own and need no locale files of the system.
class GermanSession
{
public:
    GermanSession()
    {
        for (const char* overriding : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            m_environment.unset(overriding);
        m_environment.set("LANG", "de_DE.UTF-8");
        QLocale::setDefault(QLocale(qEnvironmentVariable("LANG")));
    }
    ~GermanSession() { QLocale::setDefault(m_saved); }
    GermanSession(const GermanSession&) = delete;
    GermanSession& operator=(const GermanSession&) = delete;

private:
    EnvironmentScope m_environment;
    QLocale m_saved;
};

// Answers the modal dialogs that open, one handler per dialog in the order they open. A dialog that no
// handler is left for fails the test and is closed, so that nothing waits for ever.
class ModalAnswers : public QObject
{
public:
    using Handler = std::function<void(QWidget&)>;

    explicit ModalAnswers(std::vector<Handler> handlers) : m_handlers(std::move(handlers))
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalAnswers::look);
        m_timer.start(10);
    }
    ~ModalAnswers() override { EXPECT_EQ(m_next, m_handlers.size()) << "fewer dialogs opened than expected"; }

private:
    void look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible() || modal == m_last)
            return;
        m_last = modal;
        if (m_next == m_handlers.size()) {
            const auto* box = qobject_cast<QMessageBox*>(modal);
            ADD_FAILURE() << "an unexpected dialog: "
                          << (box != nullptr ? box->text() : modal->windowTitle()).toStdString();
            modal->close();
            return;
        }
        m_handlers[m_next++](*modal);
    }

    std::vector<Handler> m_handlers;
    std::size_t m_next = 0;
    QPointer<QWidget> m_last;
    QTimer m_timer;
};

// The captions of a message box's standard buttons, in the order of the buttons' codes.
QStringList captions(const QMessageBox& box)
{
    QStringList shown;
    for (QMessageBox::StandardButton code : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
        if (const QAbstractButton* button = box.button(code))
            shown.append(button->text());
    }
    return shown;
}

struct SeenFileDialog
{
    QString folder;
    QStringList labels;
};

SeenFileDialog seen(const QFileDialog& dialog)
{
    return {dialog.directory().absolutePath(),
            {dialog.labelText(QFileDialog::LookIn), dialog.labelText(QFileDialog::FileName),
             dialog.labelText(QFileDialog::FileType), dialog.labelText(QFileDialog::Accept),
             dialog.labelText(QFileDialog::Reject)}};
}

// The program's windows on a German desktop: Qt's translations loaded as main() loads them, the real
// message boxes and file dialogs, the fake gateway, a real database and the other seams' fakes.
class GermanDesktop : public ::testing::Test
{
protected:
    ~GermanDesktop() override { closeAllWindows(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_qtTexts.isInstalled()) << "Qt's German translation is missing: run scripts/setup";
        ASSERT_TRUE(m_gateway.isListening());
        ASSERT_TRUE(m_app.CreateDBprefs());
        ASSERT_TRUE(SettingsTexts::store(m_app.DBprefs(), m_app.settings(),
                                         {{QStringLiteral("appkey"), QStringLiteral("KEY")},
                                          {QStringLiteral("sender"), QStringLiteral("Kvelta")},
                                          {QStringLiteral("use_gateway1"), QStringLiteral("True")}}));
    }

    void TearDown() override { closeAllWindows(); }

    [[nodiscard]] winMain& window() { return winMain::instance(m_app); }
    [[nodiscard]] QAction& menuEntry(const char* name)
    {
        auto* bar = qobject_cast<MenuBar1*>(window().menuBar());
        return required(bar == nullptr ? nullptr : bar->entry(QString::fromUtf8(name)),
                        std::string("the menu entry ") + name);
    }

    GermanSession m_session;
    const QtTranslation m_qtTexts;
    FakeGateway m_gateway;
    TestPlatform m_test;
    QtDialogs m_dialogs;
    QtFileDialogs m_fileDialogs{m_test.folders};
    Platform m_platform{m_dialogs,    m_fileDialogs,      m_test.urlOpener, m_test.folders,
                        m_test.clock, m_test.application, m_test.notifier,  m_test.systemInformation};
    App m_app{m_platform, m_gateway.baseUrl()};
    WindowDirectory m_windows{m_app};
};

TEST_F(GermanDesktop, TheRestoreQuestionAndTheFileDialogsSpeakGerman)
{
    const QString backup = QDir(m_test.folders.documents()).filePath(QStringLiteral("backup_kvelta.pref"));
    QFile file(backup);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    SeenFileDialog save;
    SeenFileDialog open;
    QStringList question;
    {
        const ModalAnswers answers({[&](QWidget& shown) {
            auto& dialog = dynamic_cast<QFileDialog&>(shown);
            save = seen(dialog);
            dialog.reject();
        }});
        menuEntry("AppkFileBackup").trigger();
    }
    {
        const ModalAnswers answers({[&](QWidget& shown) {
                                        auto& dialog = dynamic_cast<QFileDialog&>(shown);
                                        open = seen(dialog);
                                        dialog.selectFile(backup);
                                        // QDialog::accept is public and runs the file dialog's own check of the choice.
                                        static_cast<QDialog&>(dialog).accept();
                                    },
                                    [&](QWidget& shown) {
                                        auto& box = dynamic_cast<QMessageBox&>(shown);
                                        question = captions(box);
                                        box.button(QMessageBox::No)->click();
                                    }});
        menuEntry("AppkFileBackupRestore").trigger();
    }
    EXPECT_EQ(save.folder, m_test.folders.documents());
    EXPECT_EQ(save.labels, (QStringList{QStringLiteral("Suchen in:"), QStringLiteral("Datei&name:"),
                                        QStringLiteral("Dateien des Typs:"), QStringLiteral("S&peichern"),
                                        QStringLiteral("Abbrechen")}));
    EXPECT_EQ(open.folder, m_test.folders.documents());
    EXPECT_EQ(open.labels, (QStringList{QStringLiteral("Suchen in:"), QStringLiteral("Datei&name:"),
                                        QStringLiteral("Dateien des Typs:"), QStringLiteral("&Öffnen"),
                                        QStringLiteral("Abbrechen")}));
    EXPECT_EQ(question, (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein")}));
    // "Nein" restores nothing.
    EXPECT_FALSE(m_test.application.quitCalled());
}

TEST_F(GermanDesktop, BoxesNumbersAndTheSentLogInGerman)
{
    m_app.continueStartup();
    const MainControls ui(window());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !ui.lblGuthabenStandard->text().isEmpty() && !ui.popupGatewayStandard->itemText(0).isEmpty(); },
        5000));
    EXPECT_EQ(ui.lblGuthabenStandard->text(), QStringLiteral("12,35 Euro"));
    EXPECT_EQ(ui.popupGatewayStandard->itemText(0), QStringLiteral("1 - DE mit Absender - 7.9 ct / SMS"));

    // The question before a mass send, with its OK and Cancel buttons; cancelled, nothing goes out.
    ui.txtAreaReceiverMass->setText(QStringLiteral("0049111,0049222"));
    ui.txtAreaMessageMass->setText(QStringLiteral("An alle"));
    QStringList confirmation;
    {
        const ModalAnswers answers({[&](QWidget& shown) {
            auto& box = dynamic_cast<QMessageBox&>(shown);
            confirmation = captions(box);
            box.button(QMessageBox::Cancel)->click();
        }});
        const int before = m_gateway.requestCount();
        QTest::mouseClick(ui.btnSendMass, Qt::LeftButton);
        EXPECT_EQ(m_gateway.requestCount(), before);
    }
    EXPECT_EQ(confirmation, (QStringList{QStringLiteral("OK"), QStringLiteral("Abbrechen")}));

    // A standard send is logged with the date and time in the desktop's short forms.
    ui.cmbReceiver->setEditText(QStringLiteral("0049111222333"));
    ui.txtAreaMessageStandard->setText(QStringLiteral("Hallo"));
    QTest::mouseClick(ui.btnSendStandard, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.btnSendStandard->isEnabled(); }, 5000));
    m_windows.show(AppWindows::Window::SentLog);
    const ListBox& list =
        required(required(winSent::existing(), "the sent log").findChild<ListBox*>(QStringLiteral("listboxSent")),
                 "the sent log's list");
    ASSERT_EQ(list.model()->rowCount(), 1);
    EXPECT_EQ(list.model()->index(0, SentListModel::DateTime).data().toString(), QStringLiteral("17.12.26 14:05"));
}

TEST_F(GermanDesktop, TheProgramsOwnTextsStayAsTheyAre)
{
    for (const Translations::Entry& entry : Translations::all()) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(entry.text(), entry.defaultText());
    }
}

} // namespace
