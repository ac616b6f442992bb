/*
 * Builds the program's tables and upgrades old ones from SQL kept as constants and lists. A new
 * file gets the current table list and its first rows in one batch, while createTables rebuilds an
 * older layout from the first version's tables plus the changes of the steps that file has passed.
 * For an upgrade, the text from fileVersion goes to stepsFor, and each step it returns goes to
 * runStep, which wraps version row and table changes in one transaction. The steps tolerate tables
 * and columns that exist already, and that tolerance rests on the connection's last error text.
 * Indexes come last, since they need columns of the newest layout.
 */
#include "core/DatabaseSchema.h"

#include "core/Database.h"
#include "core/NumberText.h"

#include <QStringList>
#include <QVariantList>

#include <iterator>
#include <utility>

namespace {

const QString createWindow =
    QStringLiteral("create table window (id integer PRIMARY KEY AUTOINCREMENT, top integer, left integer)");
const QString createGroups =
    QStringLiteral("create table groups (id integer PRIMARY KEY AUTOINCREMENT, group_name varchar)");
const QString insertGroup = QStringLiteral("INSERT INTO groups (group_name) VALUES (?)");
const QString createDrafts =
    QStringLiteral("create table drafts (id integer PRIMARY KEY AUTOINCREMENT, draft varchar)");
const QString createVersion =
    QStringLiteral("create table version (id integer PRIMARY KEY AUTOINCREMENT, db_version varchar)");
const QString addGroupColumn = QStringLiteral("ALTER TABLE addressbook ADD group_id varchar");

// The indexes that keep a group's contacts and the rows of a message id from reading a whole table. (None on
// name: the lists sort their rows themselves, and it would make every insert of an import several times
// dearer.) They are no part of a file's tables: a backup holds tables alone, and every start makes them.
const QStringList& currentIndexes()
{
    static const QStringList statements = {
        QStringLiteral("CREATE INDEX IF NOT EXISTS addressbook_group_id ON addressbook (group_id)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS sent_status_id ON sent (status_id)"),
    };
    return statements;
}

// The tables of a new file, as the current version makes them.
const QStringList& currentTables()
{
    static const QStringList statements = {
        createWindow,
        QStringLiteral("create table addressbook (id integer PRIMARY KEY AUTOINCREMENT, first_name varchar, "
                       "name varchar, company varchar, phone varchar, group_id)"),
        createGroups,
        createDrafts,
        QStringLiteral("create table sent (id integer PRIMARY KEY AUTOINCREMENT, date varchar, time varchar, "
                       "gateway varchar, receiver varchar, text varchar, status varchar, status_id varchar, "
                       "status_time varchar)"),
        QStringLiteral("create table settings (id integer PRIMARY KEY AUTOINCREMENT, appkey varchar, "
                       "send_number varchar, sender varchar, search_updates varchar, show_assistant varchar, "
                       "user_password varchar, admin_password varchar, use_gateway1 varchar, use_gateway2 varchar, "
                       "use_gateway3 varchar, use_gateway4 varchar, use_gateway10 varchar, use_gateway11 varchar, "
                       "use_gateway20 varchar, use_gateway21 varchar, drafts_admin varchar, disable_text varchar, "
                       "use_growl varchar)"),
        createVersion,
    };
    return statements;
}

// The tables of a file of version 1.00: every column that no upgrade step adds.
const QStringList& firstVersionTables()
{
    // A column that From100to110 or From110to120 adds must stay out of these statements:
    // createTables appends those steps' changes to this list, and the ALTER would meet a duplicate
    // column.
    static const QStringList statements = {
        createWindow,
        QStringLiteral("create table addressbook (id integer PRIMARY KEY AUTOINCREMENT, name varchar, phone varchar)"),
        QStringLiteral("create table settings (id integer PRIMARY KEY AUTOINCREMENT, appkey varchar, "
                       "send_number varchar, sender varchar, search_updates varchar, show_assistant varchar)"),
        createVersion,
    };
    return statements;
}

// Recognises SQLite's own English messages, such as "duplicate column name: company" or "table
// drafts already exists". It reads the connection's last error, so it must be asked directly after
// the failed statement, before another one replaces the message.
bool isRerunError(const Database& db)
{
    const QString message = db.lastErrorMessage();
    return message.contains(QLatin1String("duplicate column name")) ||
           message.contains(QLatin1String("already exists"));
}

// Runs statements inside an open transaction; only the failures of a re-run step are passed over.
bool runTolerant(Database& db, const QStringList& statements)
{
    // In SQLite a failed ALTER or CREATE undoes only itself and leaves the transaction open, so
    // the loop can go on to the statements that are still needed. On a real failure it stops at
    // once and leaves the rollback to runStep.
    for (const QString& sql : statements) {
        if (!db.execute(sql) && !isRerunError(db))
            return false;
    }
    return true;
}

// Names can't be bound as SQL parameters, so they are put into the text; pass only fixed names.
// "settings" with "user_password" gives "ALTER TABLE settings ADD user_password varchar". Rows
// already in the table read NULL in the new column.
QStringList addColumns(const QString& table, const QStringList& columns)
{
    QStringList statements;
    for (const QString& column : columns)
        statements.append(QStringLiteral("ALTER TABLE %1 ADD %2 varchar").arg(table, column));
    return statements;
}

const QStringList& addedSettings200()
{
    static const QStringList statements =
        addColumns(QStringLiteral("settings"),
                   {QStringLiteral("use_gateway10"), QStringLiteral("use_gateway11"), QStringLiteral("use_growl")});
    return statements;
}

const QStringList& addedSentColumns200()
{
    static const QStringList statements = addColumns(
        QStringLiteral("sent"), {QStringLiteral("status"), QStringLiteral("status_id"), QStringLiteral("status_time")});
    return statements;
}

// What a step changes in the tables, without the rows it writes.
QStringList tableChanges(DatabaseSchema::Step step)
{
    switch (step) {
    case DatabaseSchema::Step::From100to110:
        return addColumns(QStringLiteral("settings"),
                          {QStringLiteral("user_password"), QStringLiteral("admin_password")}) +
               addColumns(QStringLiteral("addressbook"), {QStringLiteral("first_name"), QStringLiteral("company")});
    // The sent table starts without its three status columns here; From120to200 adds them, so a
    // table built for version 1.20 has to lack them too.
    case DatabaseSchema::Step::From110to120:
        return QStringList{createDrafts,
                           QStringLiteral("create table sent (id integer PRIMARY KEY AUTOINCREMENT, date varchar, "
                                          "time varchar, gateway varchar, receiver varchar, text varchar)")} +
               addColumns(QStringLiteral("settings"), {QStringLiteral("use_gateway1"), QStringLiteral("use_gateway2"),
                                                       QStringLiteral("use_gateway3"), QStringLiteral("use_gateway4"),
                                                       QStringLiteral("use_gateway20"), QStringLiteral("use_gateway21"),
                                                       QStringLiteral("drafts_admin"), QStringLiteral("disable_text")});
    case DatabaseSchema::Step::From120to200:
        return addedSettings200() + QStringList{createGroups, addGroupColumn} + addedSentColumns200();
    }
    return {};
}

bool runStepStatements(Database& db, DatabaseSchema::Step step, const QString& allContactsName)
{
    // Only the last step writes rows besides its table changes, so the earlier ones run straight
    // from tableChanges.
    if (step != DatabaseSchema::Step::From120to200)
        return runTolerant(db, tableChanges(step));
    if (!runTolerant(db, addedSettings200()))
        return false;
    // Group 1 is added only together with its table: a step run again must not add a second one.
    if (db.execute(createGroups)) {
        // The new table's first AUTOINCREMENT id is 1, the group that the UPDATE below assigns
        // contacts to.
        if (!db.execute(insertGroup, {allContactsName}))
            return false;
    } else if (!isRerunError(db)) {
        return false;
    }
    // The column has to exist before the UPDATE names it. On a second run the ALTER is passed
    // over, and the NULL test leaves contacts alone that already belong to a group.
    return runTolerant(db, QStringList{addGroupColumn,
                                       QStringLiteral("UPDATE addressbook SET group_id = '1' WHERE group_id IS NULL")} +
                               addedSentColumns200());
}

} // namespace

