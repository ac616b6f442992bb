/*
 * Puts a shell script named dbus-launch into a temporary folder, next to a link named dbus-daemon
 * that leads to the system's sleep. Once started, the script leaves a file named ran, which ran()
 * looks for, starts the link in the background and exits with status 1. The destructor finds that
 * process again through its environment in /proc and kills it.
 */
#include "testkit/StandInBusLauncher.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <csignal>

namespace {

// The script spells this name out by itself, so both must change together, or the destructor finds
// no process to end.
const char markerName[] = "KVELTA_STAND_IN_BUS=";

} // namespace

StandInBusLauncher::StandInBusLauncher()
{
    const QDir folder(m_folder.path());
    QFile script(folder.filePath(QStringLiteral("dbus-launch")));
    if (!m_folder.isValid() || !script.open(QIODevice::WriteOnly))
        return;
    // The bus it leaves holds no descriptor of the launcher's: libdbus reads the launcher's output to its end.
    script.write("#!/bin/sh\n"
                 "here=$(dirname \"$0\")\n"
                 "touch \"$here/ran\"\n"
                 "KVELTA_STAND_IN_BUS=\"$here\" \"$here/dbus-daemon\" 600 </dev/null >/dev/null 2>&1 &\n"
                 "exit 1\n");
    script.close();
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    // The process takes its name from the link, and that name is what busProcesses() compares.
    m_ready = script.setPermissions(QFile::ReadOwner | QFile::ExeOwner) && !sleep.isEmpty() &&
              QFile::link(sleep, folder.filePath(QStringLiteral("dbus-daemon")));
}

StandInBusLauncher::~StandInBusLauncher()
{
    for (const qint64 process : busProcesses(markerName + QFile::encodeName(m_folder.path())))
        ::kill(static_cast<pid_t>(process), SIGKILL);
}

QString StandInBusLauncher::pathBefore(const QString& path) const
{
    return m_folder.path() + QLatin1Char(':') + path;
}

bool StandInBusLauncher::ran() const
{
    return QFile::exists(QDir(m_folder.path()).filePath(QStringLiteral("ran")));
}

QList<qint64> StandInBusLauncher::busProcesses(const QByteArray& marker)
{
    QList<qint64> found;
    const QDir processes(QStringLiteral("/proc"));
    for (const QString& entry : processes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        const qint64 process = entry.toLongLong(&isNumber);
        QFile name(processes.filePath(entry + QStringLiteral("/comm")));
        QFile environment(processes.filePath(entry + QStringLiteral("/environ")));
        // A process that has ended meanwhile, or whose environment may not be read, is passed
        // over.
        if (!isNumber || !name.open(QIODevice::ReadOnly) || !environment.open(QIODevice::ReadOnly))
            continue;
        const QByteArray command = name.readAll().trimmed();
        // Entries in environ end with a zero byte and are compared whole, so a marker ending in
        // /tmp/a does not match /tmp/ab.
        if ((command == "dbus-daemon" || command == "dbus-launch") &&
            environment.readAll().split('\0').contains(marker))
            found.append(process);
    }
    return found;
}
