#pragma once

#include "core/Passphrase.h"

#include <QString>

#include <optional>

// Opens and checks a chosen backup file in a process of its own and builds the restored database there.
// The database library that reads the file is old and has known faults in its parser: a crafted file
// may crash it or make it loop. In a separate process such a file costs only that process; the
// program goes on and refuses the file.
//
// The program is started as `program --check-backup <backup file> <new file>`: it copies the backup's
// tables into the new file, which must exist and be empty, and ends with 0 on success. While it works
// it writes a "." to its standard output now and then, the first one as soon as it runs.
class BackupCheck
{
public:
    static constexpr int defaultStartTimeoutMs = 60000;
    static constexpr int defaultIdleTimeoutMs = 15000;

    // program is normally the running executable. It may take startTimeoutMs to give its first sign of
    // life (starting a program takes long on a busy machine), then stay silent for idleTimeoutMs at most.
    explicit BackupCheck(QString program, int idleTimeoutMs = defaultIdleTimeoutMs,
                         int startTimeoutMs = defaultStartTimeoutMs);
    ~BackupCheck();

    // Runs the check and waits for it; timers and sockets go on meanwhile, user input waits. False when
    // it fails to start, crashes, ends with another code than 0, or stays silent too long (it is then
    // killed).
    [[nodiscard]] bool run(const QString& backupFile, const QString& newFile);

    // What went wrong last, for the log.
    [[nodiscard]] const QString& lastError() const { return m_error; }

    // The check itself, run first thing in main(), before any application object exists: when the
    // arguments ask for it, its exit code; nothing otherwise.
    [[nodiscard]] static std::optional<int> runIfRequested(int argc, char** argv);

    // The check's own work, as its process does it: opens the backup with the passphrase, checks it and copies its
    // tables into newFile, which must exist and be empty. Nothing on success, otherwise why the file is refused.
    [[nodiscard]] static std::optional<QString> copyChecked(const QString& backupFile, const QString& newFile,
                                                            const Passphrase& passphrase);

private:
    bool fail(const QString& what);

    QString m_program;
    int m_idleTimeoutMs;
    int m_startTimeoutMs;
    QString m_error;
};
