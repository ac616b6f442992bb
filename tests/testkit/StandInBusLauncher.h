#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

// A stand-in for the bus launcher that libdbus starts where a process has no session bus address (dbus-launch, found
// through PATH where it is not installed): it notes that it ran and, as the real one does, leaves a bus process
// (named dbus-daemon) behind that outlives whoever started it. That process is ended when the stand-in goes.
class StandInBusLauncher
{
public:
    StandInBusLauncher();
    ~StandInBusLauncher();
    StandInBusLauncher(const StandInBusLauncher&) = delete;
    StandInBusLauncher& operator=(const StandInBusLauncher&) = delete;

    [[nodiscard]] bool isReady() const { return m_ready; }
    // A PATH with the stand-in's folder first.
    [[nodiscard]] QString pathBefore(const QString& path) const;
    [[nodiscard]] bool ran() const;

    // The running bus processes (dbus-daemon, dbus-launch) whose environment holds marker ("NAME=value"): what a
    // process started with that marker left behind.
    [[nodiscard]] static QList<qint64> busProcesses(const QByteArray& marker);

private:
    QTemporaryDir m_folder;
    bool m_ready = false;
};
