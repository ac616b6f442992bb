/*
 * Writes to one database file in a loop until the process is killed. The entry point picks one of
 * five work functions by name; each hands one round of its writing to a common loop, which reports
 * progress on standard output. The paths and texts written come from functions that a test can
 * call too, so both sides agree on what may be found after a kill. Exit codes: 0 when the lifetime
 * is over, 1 when opening or a round fails, 2 for wrong arguments.
 */
#include "testkit/CrashHelper.h"

#include "addressbook/CsvImportTask.h"
#include "addressbook/CsvPreviewModel.h"
#include "core/Database.h"
#include "core/DatabaseBackup.h"
#include "core/MessageTemplates.h"
#include "core/SettingsRow.h"

#include "BuildSettings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>

#include <cstdio>
#include <functional>

namespace CrashHelper {

namespace {

// A helper that nobody killed stops by itself.
constexpr int lifetimeMs = 60000;

Passphrase key()
{
    return Passphrase(BuildSettings::DatabaseKey);
}

void say(const char* line)
{
    // Standard output to a pipe is fully buffered: without the flush the reader would wait for its
    // line, and SIGKILL would discard it.
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Runs work until it fails (exit code 1) or the helper's lifetime is over.
int repeat(const std::function<bool(int)>& work)
{
    // The deadline is looked at only between rounds, so a round that has begun is finished first.
    const QDeadlineTimer lifetime(lifetimeMs);
    // What a work does before calling repeat lies before "ready" and so outside the time the
    // reader measures.
    say("ready");
    for (int round = 0; !lifetime.hasExpired(); ++round) {
        if (!work(round))
            return 1;
        say("done");
    }
    return 0;
}

bool open(Database& db)
{
    if (db.connect())
        return true;
    std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(db.path()), qPrintable(db.lastErrorMessage()));
    return false;
}

int importContacts(const QString& folder)
{
    // Opened once and used for all rounds; a database that does not open ends the helper before
    // "ready".
    Database db(liveFile(folder), key());
    if (!open(db))
        return 1;
    CsvPreviewModel preview;
    ContactRows rows;
    // The rows are built before the rounds start, so that a round consists of importing alone.
    for (int i = 0; i < importRows; ++i) {
        const QStringList texts = importedContact(i);
        rows.append(Contact{0, texts[0], texts[1], texts[2], texts[3]});
    }
    preview.append(rows);
    return repeat([&](int) {
        // Task and loop are locals of the round; exec keeps both alive until finished arrives, and
        // only then is failed() read. One failed row ends the helper with code 1.
        CsvImportTask task(db, preview);
        QEventLoop loop;
        QObject::connect(&task, &CsvImportTask::finished, &loop, &QEventLoop::quit);
        task.Run();
        loop.exec();
        return task.failed() == 0;
    });
}

int writeBackups(const QString& folder)
{
    Database live(liveFile(folder), key());
    if (!open(live))
        return 1;
    return repeat([&](int) {
        DatabaseBackup copier(key(), QCoreApplication::applicationFilePath());
        return copier.backup(live, backupFile(folder));
    });
}

int restoreBackups(const QString& folder)
{
    const QStringList sources = restoreFiles(folder);
    return repeat([&](int round) {
        // Opened anew each round, because the round before has made another file the live one.
        // "ready" therefore comes before the first open, which counts as part of the round.
        Database live(liveFile(folder), key());
        if (!open(live))
            return false;
        DatabaseBackup copier(key(), QCoreApplication::applicationFilePath());
        // With two sources, rounds 0, 1, 2 restore backup-a, backup-b, backup-a, so each round
        // changes to the other backup.
        if (copier.restore(live, sources[round % sources.size()]))
            return true;
        std::fprintf(stderr, "restore failed: %s\n", qPrintable(copier.lastError()));
        return false;
    });
}

int saveSettings(const QString& folder)
{
    Database db(liveFile(folder), key());
    if (!open(db))
        return 1;
    return repeat([&](int round) {
        // Rounds 0 to 3 write Alpha, Beta, Gamma, Alpha. The key comes from the same sender, so a
        // row with Beta and Alpha-key would show a half-written change.
        const QString sender = settingsSenders()[round % settingsSenders().size()];
        return SettingsRow(db).replace({{QStringLiteral("appkey"), settingsKey(sender)},
                                        {QStringLiteral("sender"), sender},
                                        {QStringLiteral("send_number"), QStringLiteral("True")},
                                        {QStringLiteral("search_updates"), QStringLiteral("False")},
                                        {QStringLiteral("show_assistant"), QStringLiteral("False")}});
    });
}

int saveTemplates(const QString& folder)
{
    Database db(liveFile(folder), key());
    if (!open(db))
        return 1;
    // Even rounds save the set of 3, odd rounds the set of 40, so the stored list has to grow and
    // shrink in turn.
    return repeat([&](int round) { return MessageTemplates(db).save(templateSets()[round % templateSets().size()]); });
}

} // namespace

QString liveFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("net.kvelta.pref"));
}

QString backupFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("backup_kvelta.pref"));
}

QStringList restoreFiles(const QString& folder)
{
    return {QDir(folder).filePath(QStringLiteral("backup-a.pref")),
            QDir(folder).filePath(QStringLiteral("backup-b.pref"))};
}

QStringList importedContact(int i)
{
    // Row 7 gives "Name 7", "Vorname 7", "Firma 7" and "0171 7", so columns mixed from two rows
    // can be told apart.
    const QString n = QString::number(i);
    return {QStringLiteral("Name ") + n, QStringLiteral("Vorname ") + n, QStringLiteral("Firma ") + n,
            QStringLiteral("0171 ") + n};
}

const QStringList& settingsSenders()
{
    static const QStringList senders = {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")};
    return senders;
}

QString settingsKey(const QString& sender)
{
    return sender + QStringLiteral("-key");
}

const QList<QStringList>& templateSets()
{
    static const QList<QStringList> sets = [] {
        QList<QStringList> all;
        // Each text names its position and the size of its set, such as "Vorlage 2 von 40", so a
        // mixture of both sets is recognisable. The 200 letters make the larger set more than 8000
        // characters long.
        for (const int count : {3, 40}) {
            QStringList texts;
            for (int i = 0; i < count; ++i)
                texts.append(QStringLiteral("Vorlage %1 von %2\r%3").arg(i + 1).arg(count).arg(QString(200, u'x')));
            all.append(texts);
        }
        return all;
    }();
    return sets;
}

QString program()
{
    // The macro must be a string literal, since QStringLiteral takes its text at compile time.
    return QStringLiteral(KVELTA_CRASH_HELPER);
}

int run(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <work> <folder>\n", argv[0]);
        return 2;
    }
    // Has to exist before the work starts: the import's event loop and applicationFilePath() both
    // depend on it.
    QCoreApplication application(argc, argv);
    const QString work = QString::fromUtf8(argv[1]);
    // Decoded as a file name, in the encoding Qt uses for paths.
    const QString folder = QFile::decodeName(argv[2]);
    const std::pair<const char*, int (*)(const QString&)> works[] = {
        {Work::import, &importContacts}, {Work::backup, &writeBackups},     {Work::restore, &restoreBackups},
        {Work::settings, &saveSettings}, {Work::templates, &saveTemplates},
    };
    // Within the loop, run is the function from the table and hides the enclosing run.
    for (const auto& [name, run] : works) {
        if (work == QLatin1String(name))
            return run(folder);
    }
    return 2;
}

} // namespace CrashHelper
