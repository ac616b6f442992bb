#include "core/DatabaseBackup.h"

#include "core/BackupCheck.h"
#include "core/Database.h"
#include "core/DatabaseCopy.h"
#include "core/DatabaseSchema.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cstdio>

namespace {

// Symbolic links followed before a chain counts as a loop.
constexpr int maxLinks = 40;
// The hidden temporary name beside a destination: ".name.XXXXXX.part", XXXXXX letters and digits.
const QString temporarySuffix = QStringLiteral(".part");

// A new empty file beside the destination, removed again unless kept. An empty file is a valid empty
// database, so reserving the name and making the database are one step and no other process can
// slip in between. Only its owner may read it.
class TemporaryFile
{
public:
    explicit TemporaryFile(const QString& beside)
    {
        const QFileInfo info(beside);
        QTemporaryFile file(info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".XXXXXX") +
                                                        temporarySuffix));
        file.setAutoRemove(false);
        if (file.open())
            m_path = file.fileName();
    }
    ~TemporaryFile()
    {
        if (m_kept || m_path.isEmpty())
            return;
        QFile::remove(m_path);
        QFile::remove(m_path + QStringLiteral("-journal"));
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    [[nodiscard]] bool isValid() const { return !m_path.isEmpty(); }
    [[nodiscard]] const QString& path() const { return m_path; }

    // Puts the file in place of target in one step, replacing what was there.
    [[nodiscard]] bool renameTo(const QString& target)
    {
        if (std::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(target).constData()) != 0)
            return false;
        m_kept = true;
        return true;
    }

private:
    QString m_path;
    bool m_kept = false;
};

} // namespace

DatabaseBackup::DatabaseBackup(Passphrase passphrase, QString checkProgram)
    : m_passphrase(std::move(passphrase)), m_checkProgram(std::move(checkProgram))
{
}

DatabaseBackup::~DatabaseBackup() = default;

bool DatabaseBackup::backup(Database& live, const QString& target)
{
    m_error.clear();
    m_notRegular = false;
    const QString destination = resolvedPath(target);
    // Renaming over a pipe or a device would only take its name away from what the user meant.
    if (RegularFile::isSpecial(destination)) {
        m_notRegular = true;
        return fail(QStringLiteral("the backup target is no regular file"));
    }
    const QString liveFile = QFileInfo(live.path()).canonicalFilePath();
    if (!liveFile.isEmpty() && QFileInfo(destination).canonicalFilePath() == liveFile)
        return fail(QStringLiteral("the backup would replace the live database"));
    removeLeftovers(destination);
    TemporaryFile copy(destination);
    if (!copy.isValid())
        return fail(QStringLiteral("cannot create a file beside the backup"));
    {
        Database written(copy.path(), m_passphrase);
        if (!written.connect())
            return fail(QStringLiteral("cannot open the new file"), written);
        DatabaseCopy copier;
        if (!copier.copy(live, written))
            return fail(copier.lastError());
    }
    if (!copy.renameTo(destination))
        return fail(QStringLiteral("cannot put the backup in place"));
    return true;
}

bool DatabaseBackup::restore(Database& live, const QString& backupFile)
{
    m_error.clear();
    m_notRegular = false;
    {
        // Opened here only to look at what it is, without waiting on it; the check opens it again.
        QFile chosen;
        if (RegularFile::openForReading(chosen, backupFile) == RegularFile::Opened::NotRegular) {
            m_notRegular = true;
            return fail(QStringLiteral("the backup is no regular file"));
        }
    }
    // A live database reached through a symbolic link is replaced where the link points.
    const QString liveFile = resolvedPath(live.path());
    removeLeftovers(liveFile);
    TemporaryFile rebuilt(liveFile);
    if (!rebuilt.isValid())
        return fail(QStringLiteral("cannot create a file beside the live database in %1")
                        .arg(QFileInfo(liveFile).absolutePath()));
    BackupCheck check(m_checkProgram);
    if (!check.run(backupFile, rebuilt.path()))
        return fail(check.lastError());
    if (!isProgramDatabase(rebuilt.path()))
        return false;
    // Nothing may write to the old file once the new one is in its place.
    live.close();
    if (!rebuilt.renameTo(liveFile)) {
        // The old file is still in its place.
        if (!live.connect())
            return fail(QStringLiteral("cannot put the restored database in place nor open the old one again"), live);
        return fail(QStringLiteral("cannot put the restored database in place"));
    }
    return true;
}

void DatabaseBackup::removeLeftovers(const QString& file)
{
    const QFileInfo info(resolvedPath(file));
    const QRegularExpression leftover(
        QStringLiteral("^\\.%1\\.[A-Za-z0-9]{6}\\.part(-journal)?$").arg(QRegularExpression::escape(info.fileName())));
    const QDir folder = info.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (leftover.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
    }
}

QString DatabaseBackup::resolvedPath(const QString& path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int link = 0; link < maxLinks; ++link) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        const QString target = info.symLinkTarget();
        if (target.isEmpty())
            return current;
        current = target;
    }
    // A loop of links: writing to it fails and says so.
    return current;
}

bool DatabaseBackup::isProgramDatabase(const QString& file)
{
    Database db(file, m_passphrase);
    if (!db.connect())
        return fail(QStringLiteral("cannot open the restored database"), db);
    if (!db.isIntact())
        return fail(QStringLiteral("the restored database is damaged"), db);
    const std::optional<RecordSet> made = db.select(QStringLiteral("SELECT type, name FROM sqlite_master"));
    if (!made)
        return fail(QStringLiteral("cannot list the restored tables"), db);
    QStringList allowed = DatabaseSchema::tableNames();
    allowed.append(QStringLiteral("sqlite_sequence"));
    QStringList tables;
    for (int row = 0; row < made->RecordCount(); ++row) {
        const QString name = made->Field(row, QStringLiteral("name"));
        if (made->Field(row, QStringLiteral("type")) != QLatin1String("table") || !allowed.contains(name))
            return fail(QStringLiteral("the restored database holds %1").arg(name));
        tables.append(name);
    }
    if (!tables.contains(QStringLiteral("settings")) || !tables.contains(QStringLiteral("version")))
        return fail(QStringLiteral("the restored database lacks its settings or version"));
    return true;
}

bool DatabaseBackup::fail(const QString& what)
{
    m_error = what;
    return false;
}

bool DatabaseBackup::fail(const QString& what, const Database& db)
{
    m_error =
        what + QStringLiteral(": ") + QString::number(db.lastErrorCode()) + QLatin1Char(' ') + db.lastErrorMessage();
    return false;
}
