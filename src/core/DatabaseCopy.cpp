/*
 * Copies the rows of one open database into another through their SQL connections. The source is
 * checked and its table list read first; the target's tables are then created from the program's
 * own schema for the source's version, and the rows go over inside one transaction, followed by
 * the autoincrement counters. Tables the program doesn't know are skipped, and columns found on
 * one side only are left out. Helpers record the reason for a failure in m_error as they return,
 * so copy() only has to roll back and pass the false on.
 */
#include "core/DatabaseCopy.h"

#include "core/Database.h"
#include "core/DatabaseSchema.h"
#include "core/Statement.h"
#include "core/VersionText.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// A table of 2500 rows reports after row 1000, after row 2000 and once at its end.
constexpr int rowsPerProgress = 1000;
// SQLite keeps the autoincrement counters here and makes the table itself.
const QString sequenceTable = QStringLiteral("sqlite_sequence");

// SQLite stores a table's statement without its closing ";": text after one was put there by hand.
bool isOneCreateTable(const QString& sql)
{
    // Only white space may stand between CREATE and TABLE, so CREATE VIRTUAL TABLE doesn't match.
    static const QRegularExpression pattern(QStringLiteral("^\\s*CREATE\\s+TABLE\\s"),
                                            QRegularExpression::CaseInsensitiveOption);
    // A semicolon anywhere refuses the table, even one inside a quoted default value or a comment.
    return pattern.match(sql).hasMatch() && !sql.contains(QLatin1Char(';'));
}

// The column names of a table; an empty list for a table that is not there.
std::optional<QStringList> columnsOf(Database& db, const QString& table)
{
    const std::optional<RecordSet> rows =
        db.select(QStringLiteral("PRAGMA main.table_info(%1)").arg(Database::quoteIdentifier(table)));
    if (!rows)
        return std::nullopt;
    QStringList names;
    for (int row = 0; row < rows->RecordCount(); ++row)
        names.append(rows->Field(row, QStringLiteral("name")));
    return names;
}

QString columnList(const QStringList& columns)
{
    QStringList quoted;
    for (const QString& column : columns)
        quoted.append(Database::quoteIdentifier(column));
    return quoted.join(QStringLiteral(", "));
}

} // namespace

DatabaseCopy::DatabaseCopy(std::function<void()> progress) : m_progress(std::move(progress)) {}

DatabaseCopy::~DatabaseCopy() = default;

bool DatabaseCopy::copy(Database& source, Database& target)
{
    m_error.clear();
    if (!source.isIntact())
        return fail(QStringLiteral("the source is damaged"), source);
    const std::optional<SourceTables> tables = readTables(source);
    if (!tables)
        return false;
    const std::optional<QString> version = DatabaseSchema::fileVersion(source);
    if (!version)
        return fail(QStringLiteral("cannot read the version of the source"), source);
    // These tables are made before begin(), so a rollback further down takes back the rows but
    // leaves the empty tables in the target.
    if (!DatabaseSchema::createTables(target, *version, VersionText()))
        return fail(QStringLiteral("cannot create the tables"), target);
    reportProgress();

    // Without a transaction around the whole copy each inserted row would be a commit of its own,
    // with its own wait for the disk.
    if (!target.begin())
        return fail(QStringLiteral("cannot begin the copy"), target);
    bool ok = true;
    QStringList copied;
    for (qsizetype i = 0; ok && i < tables->programNames.size(); ++i) {
        const QString& name = tables->programNames[i];
        ok = copyTable(source, tables->sourceNames[i], target, name);
        copied.append(name);
    }
    // Counters come after the rows, because inserting rows moves the target's counters and
    // copyCounters() compares against the result.
    if (ok && tables->hasSequence)
        ok = copyCounters(source, target, copied);
    if (!ok) {
        target.rollback();
        return false;
    }
    // The failure is recorded before the rollback, since rollback() is itself a call that replaces
    // the target's last error.
    if (!target.commit()) {
        fail(QStringLiteral("cannot commit the copy"), target);
        target.rollback();
        return false;
    }
    // This looks at the committed result: a false from here on means a target that holds rows but
    // must not be used.
    if (!target.isIntact())
        return fail(QStringLiteral("the copy is damaged"), target);
    return true;
}