bool DatabaseSchema::create(Database& db, const QString& allContactsName, const QString& version)
{
    Database::Statements statements;
    for (const QString& sql : currentTables())
        statements.emplace_back(sql, QVariantList());
    // These rows follow the CREATE statements in the same batch, so their tables exist by then.
    // Settings columns not named here stay NULL. The switches are stored as the texts 'True' and
    // 'False', whereas '100' becomes a number in window's integer columns. The group name and
    // version are bound, so quotes in them do no harm.
    const std::pair<QString, QVariantList> firstRows[] = {
        {QStringLiteral("INSERT INTO window (top,left) VALUES ('100','100')"), {}},
        {insertGroup, {allContactsName}},
        {QStringLiteral("INSERT INTO settings (send_number, search_updates, show_assistant, use_gateway1, "
                        "use_gateway2, use_gateway3, use_gateway4, use_gateway20, use_gateway21, use_gateway10, "
                        "use_gateway11) VALUES ('True','True','True','True','True','True','True','True','True',"
                        "'False','False')"),
         {}},
        {QStringLiteral("INSERT INTO version (db_version) VALUES (?)"), {version}},
    };
    statements.insert(statements.end(), std::begin(firstRows), std::end(firstRows));
    return db.executeAll(statements);
}

bool DatabaseSchema::createTables(Database& db, const QString& fileVersion, const QString& currentVersion)
{
    const std::vector<Step> missing = stepsFor(fileVersion, currentVersion);
    Database::Statements statements;
    if (missing.empty()) {
        for (const QString& sql : currentTables())
            statements.emplace_back(sql, QVariantList());
        return db.executeAll(statements);
    }
    for (const QString& sql : firstVersionTables())
        statements.emplace_back(sql, QVariantList());
    // A file of 1.20 runs the step to 1.20 again, yet holds what that step made: the number decides
    // what a file holds, not the steps it still gets.
    const double number = NumberText::leadingNumber(fileVersion);
    // From120to200 has no entry because a file that reaches this point is below 2.0 and doesn't
    // hold its changes yet. Version 1.00 passes neither test and keeps the first tables; 1.10 gets
    // only the settings and addressbook columns of the first step, and neither drafts nor sent.
    const std::pair<double, Step> passed[] = {{1.1, Step::From100to110}, {1.2, Step::From110to120}};
    for (const auto& [from, step] : passed) {
        if (number >= from) {
            for (const QString& sql : tableChanges(step))
                statements.emplace_back(sql, QVariantList());
        }
    }
    return db.executeAll(statements);
}

