#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A desktop of its own for tests that run the program itself as a user meets it: an X server (Xvfb) with a real
// window manager (Openbox), and a runtime and a preferences folder of the test's. Whatever is started through it runs
// on that desktop with those folders, and is ended with it.
class DesktopSession
{
public:
    DesktopSession();
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // The tool that is missing for a desktop, or the empty text when all are there.
    [[nodiscard]] static QString missingTool();

    // Starts the server and the window manager and waits until both are ready; false when that fails.
    [[nodiscard]] bool start();

    [[nodiscard]] QProcessEnvironment environment() const;
    [[nodiscard]] QString runtimeFolder() const { return m_runtime.path(); }
    [[nodiscard]] QString preferencesFolder() const { return m_preferences.path(); }

    // A process that runs on the desktop until it ends or the session does.
    QProcess& process(const QString& program, const QStringList& arguments);
    // A command's output, once it has ended.
    QByteArray run(const QString& program, const QStringList& arguments) const;

    // The window that has the focus, as xdotool names windows; empty when none has.
    [[nodiscard]] QByteArray activeWindow() const;
    [[nodiscard]] bool isMinimized(const QByteArray& window) const;
    // The shown windows of the process, as xdotool names windows.
    [[nodiscard]] QList<QByteArray> shownWindows(const QProcess& process) const;

private:
    QTemporaryDir m_runtime;
    QTemporaryDir m_preferences;
    QString m_display;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};