std::optional<DatabaseCopy::SourceTables> DatabaseCopy::readTables(Database& source)
{
    const std::optional<RecordSet> rows =
        source.select(QStringLiteral("SELECT name, sql FROM main.sqlite_master WHERE type = 'table'"));
    if (!rows) {
        fail(QStringLiteral("cannot list the tables of the source"), source);
        return std::nullopt;
    }
    SourceTables tables;
    const QStringList known = DatabaseSchema::tableNames();
    for (int row = 0; row < rows->RecordCount(); ++row) {
        const QString name = rows->Field(row, QStringLiteral("name"));
        if (name == sequenceTable) {
            tables.hasSequence = true;
            continue;
        }
        // Names are matched without regard to case, as SQLite does: a source table "Settings" is
        // taken for "settings", and both spellings are kept, one for reading and one for writing.
        const auto program = std::find_if(known.cbegin(), known.cend(),
                                          [&](const QString& k) { return k.compare(name, Qt::CaseInsensitive) == 0; });
        if (program == known.cend())
            continue;
        // The text is only looked at, never run; a table made otherwise was not made by any version.
        if (!isOneCreateTable(rows->Field(row, QStringLiteral("sql")))) {
            fail(QStringLiteral("table %1 is not made by one CREATE TABLE").arg(name));
            return std::nullopt;
        }
        if (tables.programNames.contains(*program)) {
            fail(QStringLiteral("table %1 is there twice").arg(name));
            return std::nullopt;
        }
        // The two lists grow together, so that index i means the same table in both; copy() relies
        // on it.
        tables.programNames.append(*program);
        tables.sourceNames.append(name);
    }
    for (const QString& required : {QStringLiteral("settings"), QStringLiteral("version")}) {
        if (!tables.programNames.contains(required)) {
            fail(QStringLiteral("the source has no table %1").arg(required));
            return std::nullopt;
        }
    }
    return tables;
}

bool DatabaseCopy::copyTable(Database& source, const QString& sourceName, Database& target, const QString& name)
{
    const std::optional<QStringList> targetColumns = columnsOf(target, name);
    if (!targetColumns)
        return fail(QStringLiteral("cannot read the columns of the new table %1").arg(name), target);
    // A table that the source's version does not have yet.
    if (targetColumns->isEmpty())
        return true;
    const std::optional<QStringList> sourceColumns = columnsOf(source, sourceName);
    if (!sourceColumns)
        return fail(QStringLiteral("cannot read the columns of table %1").arg(name), source);
    // Listed as a table, yet the schema knows no such table: its statement made another one.
    if (sourceColumns->isEmpty())
        return fail(QStringLiteral("table %1 of the source has no columns").arg(name));
    // With target columns id, name, note and source columns ID, name, old, the common ones are id
    // and name: old is dropped, and note gets its default in the new rows.
    QStringList common;
    for (const QString& column : *targetColumns) {
        if (sourceColumns->contains(column, Qt::CaseInsensitive))
            common.append(column);
    }
    if (common.isEmpty())
        return true;

    // The same list serves the SELECT and the INSERT, so the value at each position lands in the
    // column it was read from. It must hold no name the source lacks: SQLite can take an unknown
    // name in double quotes for a text literal.
    const QString columns = columnList(common);
    Statement select(source.handle(),
                     QStringLiteral("SELECT %1 FROM main.%2").arg(columns, Database::quoteIdentifier(sourceName)));
    if (!select.isValid())
        return fail(QStringLiteral("cannot read table %1").arg(name), select.errorCode(), select.errorMessage());
    QStringList placeholders;
    placeholders.fill(QStringLiteral("?"), common.size());
    Statement insert(target.handle(),
                     QStringLiteral("INSERT INTO main.%1 (%2) VALUES (%3)")
                         .arg(Database::quoteIdentifier(name), columns, placeholders.join(QStringLiteral(", "))));
    if (!insert.isValid())
        return fail(QStringLiteral("cannot write table %1").arg(name), insert.errorCode(), insert.errorMessage());
    // Counting from 1 puts the first report after a full thousand rows instead of before the
    // first.
    for (qint64 rows = 1;; ++rows) {
        const Statement::Step step = select.step();
        if (step == Statement::Step::Done)
            break;
        if (step == Statement::Step::Error)
            return fail(QStringLiteral("cannot read table %1").arg(name), select.errorCode(), select.errorMessage());
        // The insert is prepared once and used for every row; SQLite accepts new bindings only
        // after the reset.
        if (!insert.bindRow(select) || insert.step() == Statement::Step::Error || !insert.reset())
            return fail(QStringLiteral("cannot copy a row of table %1").arg(name), insert.errorCode(),
                        insert.errorMessage());
        if (rows % rowsPerProgress == 0)
            reportProgress();
    }
    reportProgress();
    return true;
}

