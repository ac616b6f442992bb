/*
 * Builds a private X desktop out of child processes and questions it through command-line tools.
 * The server comes first and reports its display number, which then goes into the environment of
 * whatever is started afterwards; start() must therefore succeed before other programs are
 * launched or windows asked about. Long-running programs are kept in a list and ended in reverse
 * order, while queries run to their end and leave only their output.
 */
#include "testkit/DesktopSession.h"

#include <QStandardPaths>
#include <QTest>

DesktopSession::DesktopSession() = default;

DesktopSession::~DesktopSession()
{
    // The programs last started first, then the window manager, then the server.
    for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
        if ((*it)->state() == QProcess::NotRunning)
            continue;
        (*it)->terminate();
        // A program gets ten seconds to end by itself before it is killed. The wait after that
        // lets the QProcess be destroyed with its program gone.
        if (!(*it)->waitForFinished(10000))
            (*it)->kill();
        (*it)->waitForFinished();
    }
}

QString DesktopSession::missingTool()
{
    // Stops at the first tool not found in the PATH, so a caller learns of one at a time.
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop", "xmessage"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QString::fromLatin1(tool);
    }
    return {};
}

bool DesktopSession::start()
{
    if (!m_runtime.isValid() || !m_preferences.isValid())
        return false;
    // The server says which display it took once it is ready.
    QProcess& server =
        process(QStringLiteral("Xvfb"),
                {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                 QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    // The server writes its number to descriptor 1, its standard output. qWaitFor keeps handling
    // events meanwhile, which lets QProcess take the line in.
    if (!QTest::qWaitFor([&] { return server.canReadLine(); }, 30000))
        return false;
    // A line "99\n" becomes ":99". Until here m_display is empty, which does not matter to the
    // server, as it makes the display itself.
    m_display = QStringLiteral(":") + QString::fromLatin1(server.readLine().trimmed());
    // Must follow the line above, since process() copies the environment when it starts a program.
    process(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    // A window manager sets this property on the root window once it has taken over; before that
    // xprop prints no window id.
    return QTest::qWaitFor(
        [&] {
            return run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .contains("window id");
        },
        30000);
}

QProcessEnvironment DesktopSession::environment() const
{
    // The test's own environment is the base, and insert replaces a value already there, such as
    // the DISPLAY of the user's desktop.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_preferences.path());
    // The X libraries keep allocations for the whole run; what a program shows and how it ends is what counts here.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    return environment;
}

QProcess& DesktopSession::process(const QString& program, const QStringList& arguments)
{
    auto started = std::make_unique<QProcess>();
    started->setProcessEnvironment(environment());
    started->setProgram(program);
    started->setArguments(arguments);
    started->start();
    // The list holds pointers, so a reference returned earlier stays valid when the list grows.
    // Starting is asynchronous: a program that cannot be started shows up only in its QProcess.
    m_processes.push_back(std::move(started));
    return *m_processes.back();
}

QByteArray DesktopSession::run(const QString& program, const QStringList& arguments) const
{
    QProcess command;
    command.setProcessEnvironment(environment());
    command.start(program, arguments);
    // Also false when the program could not be started; the output is then empty. After a timeout
    // it is what had arrived so far.
    if (!command.waitForFinished(60000))
        command.kill();
    return command.readAllStandardOutput();
}

QByteArray DesktopSession::activeWindow() const
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).trimmed();
}

bool DesktopSession::isMinimized(const QByteArray& window) const
{
    // xprop prints the state in words, "Iconic" for a minimized window.
    return run(QStringLiteral("xprop"),
               {QStringLiteral("-id"), QString::fromLatin1(window), QStringLiteral("WM_STATE")})
        .contains("Iconic");
}

QList<QByteArray> DesktopSession::shownWindows(const QProcess& process) const
{
    QList<QByteArray> windows =
        run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--pid"), QString::number(process.processId())})
            .trimmed()
            .split('\n');
    // Splitting an empty output gives one empty entry, which would otherwise count as a window.
    windows.removeAll(QByteArray());
    return windows;
}
