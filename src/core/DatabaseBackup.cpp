#include "core/DatabaseBackup.h"

#include "core/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>

namespace {

// The tables of the program's database; a source contributes these and nothing else.
const QStringList& knownTables()
{
    static const QStringList names = {
        QStringLiteral("window"), QStringLiteral("addressbook"), QStringLiteral("groups"), QStringLiteral("drafts"),
        QStringLiteral("sent"),   QStringLiteral("settings"),    QStringLiteral("version")};
    return names;
}

// SQLite keeps the autoincrement counters here and makes the table itself.
const QString sequenceTable = QStringLiteral("sqlite_sequence");
const QString sourceName = QStringLiteral("source");

bool isCreateTable(const QString& sql)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*CREATE\\s+TABLE\\s"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(sql).hasMatch();
}

bool isIntact(Database& db)
{
    const std::optional<RecordSet> rows = db.select(QStringLiteral("PRAGMA quick_check"));
    return rows && rows->RecordCount() == 1 && rows->Field(0, 0) == QLatin1String("ok");
}

// A new empty file beside the destination, removed again unless kept. An empty file is a valid empty
// database, so reserving the name and making the database are one step and no other process can
// slip in between.
class TemporaryFile
{
public:
    explicit TemporaryFile(const QString& beside)
    {
        const QFileInfo info(beside);
        QTemporaryFile file(
            info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".XXXXXX")));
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

DatabaseBackup::DatabaseBackup(QByteArray key) : m_key(std::move(key)) {}

DatabaseBackup::~DatabaseBackup() = default;

bool DatabaseBackup::backup(const Database& live, const QString& target)
{
    m_error.clear();
    const QString liveFile = QFileInfo(live.path()).canonicalFilePath();
    if (!liveFile.isEmpty() && QFileInfo(target).canonicalFilePath() == liveFile)
        return fail(QStringLiteral("the backup would replace the live database"));
    const std::optional<Source> source = readSource(live.path());
    if (!source)
        return false;
    TemporaryFile copy(target);
    if (!copy.isValid())
        return fail(QStringLiteral("cannot create a file beside the backup"));
    if (!build(live.path(), *source, copy.path()))
        return false;
    if (!copy.renameTo(target))
        return fail(QStringLiteral("cannot put the backup in place"));
    return true;
}

bool DatabaseBackup::restore(Database& live, const QString& backupFile)
{
    m_error.clear();
    const std::optional<Source> source = readSource(backupFile);
    if (!source)
        return false;
    TemporaryFile rebuilt(live.path());
    if (!rebuilt.isValid())
        return fail(QStringLiteral("cannot create a file beside the live database"));
    if (!build(backupFile, *source, rebuilt.path()))
        return false;
    // Nothing may write to the old file once the new one is in its place.
    live.close();
    if (!rebuilt.renameTo(live.path())) {
        // The old file is still in its place.
        if (!live.connect())
            return fail(QStringLiteral("cannot put the restored database in place nor open the old one again"), live);
        return fail(QStringLiteral("cannot put the restored database in place"));
    }
    return true;
}