bool DatabaseCopy::copyCounters(Database& source, Database& target, const QStringList& copied)
{
    // The columns of sqlite_sequence have no declared type, so a row may hold text or a negative
    // number; such rows are passed over.
    const std::optional<RecordSet> counters = source.select(
        QStringLiteral("SELECT name, seq FROM main.sqlite_sequence WHERE typeof(seq) = 'integer' AND seq >= 0"));
    if (!counters)
        return fail(QStringLiteral("cannot read the counters of the source"), source);
    for (int row = 0; row < counters->RecordCount(); ++row) {
        const QString name = counters->Field(row, QStringLiteral("name"));
        const auto table = std::find_if(copied.cbegin(), copied.cend(),
                                        [&](const QString& c) { return c.compare(name, Qt::CaseInsensitive) == 0; });
        if (table == copied.cend())
            continue;
        // Copying rows with their ids has set a counter already; a counter may be above every id still
        // there, and the higher one holds.
        const std::optional<RecordSet> current =
            target.select(QStringLiteral("SELECT seq FROM main.sqlite_sequence WHERE name = ?"), {*table});
        if (!current)
            return fail(QStringLiteral("cannot read the new counters"), target);
        // If the source's counter is 120 and the highest copied id is 90, the target's counter
        // stands at 90 and 120 is written, so ids of deleted rows are not given out again.
        const qint64 counter = std::max(counters->value(row, QStringLiteral("seq")).toLongLong(),
                                        current->value(0, QStringLiteral("seq")).toLongLong());
        // Nothing in sqlite_sequence keeps a name unique, and a table may have no row there yet;
        // deleting first leaves exactly one row in either case.
        if (!target.execute(QStringLiteral("DELETE FROM main.sqlite_sequence WHERE name = ?"), {*table}) ||
            !target.execute(QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) VALUES (?, ?)"),
                            {*table, counter}))
            return fail(QStringLiteral("cannot write the counter of table %1").arg(*table), target);
    }
    return true;
}

// Runs on the thread that called copy(), partly while the target's transaction is open, so a slow
// function holds up the copy.
void DatabaseCopy::reportProgress()
{
    if (m_progress)
        m_progress();
}

bool DatabaseCopy::fail(const QString& what)
{
    m_error = what;
    return false;
}

bool DatabaseCopy::fail(const QString& what, int code, const QString& message)
{
    m_error = what + QStringLiteral(": ") + QString::number(code) + QLatin1Char(' ') + message;
    return false;
}

// Must come before any other call on db, which would replace the error read here.
bool DatabaseCopy::fail(const QString& what, const Database& db)
{
    return fail(what, db.lastErrorCode(), db.lastErrorMessage());
}
