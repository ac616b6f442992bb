/*
 * Starts the program while its preferences folder is read-only or the disk is full, and checks
 * what the user sees and what is left on disk. Each test runs once per kind of trouble. A test
 * that needs an existing database writes it first on the healthy disk, then startInTrouble()
 * brings the trouble about, opens the program, records how the start went and closes the windows.
 * The trouble ends when that helper returns, so the checks after it read the folder under normal
 * conditions.
 */
#include "app/WindowDirectory.h"
#include "core/App.h"
#include "core/Database.h"
#include "core/DatabaseSchema.h"
#include "core/PasswordHash.h"
#include "core/VersionText.h"
#include "mainwindow/winMain.h"

#include "testkit/AppFixture.h"
#include "testkit/DiskTrouble.h"
#include "testkit/Windows.h"

#include "BuildSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

namespace {

enum class Trouble
{
    ReadOnlyFolder,
    FullDisk
};

// The preferences folder on a read-only file system, or a full disk, while the program starts.
class DiskTroubleAtStart : public AppFixture, public ::testing::WithParamInterface<Trouble>
{
protected:
    void SetUp() override
    {
        // Some environments cannot make a folder read-only, so a throwaway folder is tried first.
        // Skipping here in SetUp() keeps the test body from running at all.
        if (GetParam() == Trouble::ReadOnlyFolder) {
            QTemporaryDir probe;
            const ReadOnlyFolder folder(probe.path());
            if (!folder.isReadOnly())
                GTEST_SKIP() << folder.why().toStdString();
        }
    }

    [[nodiscard]] QString preferences() const { return m_test.folders.preferences(); }
    [[nodiscard]] QStringList files() const
    {
        // Hidden and system files are listed too, so that a leftover of that kind also fails the
        // comparison.
        return QDir(preferences()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    [[nodiscard]] QByteArray contents() const
    {
        QFile file(m_app.databaseFile());
        // A file that cannot be opened reads as empty, so equal contents alone do not prove that
        // the database exists; the tests pair this check with files().
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void makeDatabase(const QString& adminPassword)
    {
        Database db(m_app.databaseFile(), Passphrase(BuildSettings::DatabaseKey));
        ASSERT_TRUE(db.create());
        ASSERT_TRUE(DatabaseSchema::create(db, App::dbMyContacts(), VersionText()));
        ASSERT_TRUE(db.execute(QStringLiteral("UPDATE settings SET show_assistant = 'False', admin_password = ?"),
                               {adminPassword}));
    }

    // Starts the program and closes its windows again, all on the troubled disk.
    void startInTrouble(App& app)
    {
        // Declared outside the branches so that the chosen trouble lasts through closeAllWindows()
        // and is lifted only on return. The other optional stays empty.
        std::optional<ReadOnlyFolder> readOnly;
        std::optional<FullDisk> full;
        if (GetParam() == Trouble::ReadOnlyFolder) {
            readOnly.emplace(preferences());
            ASSERT_TRUE(readOnly->isReadOnly()) << readOnly->why().toStdString();
        } else {
            full.emplace();
            ASSERT_TRUE(full->isFull());
        }
        app.Event_Open();
        // Has to be read before the windows are closed, as afterwards the main window would no
        // longer count as shown.
        m_shownMainWindow = winMain::existing() != nullptr && winMain::existing()->isVisible();
        // Closing the main window ends the program; whether the start itself gave up is asked before.
        m_quitAtStart = m_test.application.quitCalled();
        closeAllWindows();
    }

    bool m_shownMainWindow = false;
    bool m_quitAtStart = false;
};

TEST_P(DiskTroubleAtStart, AFirstStartSaysTheDatabaseCannotBeMadeAndLeavesNothing)
{
    startInTrouble(m_app);
    EXPECT_EQ(m_test.dialogs.messages(),
              QStringList{QStringLiteral("Database Error\n\nFehler beim Erstellen der Datenbank.")});
    EXPECT_EQ(m_test.application.exitCode(), std::optional<int>(1));
    EXPECT_FALSE(m_shownMainWindow);
    EXPECT_TRUE(files().isEmpty()) << files().join(QLatin1Char(' ')).toStdString();
}

TEST_P(DiskTroubleAtStart, AnExistingDatabaseOpensAndStaysAsItWas)
{
    makeDatabase(QString());
    const QByteArray before = contents();
    startInTrouble(m_app);
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty()) << m_test.dialogs.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(m_quitAtStart);
    EXPECT_TRUE(m_shownMainWindow);
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(files(), QStringList{QStringLiteral("net.kvelta.pref")});
}

TEST_P(DiskTroubleAtStart, AClearPasswordThatCannotBeStoredAsADigestStillWorksAndIsStoredNextTime)
{
    makeDatabase(QStringLiteral("Geheim"));
    const QByteArray before = contents();
    startInTrouble(m_app);
    // An assertion that stops the test, because first() below must not be called on an empty list.
    ASSERT_EQ(m_test.dialogs.messages().size(), 1);
    EXPECT_TRUE(m_test.dialogs.messages().first().startsWith(QStringLiteral("Database Error: ")))
        << m_test.dialogs.messages().first().toStdString();
    EXPECT_FALSE(m_quitAtStart);
    EXPECT_TRUE(m_shownMainWindow);
    // The password was stored as "Geheim" and is tried as "geheim", so the match has to ignore
    // case. It is asked of the running program's settings, while the file still holds its old
    // bytes.
    EXPECT_TRUE(PasswordHash::matches(QStringLiteral("geheim"), m_app.settings().adminPassword()));
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(files(), QStringList{QStringLiteral("net.kvelta.pref")});

    // Once the disk takes writes again, the next start stores the digest.
    m_test.dialogs.clear();
    // A fresh App on the same platform has to load its settings anew, so the digest found below
    // does not come from the first App's memory.
    App next(m_test.platform, QUrl(QStringLiteral("http://127.0.0.1:9")));
    WindowDirectory nextWindows(next);
    next.Event_Open();
    closeAllWindows();
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
    EXPECT_TRUE(PasswordHash::isHash(next.settings().adminPassword()));
    EXPECT_TRUE(PasswordHash::matches(QStringLiteral("GEHEIM"), next.settings().adminPassword()));
}

INSTANTIATE_TEST_SUITE_P(ReadOnlyOrFull, DiskTroubleAtStart,
                         ::testing::Values(Trouble::ReadOnlyFolder, Trouble::FullDisk),
                         [](const ::testing::TestParamInfo<Trouble>& param) {
                             // Becomes the last part of the test's name, as in
                             // ReadOnlyOrFull/DiskTroubleAtStart.<test>/FullDisk, so it may hold
                             // only letters, digits and underscores.
                             return param.param == Trouble::ReadOnlyFolder ? "ReadOnlyFolder" : "FullDisk";
                         });

} // namespace
