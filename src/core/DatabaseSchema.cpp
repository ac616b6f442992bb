#include "core/DatabaseSchema.h"

#include "core/Database.h"
#include "core/NumberText.h"

#include <QStringList>
#include <QVariantList>

#include <utility>

namespace {

const QString createGroups =
    QStringLiteral("create table groups (id integer PRIMARY KEY AUTOINCREMENT, group_name varchar)");
const QString insertGroup = QStringLiteral("INSERT INTO groups (group_name) VALUES (?)");
const QString createDrafts =
    QStringLiteral("create table drafts (id integer PRIMARY KEY AUTOINCREMENT, draft varchar)");

bool isRerunError(const Database& db)
{
    const QString message = db.lastErrorMessage();
    return message.contains(QLatin1String("duplicate column name")) ||
           message.contains(QLatin1String("already exists"));
}

// Runs statements inside an open transaction; only the failures of a re-run step are passed over.
bool runTolerant(Database& db, const QStringList& statements)
{
    for (const QString& sql : statements) {
        if (!db.execute(sql) && !isRerunError(db))
            return false;
    }
    return true;
}

QStringList addColumns(const QString& table, const QStringList& columns)
{
    QStringList statements;
    for (const QString& column : columns)
        statements.append(QStringLiteral("ALTER TABLE %1 ADD %2 varchar").arg(table, column));
    return statements;
}

bool runStepStatements(Database& db, DatabaseSchema::Step step, const QString& allContactsName)
{
    switch (step) {
    case DatabaseSchema::Step::From100to110:
        return runTolerant(db, addColumns(QStringLiteral("settings"),
                                          {QStringLiteral("user_password"), QStringLiteral("admin_password")}) +
                                   addColumns(QStringLiteral("addressbook"),
                                              {QStringLiteral("first_name"), QStringLiteral("company")}));
    case DatabaseSchema::Step::From110to120:
        return runTolerant(
            db, QStringList{createDrafts,
                            QStringLiteral("create table sent (id integer PRIMARY KEY AUTOINCREMENT, date varchar, "
                                           "time varchar, gateway varchar, receiver varchar, text varchar)")} +
                    addColumns(QStringLiteral("settings"),
                               {QStringLiteral("use_gateway1"), QStringLiteral("use_gateway2"),
                                QStringLiteral("use_gateway3"), QStringLiteral("use_gateway4"),
                                QStringLiteral("use_gateway20"), QStringLiteral("use_gateway21"),
                                QStringLiteral("drafts_admin"), QStringLiteral("disable_text")}));
    case DatabaseSchema::Step::From120to200: {
        if (!runTolerant(db, addColumns(QStringLiteral("settings"),
                                        {QStringLiteral("use_gateway10"), QStringLiteral("use_gateway11"),
                                         QStringLiteral("use_growl")})))
            return false;
        // Group 1 is added only together with its table: a step run again must not add a second one.
        if (db.execute(createGroups)) {
            if (!db.execute(insertGroup, {allContactsName}))
                return false;
        } else if (!isRerunError(db)) {
            return false;
        }
        return runTolerant(
            db, QStringList{QStringLiteral("ALTER TABLE addressbook ADD group_id varchar"),
                            QStringLiteral("UPDATE addressbook SET group_id = '1' WHERE group_id IS NULL")} +
                    addColumns(QStringLiteral("sent"),
                               {QStringLiteral("status"), QStringLiteral("status_id"), QStringLiteral("status_time")}));
    }
    }
    return false;
}

} // namespace

bool DatabaseSchema::create(Database& db, const QString& allContactsName, const QString& version)
{
    const std::vector<std::pair<QString, QVariantList>> statements = {
        {QStringLiteral("create table window (id integer PRIMARY KEY AUTOINCREMENT, top integer, left integer)"), {}},
        {QStringLiteral("INSERT INTO window (top,left) VALUES ('100','100')"), {}},
        {QStringLiteral("create table addressbook (id integer PRIMARY KEY AUTOINCREMENT, first_name varchar, "
                        "name varchar, company varchar, phone varchar, group_id)"),
         {}},
        {createGroups, {}},
        {insertGroup, {allContactsName}},
        {createDrafts, {}},
        {QStringLiteral("create table sent (id integer PRIMARY KEY AUTOINCREMENT, date varchar, time varchar, "
                        "gateway varchar, receiver varchar, text varchar, status varchar, status_id varchar, "
                        "status_time varchar)"),
         {}},
        {QStringLiteral("create table settings (id integer PRIMARY KEY AUTOINCREMENT, appkey varchar, "
                        "send_number varchar, sender varchar, search_updates varchar, show_assistant varchar, "
                        "user_password varchar, admin_password varchar, use_gateway1 varchar, use_gateway2 varchar, "
                        "use_gateway3 varchar, use_gateway4 varchar, use_gateway10 varchar, use_gateway11 varchar, "
                        "use_gateway20 varchar, use_gateway21 varchar, drafts_admin varchar, disable_text varchar, "
                        "use_growl varchar)"),
         {}},
        {QStringLiteral("INSERT INTO settings (send_number, search_updates, show_assistant, use_gateway1, "
                        "use_gateway2, use_gateway3, use_gateway4, use_gateway20, use_gateway21, use_gateway10, "
                        "use_gateway11) VALUES ('True','True','True','True','True','True','True','True','True',"
                        "'False','False')"),
         {}},
        {QStringLiteral("create table version (id integer PRIMARY KEY AUTOINCREMENT, db_version varchar)"), {}},
        {QStringLiteral("INSERT INTO version (db_version) VALUES (?)"), {version}},
    };
    if (!db.begin())
        return false;
    for (const auto& [sql, values] : statements) {
        if (!db.execute(sql, values)) {
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        db.rollback();
        return false;
    }
    return true;
}

std::optional<QString> DatabaseSchema::fileVersion(Database& db)
{
    const std::optional<RecordSet> rows = db.select(QStringLiteral("SELECT db_version FROM version"));
    if (!rows)
        return std::nullopt;
    return rows->Field(0, QStringLiteral("db_version"));
}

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
    const bool ok = db.execute(QStringLiteral("DELETE FROM version")) &&
                    db.execute(QStringLiteral("INSERT INTO version (db_version) VALUES (?)"), {version}) &&
                    runStepStatements(db, step, allContactsName) && db.commit();
    if (!ok)
        db.rollback();
    return ok;
}
