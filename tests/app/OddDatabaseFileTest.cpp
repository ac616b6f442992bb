#include "app/WindowDirectory.h"
#include "core/App.h"
#include "mainwindow/winMain.h"

#include "testkit/DesktopSession.h"
#include "testkit/TestPlatform.h"
#include "testkit/Windows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString cannotOpen = QStringLiteral("Database Error: 14\n\nunable to open database file");
const QString cannotCreate = QStringLiteral("Database Error\n\nFehler beim Erstellen der Datenbank.");

// Something other than a database file at the database's place, made there as a user or another program leaves it:
// file is the database's path, target a path beside it for a link to point to.
struct OddFile
{
    const char* name;
    std::function<void(const QString& file, const QString& target)> make;
    // What the start says of it.
    QString message;
};

void makeFifo(const QString& path)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

const OddFile oddFiles[] = {
    // The start has always refused a folder so; whatever else is no file is refused alike.
    {"a folder", [](const QString& file, const QString&) { ASSERT_TRUE(QDir().mkpath(file)); }, cannotOpen},
    {"a FIFO", [](const QString& file, const QString&) { makeFifo(file); }, cannotOpen},
    {"a symbolic link to a FIFO",
     [](const QString& file, const QString& target) {
         makeFifo(target);
         ASSERT_TRUE(QFile::link(target, file));
     },
     cannotOpen},
    // There is no file yet, and none can be made there without following the link.
    {"a symbolic link to nothing",
     [](const QString& file, const QString& target) { ASSERT_TRUE(QFile::link(target, file)); }, cannotCreate},
};

// Removes what a case made.
void removeOddFile(const QString& file, const QString& target)
{
    if (QFileInfo(file).isDir() && !QFileInfo(file).isSymLink())
        QDir(file).removeRecursively();
    QFile::remove(file);
    QFile::remove(target);
}

// From its deadline on, opens the FIFO at path for writing again and again, which lets an opening for reading that
// waits for a writer go on: a start that waits there fails its test instead of holding the suite for ever.
class FifoRelease
{
public:
    FifoRelease(const QString& path, std::chrono::milliseconds deadline)
        : m_thread([this, file = QFile::encodeName(path), deadline] {
              const auto due = std::chrono::steady_clock::now() + deadline;
              while (!m_stop) {
                  if (std::chrono::steady_clock::now() >= due) {
                      const int writer = ::open(file.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                      if (writer >= 0)
                          ::close(writer);
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
          })
    {
    }
    ~FifoRelease()
    {
        m_stop = true;
        m_thread.join();
    }
    FifoRelease(const FifoRelease&) = delete;
    FifoRelease& operator=(const FifoRelease&) = delete;

private:
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

// The start as the program makes it, its connection begun ahead while the rest is built: something at the database's
// place that is no database file is reported at once, and the program ends without a window.
TEST(OddDatabaseFile, IsReportedAtOnceAndTheStartEnds)
{
    for (const OddFile& c : oddFiles) {
        SCOPED_TRACE(c.name);
        TestPlatform test;
        App app(test.platform, QUrl(QStringLiteral("http://127.0.0.1:9")));
        WindowDirectory appWindows(app);
        const QString target = QDir(test.folders.preferences()).filePath(QStringLiteral("elsewhere"));
        c.make(app.databaseFile(), target);
        {
            const FifoRelease release(app.databaseFile(), std::chrono::seconds(5));
            QElapsedTimer took;
            took.start();
            app.DBprefs().takeOver(App::connectAhead(test.folders));
            app.Event_Open();
            EXPECT_LT(took.elapsed(), 3000);
        }
        EXPECT_EQ(test.dialogs.messages(), QStringList{c.message});
        EXPECT_EQ(test.application.exitCode(), std::optional<int>(1));
        EXPECT_EQ(winMain::existing(), nullptr);
        // Nothing was made where a link points.
        EXPECT_FALSE(QFileInfo(target).isFile());
        closeAllWindows();
    }
}

// The program itself on a desktop: its message comes at once, and once it is confirmed the program ends.
TEST(OddDatabaseFile, TheProgramShowsItsMessageAtOnceAndEnds)
{
    if (const QString missing = DesktopSession::missingTool(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " is missing: scripts/setup installs it";
    DesktopSession desktop;
    ASSERT_TRUE(desktop.start());
    const QString file = QDir(desktop.preferencesFolder()).filePath(QStringLiteral("net.kvelta.pref"));
    const QString target = QDir(desktop.preferencesFolder()).filePath(QStringLiteral("elsewhere"));
    for (const OddFile& c : oddFiles) {
        SCOPED_TRACE(c.name);
        c.make(file, target);
        QProcess& program = desktop.process(QStringLiteral(KVELTA_PROGRAM), {});
        QList<QByteArray> shown;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                shown = desktop.shownWindows(program);
                return shown.size() == 1 || program.state() == QProcess::NotRunning;
            },
            10000))
            << "no message within 10 s";
        ASSERT_EQ(shown.size(), 1) << program.readAllStandardError().toStdString();
        // Confirmed with Return, again until the message takes it: it may show before it takes keys. The key goes to
        // the window with the focus: a key sent to a window that closes on its press would stay pressed.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                desktop.run(QStringLiteral("xdotool"),
                            {QStringLiteral("windowactivate"), QString::fromLatin1(shown.first()),
                             QStringLiteral("key"), QStringLiteral("Return")});
                return program.waitForFinished(200);
            },
            10000))
            << "the message did not take Return";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1) << program.readAllStandardError().toStdString();
        EXPECT_FALSE(QFileInfo(target).isFile());
        removeOddFile(file, target);
    }
}

} // namespace