std::optional<DatabaseBackup::Source> DatabaseBackup::readSource(const QString& file)
{
    Database db(file, m_key);
    if (!db.connect()) {
        fail(QStringLiteral("cannot open the source"), db);
        return std::nullopt;
    }
    if (!isIntact(db)) {
        fail(QStringLiteral("the source is damaged"), db);
        return std::nullopt;
    }
    const std::optional<RecordSet> rows =
        db.select(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table'"));
    if (!rows) {
        fail(QStringLiteral("cannot list the tables of the source"), db);
        return std::nullopt;
    }
    Source source;
    for (int row = 0; row < rows->RecordCount(); ++row) {
        const QString name = rows->Field(row, QStringLiteral("name"));
        if (name == sequenceTable) {
            source.hasSequence = true;
            continue;
        }
        if (!knownTables().contains(name, Qt::CaseInsensitive))
            continue;
        const QString sql = rows->Field(row, QStringLiteral("sql"));
        if (!isCreateTable(sql)) {
            fail(QStringLiteral("table %1 is not made by CREATE TABLE").arg(name));
            return std::nullopt;
        }
        source.tables.push_back({name, sql});
    }
    for (const QString& required : {QStringLiteral("settings"), QStringLiteral("version")}) {
        const bool found = std::any_of(source.tables.cbegin(), source.tables.cend(), [&](const Table& t) {
            return t.name.compare(required, Qt::CaseInsensitive) == 0;
        });
        if (!found) {
            fail(QStringLiteral("the source has no table %1").arg(required));
            return std::nullopt;
        }
    }
    return source;
}

bool DatabaseBackup::build(const QString& sourceFile, const Source& source, const QString& targetFile)
{
    Database target(targetFile, m_key);
    if (!target.connect())
        return fail(QStringLiteral("cannot open the new file"), target);

    // Each statement runs alone (a second statement after it is refused) on a connection that has
    // nothing else attached, so it can only make a table in the new file.
    for (const Table& table : source.tables) {
        if (!target.execute(table.sql))
            return fail(QStringLiteral("cannot create table %1").arg(table.name), target);
    }
    const std::optional<RecordSet> made =
        target.select(QStringLiteral("SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_autoindex_%'"));
    if (!made)
        return fail(QStringLiteral("cannot list the new tables"), target);
    bool targetHasSequence = false;
    for (int row = 0; row < made->RecordCount(); ++row) {
        const QString name = made->Field(row, QStringLiteral("name"));
        if (name == sequenceTable) {
            targetHasSequence = true;
            continue;
        }
        const bool expected =
            made->Field(row, QStringLiteral("type")) == QLatin1String("table") &&
            std::any_of(source.tables.cbegin(), source.tables.cend(), [&](const Table& t) { return t.name == name; });
        if (!expected)
            return fail(QStringLiteral("a statement made something other than its table: %1").arg(name));
    }
    if (made->RecordCount() != static_cast<int>(source.tables.size()) + (targetHasSequence ? 1 : 0))
        return fail(QStringLiteral("a statement did not make its table"));

    if (!target.attach(sourceFile, sourceName))
        return fail(QStringLiteral("cannot attach the source"), target);
    const QString from = Database::quoteIdentifier(sourceName);
    bool ok = target.begin();
    for (const Table& table : source.tables) {
        if (!ok)
            break;
        const QString name = Database::quoteIdentifier(table.name);
        ok = target.execute(QStringLiteral("INSERT INTO main.%1 SELECT * FROM %2.%1").arg(name, from));
    }
    // The counters come last and whole: copying rows with their ids has set counters of its own, and a
    // counter may be above every id still there.
    if (ok && source.hasSequence && targetHasSequence) {
        ok = target.execute(QStringLiteral("DELETE FROM main.sqlite_sequence")) &&
             target.execute(QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) "
                                           "SELECT name, seq FROM %1.sqlite_sequence")
                                .arg(from));
    }
    if (!ok || !target.commit()) {
        target.rollback();
        return fail(QStringLiteral("cannot copy the rows"), target);
    }
    for (const Table& table : source.tables) {
        const QString name = Database::quoteIdentifier(table.name);
        const std::optional<RecordSet> counts = target.select(
            QStringLiteral("SELECT (SELECT count(*) FROM main.%1) = (SELECT count(*) FROM %2.%1)").arg(name, from));
        if (!counts || counts->Field(0, 0) != QLatin1String("1"))
            return fail(QStringLiteral("table %1 was not copied whole").arg(table.name), target);
    }
    if (!target.detach(sourceName))
        return fail(QStringLiteral("cannot detach the source"), target);
    if (!isIntact(target))
        return fail(QStringLiteral("the new file is damaged"), target);
    target.close();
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
