/*
 * Checks which folder the open and save dialogs start in when the requested folder, or Documents,
 * may not exist. The fixture puts home and the working directory in separate temporary folders, so
 * that a dialog falling back to the working directory is told apart from one starting at home. For
 * each case the test compares startFolder first, then the dialogs themselves, which seen reads
 * from a timer callback and cancels.
 */
#include "controls/QtFileDialogs.h"

#include "testkit/EnvironmentScope.h"
#include "testkit/TempFolders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct SeenDialog
{
    QString folder;
    QString fileName;
    QString title;
};

// Runs show, reads the file dialog it opens and cancels it.
SeenDialog seen(const std::function<QString()>& show)
{
    SeenDialog dialog;
    // Tells a cancelled dialog from none having opened, since an empty string from show could mean
    // either.
    bool found = false;
    // Queued before show because show blocks; the callback runs in the dialog's event loop.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (shown == nullptr)
            return;
        found = true;
        const QStringList selected = shown->selectedFiles();
        dialog = {shown->directory().absolutePath(),
                  selected.isEmpty() ? QString() : QFileInfo(selected.front()).fileName(), shown->windowTitle()};
        shown->reject();
    });
    const QString chosen = show();
    EXPECT_TRUE(found) << "no file dialog opened";
    EXPECT_EQ(chosen, QString());
    return dialog;
}

// A program started from a terminal or a menu sits in some folder of no meaning to the user; the dialogs
// must not show it.
class FileDialogFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(m_elsewhere.isValid());
        m_environment.set("HOME", QFile::encodeName(m_home.path()));
        // Saved before the switch, so that TearDown can go back.
        m_workingDirectory = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_elsewhere.path()));
    }

    // Leaves m_elsewhere before its destructor deletes the folder.
    void TearDown() override { QDir::setCurrent(m_workingDirectory); }

    // Declared before m_dialogs, whose initialiser uses it; members are built in this order.
    TempFolders m_folders;
    QtFileDialogs m_dialogs{m_folders};
    QTemporaryDir m_home;
    QTemporaryDir m_elsewhere;
    EnvironmentScope m_environment;
    QString m_workingDirectory;
};

TEST_F(FileDialogFolders, StartInTheFolderAskedForOrDocumentsAndAtHomeWhereThatIsMissing)
{
    enum class Asked
    {
        Nothing,
        Desktop,
        Documents
    };
    enum class Start
    {
        Home,
        Desktop,
        Documents
    };
    struct Case
    {
        const char* name;
        Asked asked;
        bool documentsExist;
        bool desktopExists;
        Start start;
    };
    // A missing Desktop leads to home even though Documents exists; Documents is the default just
    // for a request without a folder.
    const Case cases[] = {
        {"Documents asked for", Asked::Documents, true, true, Start::Documents},
        {"Documents asked for but missing", Asked::Documents, false, true, Start::Home},
        {"Desktop asked for", Asked::Desktop, true, true, Start::Desktop},
        {"Desktop asked for but missing", Asked::Desktop, true, false, Start::Home},
        {"no folder asked for", Asked::Nothing, true, true, Start::Documents},
        {"no folder asked for and no Documents", Asked::Nothing, false, true, Start::Home},
    };
    const QString documents = m_folders.documents();
    const QString desktop = m_folders.desktop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // mkpath and removeRecursively both succeed when the folder is already in the wanted
        // state, so a case need not know what the one before left behind.
        ASSERT_TRUE(c.documentsExist ? QDir().mkpath(documents) : QDir(documents).removeRecursively());
        ASSERT_TRUE(c.desktopExists ? QDir().mkpath(desktop) : QDir(desktop).removeRecursively());
        FileDialogRequest request{QStringLiteral("Backup"),
                                  c.asked == Asked::Documents ? documents
                                  : c.asked == Asked::Desktop ? desktop
                                                              : QString(),
                                  QStringLiteral("backup_kvelta.pref"), QStringLiteral("pref (*.pref)")};
        const QString expected = c.start == Start::Home      ? m_home.path()
                                 : c.start == Start::Desktop ? desktop
                                                             : documents;
        EXPECT_EQ(m_dialogs.startFolder(request), expected);

        const SeenDialog save = seen([&] { return m_dialogs.saveFile(request); });
        EXPECT_EQ(save.folder, expected);
        EXPECT_EQ(save.fileName, QStringLiteral("backup_kvelta.pref"));
        EXPECT_EQ(save.title, QStringLiteral("Backup"));
        // The open dialog runs without a suggested name, and its folder alone is compared.
        request.suggestedName.clear();
        EXPECT_EQ(seen([&] { return m_dialogs.openFile(request); }).folder, expected);
    }
}

} // namespace
