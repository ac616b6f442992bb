/*
 * Checks the tables a new database file gets and how files of older versions are upgraded. New
 * files come from TempDatabase and are compared with literal lists of tables, columns and first
 * rows. Old files are built statement by statement by OldDatabase::make(); upgrade() then reads
 * the version from the file, asks stepsFor() which steps apply and runs them in that order until
 * one fails. Results are read back through SQLite's own catalogue with tablesOf() and columnsOf(),
 * so the tests don't rely on what the schema code reports about itself. A file must be closed and
 * removed before the next one is made at its path.
 */
#include "core/DatabaseSchema.h"
#include "core/Database.h"

#include "testkit/TempDatabase.h"

#include "BuildSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList columnsOf(Database& db, const QString& table)
{
    QStringList names;
    const auto rows = db.select(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    if (!rows)
        return names;
    for (int i = 0; i < rows->RecordCount(); ++i)
        names.append(rows->Field(i, QStringLiteral("name")));
    return names;
}

// A column declared without a type yields empty text, so a column that isn't there needs an answer
// of its own: "<missing>" keeps the two cases apart. A failed query also ends there, since the
// loop condition tests rows first.
QString declaredType(Database& db, const QString& table, const QString& column)
{
    const auto rows = db.select(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    for (int i = 0; rows && i < rows->RecordCount(); ++i) {
        if (rows->Field(i, QStringLiteral("name")) == column)
            return rows->Field(i, QStringLiteral("type"));
    }
    return QStringLiteral("<missing>");
}

// SQLite adds sqlite_sequence by itself once a table uses AUTOINCREMENT, so it is left out. The
// sorting makes the result comparable with a literal list, which has to be alphabetical. Views are
// not listed, because only entries of type 'table' are asked for.
QStringList tablesOf(Database& db)
{
    QStringList names;
    const auto rows = db.select(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type='table' AND name <> 'sqlite_sequence' ORDER BY name"));
    for (int i = 0; rows && i < rows->RecordCount(); ++i)
        names.append(rows->Field(i, 0));
    return names;
}

// Names must be parted by exactly one space: two in a row would give an empty name and make the
// comparison fail.
QStringList split(const char* names)
{
    return QString::fromLatin1(names).split(QLatin1Char(' '));
}

TEST(NewDatabase, HasTheSevenTablesWithTheirColumns)
{
    TempDatabase temp;
    Database& db = temp.db();
    EXPECT_EQ(tablesOf(db), split("addressbook drafts groups sent settings version window"));

    struct Case
    {
        const char* table;
        const char* columns;
    };
    const Case cases[] = {
        {"window", "id top left"},
        {"addressbook", "id first_name name company phone group_id"},
        {"groups", "id group_name"},
        {"drafts", "id draft"},
        {"sent", "id date time gateway receiver text status status_id status_time"},
        {"settings", "id appkey send_number sender search_updates show_assistant user_password admin_password "
                     "use_gateway1 use_gateway2 use_gateway3 use_gateway4 use_gateway10 use_gateway11 use_gateway20 "
                     "use_gateway21 drafts_admin disable_text use_growl"},
        {"version", "id db_version"},
    };
    // The whole list is compared at once, so a missing, additional or moved column fails here, not
    // only a renamed one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(columnsOf(db, QString::fromLatin1(c.table)), split(c.columns));
    }
    EXPECT_EQ(declaredType(db, QStringLiteral("window"), QStringLiteral("top")), QStringLiteral("integer"));
    // group_id is declared without a type, which differs from not being there: declaredType()
    // would give "<missing>" then.
    EXPECT_EQ(declaredType(db, QStringLiteral("addressbook"), QStringLiteral("group_id")), QString());
    EXPECT_EQ(declaredType(db, QStringLiteral("sent"), QStringLiteral("text")), QStringLiteral("varchar"));
}

TEST(NewDatabase, HoldsTheFirstRows)
{
    TempDatabase temp;
    Database& db = temp.db();

    const auto window = db.select(QStringLiteral("SELECT * FROM window"));
    ASSERT_EQ(window->RecordCount(), 1);
    // value() keeps the type SQLite stored, so this also checks that the position is a 64-bit
    // integer and not the text "100"; Field() would give text for both.
    EXPECT_EQ(window->value(0, QStringLiteral("top")), QVariant(qint64(100)));
    EXPECT_EQ(window->value(0, QStringLiteral("left")), QVariant(qint64(100)));

    const auto groups = db.select(QStringLiteral("SELECT * FROM groups"));
    ASSERT_EQ(groups->RecordCount(), 1);
    // The upgrade tests below expect old contacts to carry group_id 1, the same id the first group
    // has in a new file.
    EXPECT_EQ(groups->Field(0, QStringLiteral("id")), QStringLiteral("1"));
    EXPECT_EQ(groups->Field(0, QStringLiteral("group_name")), QStringLiteral("All Contacts"));

    const auto version = db.select(QStringLiteral("SELECT * FROM version"));
    ASSERT_EQ(version->RecordCount(), 1);
    EXPECT_EQ(version->Field(0, QStringLiteral("db_version")), QStringLiteral("2.00"));

    for (const char* table : {"addressbook", "drafts", "sent"})
        EXPECT_EQ(db.select(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)))->RecordCount(), 0) << table;

    const auto settings = db.select(QStringLiteral("SELECT * FROM settings"));
    ASSERT_EQ(settings->RecordCount(), 1);
    struct Case
    {
        const char* column;
        QVariant value;
    };
    const QVariant isTrue(QStringLiteral("True"));
    const QVariant isFalse(QStringLiteral("False"));
    // An empty QVariant stands for a column left NULL. The switches are the texts "True" and
    // "False", not numbers or booleans, so a change of their case would fail as well.
    const Case cases[] = {
        {"appkey", {}},
        {"send_number", isTrue},
        {"sender", {}},
        {"search_updates", isTrue},
        {"show_assistant", isTrue},
        {"user_password", {}},
        {"admin_password", {}},
        {"use_gateway1", isTrue},
        {"use_gateway2", isTrue},
        {"use_gateway3", isTrue},
        {"use_gateway4", isTrue},
        {"use_gateway10", isFalse},
        {"use_gateway11", isFalse},
        {"use_gateway20", isTrue},
        {"use_gateway21", isTrue},
        {"drafts_admin", {}},
        {"disable_text", {}},
        {"use_growl", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(settings->value(0, QString::fromLatin1(c.column)), c.value);
    }
}

// The version is compared as a number, and each step is chosen from that one number, not from what
// an earlier step would have written.
TEST(UpgradeSteps, FollowTheNumberTheFileHadBeforeAnyStep)
{
    using Step = DatabaseSchema::Step;
    struct Case
    {
        const char* version;
        std::vector<Step> steps;
    };
    const std::vector<Step> all = {Step::From100to110, Step::From110to120, Step::From120to200};
    // The lower ends of the steps differ: 1.10 no longer needs From100to110, but 1.20 still gets
    // From110to120, and only 1.21 goes straight to From120to200. Text that is no number, such as
    // "" or "abc", counts as older than everything and gets all three, while " 1.1" is read in
    // spite of its space. Versions above the current one get none.
    const Case cases[] = {
        {"2.00", {}},
        {"2.0", {}}, // differs as text, but the number 2.0 is not below 2.0
        {"1.00", all},
        {"1.10", {Step::From110to120, Step::From120to200}},
        {"1.20", {Step::From110to120, Step::From120to200}},
        {"1.21", {Step::From120to200}},
        {"1.99", {Step::From120to200}},
        {"2.10", {}},
        {"3", {}},
        {"", all},
        {"abc", all},
        {" 1.1", {Step::From110to120, Step::From120to200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(DatabaseSchema::stepsFor(QString::fromLatin1(c.version), QStringLiteral("2.00")), c.steps);
    }
}

// Builds a file as an older version of the program left it.
class OldDatabase : public ::testing::Test
{
protected:
    // Lays down the tables of 1.00 and then adds what 1.10 and 1.20 brought, by comparing the
    // version as a number: "1.21" and "2.10" both get everything up to 1.20. The fixture owns the
    // connection, so the reference ends with m_db.reset() or the next call. The file old.pref must
    // not exist yet, because create() refuses one that does. Failures are reported with EXPECT,
    // since ASSERT can't be used in a function that returns a value.
    Database& make(const char* version)
    {
        m_db = std::make_unique<Database>(QDir(m_dir.path()).filePath(QStringLiteral("old.pref")),
                                          Passphrase(BuildSettings::DatabaseKey));
        EXPECT_TRUE(m_db->create());
        const QString v = QString::fromLatin1(version);
        const double number = v.toDouble();
        QStringList sql = {
            QStringLiteral("create table window (id integer PRIMARY KEY AUTOINCREMENT, top integer, left integer)"),
            QStringLiteral("INSERT INTO window (top,left) VALUES (120, 80)"),
            QStringLiteral(
                "create table addressbook (id integer PRIMARY KEY AUTOINCREMENT, name varchar, phone varchar)"),
            QStringLiteral("INSERT INTO addressbook (name, phone) VALUES ('Muster', '0049111')"),
            QStringLiteral("INSERT INTO addressbook (name, phone) VALUES ('Beispiel', '0049222')"),
            QStringLiteral("create table settings (id integer PRIMARY KEY AUTOINCREMENT, appkey varchar, "
                           "send_number varchar, sender varchar, search_updates varchar, show_assistant varchar)"),
            QStringLiteral("INSERT INTO settings (appkey, send_number, sender, search_updates, show_assistant) "
                           "VALUES ('KEY1', 'True', 'Absender', 'False', 'False')"),
            QStringLiteral("create table version (id integer PRIMARY KEY AUTOINCREMENT, db_version varchar)"),
        };
        if (number >= 1.1) {
            // ALTER TABLE puts new columns at the end: addressbook becomes id, name, phone,
            // first_name, company, an order a new file doesn't have.
            sql << QStringLiteral("ALTER TABLE settings ADD user_password varchar")
                << QStringLiteral("ALTER TABLE settings ADD admin_password varchar")
                << QStringLiteral("ALTER TABLE addressbook ADD first_name varchar")
                << QStringLiteral("ALTER TABLE addressbook ADD company varchar")
                << QStringLiteral("UPDATE settings SET user_password = 'geheim'");
        }
        if (number >= 1.2) {
            sql << QStringLiteral("create table drafts (id integer PRIMARY KEY AUTOINCREMENT, draft varchar)")
                << QStringLiteral("INSERT INTO drafts (draft) VALUES ('Bin gleich da')")
                << QStringLiteral("create table sent (id integer PRIMARY KEY AUTOINCREMENT, date varchar, "
                                  "time varchar, gateway varchar, receiver varchar, text varchar)")
                << QStringLiteral("INSERT INTO sent (date, time, gateway, receiver, text) "
                                  "VALUES ('1.2.2010', '10:00', '1', '0049111', 'Hallo')");
            // use_gateway10, use_gateway11 and use_growl are left out here; they, like group_id
            // and the table groups, come only with the step to 2.00.
            for (const char* c : {"use_gateway1", "use_gateway2", "use_gateway3", "use_gateway4", "use_gateway20",
                                  "use_gateway21", "drafts_admin", "disable_text"})
                sql << QStringLiteral("ALTER TABLE settings ADD %1 varchar").arg(QLatin1String(c));
            // The lower-case 'true' differs from the "True" of a new file, so the test can tell a
            // kept value from one written anew.
            sql << QStringLiteral("UPDATE settings SET use_gateway1 = 'true'");
        }
        for (const QString& s : sql)
            EXPECT_TRUE(m_db->execute(s)) << s.toStdString() << ": " << m_db->lastErrorMessage().toStdString();
        // Both branches leave exactly one row in version. The second stores a real NULL, which is
        // not the same as a missing row or an empty text.
        if (version != nullptr)
            EXPECT_TRUE(m_db->execute(QStringLiteral("INSERT INTO version (db_version) VALUES (?)"), {v}));
        else
            EXPECT_TRUE(m_db->execute(QStringLiteral("INSERT INTO version (db_version) VALUES (NULL)")));
        return *m_db;
    }

    // The version is read once, before the first step, and the list made from it is run to its
    // end. Reading it again between steps could change the list halfway. A version that can't be
    // read stops the upgrade before anything is written; a failing step stops it before the next
    // one.
    bool upgrade(Database& db)
    {
        const auto version = DatabaseSchema::fileVersion(db);
        if (!version)
            return false;
        for (const auto step : DatabaseSchema::stepsFor(*version, QStringLiteral("2.00"))) {
            if (!DatabaseSchema::runStep(db, step, QStringLiteral("All Contacts"), QStringLiteral("2.00")))
                return false;
        }
        return true;
    }

    // Declared before m_db so that it is destroyed after it: the connection is closed before the
    // folder and the file in it are removed.
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
};

// Takes each older version through all its steps. 1.20 is the case where From110to120 meets tables
// and columns that are already there and filled, and must neither fail nor lose a row.
TEST_F(OldDatabase, EveryVersionReachesTheCurrentSchemaWithItsRowsKept)
{
    for (const char* version : {"1.00", "1.10", "1.20", "1.21"}) {
        SCOPED_TRACE(version);
        Database& db = make(version);
        ASSERT_TRUE(upgrade(db)) << db.lastErrorMessage().toStdString();

        EXPECT_EQ(tablesOf(db), split("addressbook drafts groups sent settings version window"));
        // Order is not compared here: added columns stand at the end, so an upgraded file has the
        // names of a new one in another order.
        const QStringList settings = columnsOf(db, QStringLiteral("settings"));
        for (const QString& c : split("appkey send_number sender search_updates show_assistant user_password "
                                      "admin_password use_gateway1 use_gateway2 use_gateway3 use_gateway4 "
                                      "use_gateway10 use_gateway11 use_gateway20 use_gateway21 drafts_admin "
                                      "disable_text use_growl"))
            EXPECT_TRUE(settings.contains(c)) << c.toStdString();
        // Six columns came with 1.20 and the step to 2.00 adds status, status_id and status_time.
        // In addressbook the sixth column is group_id.
        EXPECT_EQ(columnsOf(db, QStringLiteral("sent")).size(), 9);
        EXPECT_EQ(columnsOf(db, QStringLiteral("addressbook")).size(), 6);

        const auto version2 = db.select(QStringLiteral("SELECT db_version FROM version"));
        // One row means the step replaced the old number and did not add a second one beside it.
        ASSERT_EQ(version2->RecordCount(), 1);
        EXPECT_EQ(version2->Field(0, 0), QStringLiteral("2.00"));

        const auto contacts = db.select(QStringLiteral("SELECT * FROM addressbook ORDER BY id"));
        ASSERT_EQ(contacts->RecordCount(), 2);
        EXPECT_EQ(contacts->Field(0, QStringLiteral("name")), QStringLiteral("Muster"));
        EXPECT_EQ(contacts->Field(1, QStringLiteral("phone")), QStringLiteral("0049222"));
        // Contacts from before there were groups are put into the first group; left at NULL they
        // would belong to none.
        EXPECT_EQ(contacts->Field(0, QStringLiteral("group_id")), QStringLiteral("1"));
        EXPECT_EQ(contacts->Field(1, QStringLiteral("group_id")), QStringLiteral("1"));

        const auto groups = db.select(QStringLiteral("SELECT * FROM groups"));
        ASSERT_EQ(groups->RecordCount(), 1);
        EXPECT_EQ(groups->Field(0, QStringLiteral("group_name")), QStringLiteral("All Contacts"));

        const auto row = db.select(QStringLiteral("SELECT * FROM settings"));
        ASSERT_EQ(row->RecordCount(), 1);
        EXPECT_EQ(row->Field(0, QStringLiteral("appkey")), QStringLiteral("KEY1"));
        // Columns added by an upgrade stay NULL, unlike in a new file, where use_gateway10 starts
        // as "False".
        EXPECT_TRUE(row->value(0, QStringLiteral("use_gateway10")).isNull());
        EXPECT_TRUE(row->value(0, QStringLiteral("use_growl")).isNull());
        const double number = QString::fromLatin1(version).toDouble();
        if (number >= 1.1) {
            EXPECT_EQ(row->Field(0, QStringLiteral("user_password")), QStringLiteral("geheim"));
        }
        if (number >= 1.2) {
            EXPECT_EQ(row->Field(0, QStringLiteral("use_gateway1")), QStringLiteral("true"));
            EXPECT_EQ(db.select(QStringLiteral("SELECT * FROM drafts"))->RecordCount(), 1);
            const auto sent = db.select(QStringLiteral("SELECT * FROM sent"));
            ASSERT_EQ(sent->RecordCount(), 1);
            EXPECT_EQ(sent->Field(0, QStringLiteral("text")), QStringLiteral("Hallo"));
            EXPECT_TRUE(sent->value(0, QStringLiteral("status")).isNull());
        } else {
            EXPECT_TRUE(row->value(0, QStringLiteral("use_gateway1")).isNull());
        }
        // make() can't create old.pref for the next version while the file exists, and the
        // connection has to be closed before the file goes.
        m_db.reset();
        QFile::remove(QDir(m_dir.path()).filePath(QStringLiteral("old.pref")));
    }
}

// createTables() must lay out, for a given version, the same tables a file of that version has,
// without any rows. The comparison is with make(), so the two have to be changed together.
TEST_F(OldDatabase, TheTablesOfAVersionAreThoseItsFilesHold)
{
    // Gives one line for each table, such as "drafts: id draft", so that a difference in name,
    // column or column order shows up in a single comparison.
    const auto layout = [](Database& db) {
        QStringList tables;
        for (const QString& table : tablesOf(db))
            tables.append(table + QStringLiteral(": ") + columnsOf(db, table).join(QLatin1Char(' ')));
        return tables;
    };
    for (const char* version : {"1.00", "1.10", "1.20", "1.21", "1.99"}) {
        SCOPED_TRACE(version);
        Database made(QDir(m_dir.path()).filePath(QStringLiteral("made.pref")), Passphrase(BuildSettings::DatabaseKey));
        ASSERT_TRUE(made.create());
        ASSERT_TRUE(DatabaseSchema::createTables(made, QString::fromLatin1(version), QStringLiteral("2.00")));
        // Order counts here, unlike in the upgrade test: for 1.10 addressbook has to end with
        // first_name and company, as ALTER TABLE left it.
        EXPECT_EQ(layout(made), layout(make(version)));
        // Only tables are wanted: first rows such as the version or the group must not be there.
        for (const QString& table : tablesOf(made))
            EXPECT_EQ(made.select(QStringLiteral("SELECT count(*) FROM %1").arg(table))->Field(0, 0),
                      QStringLiteral("0"));
        made.close();
        m_db.reset();
        QFile::remove(QDir(m_dir.path()).filePath(QStringLiteral("old.pref")));
        QFile::remove(QDir(m_dir.path()).filePath(QStringLiteral("made.pref")));
    }
    TempDatabase current;
    // The current version and any newer one get the tables of a new file, as TempDatabase has
    // them.
    for (const char* version : {"2.00", "2.10"}) {
        SCOPED_TRACE(version);
        Database made(QDir(m_dir.path()).filePath(QStringLiteral("made.pref")), Passphrase(BuildSettings::DatabaseKey));
        ASSERT_TRUE(made.create());
        ASSERT_TRUE(DatabaseSchema::createTables(made, QString::fromLatin1(version), QStringLiteral("2.00")));
        EXPECT_EQ(layout(made), layout(current.db()));
        made.close();
        QFile::remove(QDir(m_dir.path()).filePath(QStringLiteral("made.pref")));
    }
}

// A NULL version counts as the oldest. The file has the tables of 1.00, so it reaches all 19
// settings columns, id included, only if no step is left out.
TEST_F(OldDatabase, ANullVersionPassesEveryStep)
{
    Database& db = make(nullptr);
    ASSERT_TRUE(upgrade(db));
    EXPECT_EQ(columnsOf(db, QStringLiteral("settings")).size(), 19);
    EXPECT_EQ(db.select(QStringLiteral("SELECT * FROM groups"))->RecordCount(), 1);
}

// After the upgrade the columns and the group already exist. The step must still succeed on such a
// file, and insert the group only where there is none.
TEST_F(OldDatabase, AStepRunAgainAddsNoSecondGroup)
{
    Database& db = make("1.21");
    ASSERT_TRUE(upgrade(db));
    ASSERT_TRUE(DatabaseSchema::runStep(db, DatabaseSchema::Step::From120to200, QStringLiteral("All Contacts"),
                                        QStringLiteral("2.00")));
    EXPECT_EQ(db.select(QStringLiteral("SELECT * FROM groups"))->RecordCount(), 1);
}

TEST_F(OldDatabase, AFailingStepLeavesTheFileAsItWas)
{
    Database& db = make("1.21");
    // A view where the step expects a table gives an error a re-run step never meets.
    ASSERT_TRUE(db.execute(QStringLiteral("DROP TABLE sent")));
    ASSERT_TRUE(db.execute(QStringLiteral("CREATE VIEW sent AS SELECT 1 AS id")));

    EXPECT_FALSE(upgrade(db));
    // A failed step has to end its own transaction; left open, it would keep its half-done changes
    // visible to this connection.
    EXPECT_FALSE(db.inTransaction());
    // These checks cover different parts of the step: the version row, a settings column, the new
    // table and group_id, which would be the sixth column of addressbook. None of them may remain.
    EXPECT_EQ(db.select(QStringLiteral("SELECT db_version FROM version"))->Field(0, 0), QStringLiteral("1.21"));
    EXPECT_FALSE(columnsOf(db, QStringLiteral("settings")).contains(QStringLiteral("use_growl")));
    EXPECT_FALSE(tablesOf(db).contains(QStringLiteral("groups")));
    EXPECT_EQ(columnsOf(db, QStringLiteral("addressbook")).size(), 5);
}

// make() gives a 2.10 file the tables of 1.20, without groups. Since stepsFor() returns no steps
// for it, upgrade() succeeds without writing, and the missing table shows that nothing ran.
TEST_F(OldDatabase, ANewerFileIsNotTouched)
{
    Database& db = make("2.10");
    ASSERT_TRUE(upgrade(db));
    EXPECT_EQ(db.select(QStringLiteral("SELECT db_version FROM version"))->Field(0, 0), QStringLiteral("2.10"));
    EXPECT_FALSE(tablesOf(db).contains(QStringLiteral("groups")));
}

} // namespace