// Run this after the upgrade steps: group_id and status_id exist only once From120to200 has run.
// IF NOT EXISTS makes a repeated call harmless.
bool DatabaseSchema::createIndexes(Database& db)
{
    Database::Statements statements;
    for (const QString& sql : currentIndexes())
        statements.emplace_back(sql, QVariantList());
    return db.executeAll(statements);
}

// Keep these seven names in line with currentTables. A file of an older version may lack some:
// 1.00 has no groups, drafts or sent.
QStringList DatabaseSchema::tableNames()
{
    return {QStringLiteral("window"), QStringLiteral("addressbook"), QStringLiteral("groups"), QStringLiteral("drafts"),
            QStringLiteral("sent"),   QStringLiteral("settings"),    QStringLiteral("version")};
}

bool DatabaseSchema::isEmpty(Database& db)
{
    // sqlite_master also lists indexes, views and triggers, so a file with a single view and no
    // table isn't empty.
    const std::optional<RecordSet> rows = db.select(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    return rows && rows->Field(0, 0) == QLatin1String("0");
}

std::optional<QString> DatabaseSchema::fileVersion(Database& db)
{
    const std::optional<RecordSet> rows = db.select(QStringLiteral("SELECT db_version FROM version"));
    if (!rows)
        return std::nullopt;
    return rows->Field(0, QStringLiteral("db_version"));
}

// Take the whole list before the first runStep, which already stores the version it is given. For
// example, 1.00 needs all three steps, 1.10 and 1.20 the last two, and 2.00 none, even if the
// current version's text differs.
std::vector<DatabaseSchema::Step> DatabaseSchema::stepsFor(const QString& fileVersion, const QString& currentVersion)
{
    if (fileVersion.compare(currentVersion, Qt::CaseInsensitive) == 0)
        return {};
    // Every test uses the number the file had before any step ran.
    const double number = NumberText::leadingNumber(fileVersion);
    std::vector<Step> steps;
    if (number < 1.1)
        steps.push_back(Step::From100to110);
    if (number < 1.21)
        steps.push_back(Step::From110to120);
    if (number < 2.0)
        steps.push_back(Step::From120to200);
    return steps;
}

bool DatabaseSchema::runStep(Database& db, Step step, const QString& allContactsName, const QString& version)
{
    if (!db.begin())
        return false;
    // The chain stops at the first failure, and commit comes last, so the new version number and
    // the table changes reach the file together. A failed commit also ends in the rollback,
    // because the transaction may still be open then.
    const bool ok = db.execute(QStringLiteral("DELETE FROM version")) &&
                    db.execute(QStringLiteral("INSERT INTO version (db_version) VALUES (?)"), {version}) &&
                    runStepStatements(db, step, allContactsName) && db.commit();
    if (!ok)
        db.rollback();
    return ok;
}
