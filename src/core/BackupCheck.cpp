#include "core/BackupCheck.h"

#include "core/Database.h"
#include "core/DatabaseCopy.h"
#include "platform/RegularFile.h"

#include "BuildSettings.h"

#include <sqlcipher/sqlite3.h>

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* modeArgument = "--check-backup";
// What the check writes on its standard error is kept for the log up to this size.
constexpr qsizetype maxErrorBytes = 4096;
// Database work calls back after this many virtual machine steps.
constexpr int stepsPerCallback = 10000;
constexpr auto beatInterval = std::chrono::milliseconds(250);

// Exit codes of the check.
constexpr int refused = 1;
constexpr int misused = 2;

void beat()
{
    static std::optional<std::chrono::steady_clock::time_point> last;
    const auto now = std::chrono::steady_clock::now();
    if (last && now - *last < beatInterval)
        return;
    last = now;
    std::fputc('.', stdout);
    std::fflush(stdout);
}

int beatWhileWorking(void*)
{
    beat();
    return 0;
}

int refuse(const QString& why)
{
    std::fprintf(stderr, "%s\n", why.toLocal8Bit().constData());
    return refused;
}

// This version of the database library believes the page count in a file's header when the header marks it as
// current, and its check of the file allocates and clears a bitmap of that many pages: a crafted backup of a few
// kilobytes could make the check take half a gigabyte and seconds. The pages of a sound file are all in it.
std::optional<QString> pagesMissing(Database& db)
{
    const std::optional<RecordSet> count = db.select(QStringLiteral("PRAGMA page_count"));
    const std::optional<RecordSet> size = db.select(QStringLiteral("PRAGMA page_size"));
    if (!count || !size)
        return QStringLiteral("cannot read the size of the backup: %1 %2")
            .arg(QString::number(db.lastErrorCode()), db.lastErrorMessage());
    const qint64 claimed = count->Field(0, 0).toLongLong();
    const qint64 pageSize = size->Field(0, 0).toLongLong();
    const qint64 held = pageSize > 0 ? (QFileInfo(db.path()).size() + pageSize - 1) / pageSize : 0;
    if (claimed > held)
        return QStringLiteral("the backup claims %1 pages but holds %2").arg(claimed).arg(held);
    return std::nullopt;
}

int check(const QString& backupFile, const QString& newFile)
{
    beat();
    const QFileInfo target(newFile);
    if (!target.isFile() || target.size() != 0) {
        std::fprintf(stderr, "the new file must exist and be empty\n");
        return misused;
    }
    const std::optional<QString> refusal =
        BackupCheck::copyChecked(backupFile, newFile, Passphrase(BuildSettings::DatabaseKey));
    return refusal ? refuse(*refusal) : 0;
}

} // namespace

BackupCheck::BackupCheck(QString program, int idleTimeoutMs, int startTimeoutMs)
    : m_program(std::move(program)), m_idleTimeoutMs(idleTimeoutMs), m_startTimeoutMs(startTimeoutMs)
{
}

BackupCheck::~BackupCheck() = default;

bool BackupCheck::run(const QString& backupFile, const QString& newFile)
{
    m_error.clear();
    QProcess process;
    process.setProgram(m_program);
    process.setArguments({QString::fromLatin1(modeArgument), backupFile, newFile});
    process.setStandardInputFile(QProcess::nullDevice());

    QEventLoop loop;
    QTimer silence;
    silence.setSingleShot(true);
    bool silent = false;
    QByteArray errors;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, [&] {
        process.readAllStandardOutput();
        silence.start(m_idleTimeoutMs);
    });
    QObject::connect(&process, &QProcess::readyReadStandardError, &loop, [&] {
        errors += process.readAllStandardError();
        errors.truncate(maxErrorBytes);
    });
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    QObject::connect(&silence, &QTimer::timeout, &loop, [&] {
        silent = true;
        loop.quit();
    });

    process.start();
    silence.start(m_startTimeoutMs);
    // A program that cannot start may say so before the loop runs.
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (silent) {
        process.kill();
        process.waitForFinished(m_idleTimeoutMs);
        return fail(QStringLiteral("the check gave no sign of life in time"));
    }
    errors += process.readAllStandardError();
    errors.truncate(maxErrorBytes);
    const QString said = QString::fromLocal8Bit(errors).trimmed();
    if (process.error() == QProcess::FailedToStart)
        return fail(QStringLiteral("the check did not start: ") + process.errorString());
    if (process.exitStatus() == QProcess::CrashExit)
        return fail(QStringLiteral("the check crashed"));
    if (process.exitCode() != 0)
        return fail(QStringLiteral("the check refused the file (%1): %2").arg(process.exitCode()).arg(said));
    return true;
}

std::optional<QString> BackupCheck::copyChecked(const QString& backupFile, const QString& newFile,
                                                const Passphrase& passphrase)
{
    {
        // A pipe swapped in for the file would hold the database library's first read for ever.
        QFile chosen;
        if (RegularFile::openForReading(chosen, backupFile) == RegularFile::Opened::NotRegular)
            return QStringLiteral("the backup is no regular file");
    }
    Database source(backupFile, passphrase);
    if (!source.connect())
        return QStringLiteral("cannot open the backup: %1 %2")
            .arg(QString::number(source.lastErrorCode()), source.lastErrorMessage());
    sqlite3_progress_handler(source.handle(), stepsPerCallback, &beatWhileWorking, nullptr);
    if (std::optional<QString> missing = pagesMissing(source))
        return missing;
    Database copy(newFile, passphrase);
    if (!copy.connect())
        return QStringLiteral("cannot open the new file: %1 %2")
            .arg(QString::number(copy.lastErrorCode()), copy.lastErrorMessage());
    sqlite3_progress_handler(copy.handle(), stepsPerCallback, &beatWhileWorking, nullptr);
    DatabaseCopy copier(&beat);
    if (!copier.copy(source, copy))
        return copier.lastError();
    return std::nullopt;
}

bool BackupCheck::fail(const QString& what)
{
    m_error = what;
    return false;
}

std::optional<int> BackupCheck::runIfRequested(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], modeArgument) != 0)
        return std::nullopt;
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s %s <backup file> <new file>\n", argv[0], modeArgument);
        return misused;
    }
    return check(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]));
}
