#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class Database;

// The tables of the program's database, their first rows, and the steps that bring a file written by
// an older version up to date. Each operation runs in one transaction: it happens whole or not at all.
class DatabaseSchema
{
public:
    enum class Step
    {
        From100to110,
        From110to120,
        From120to200
    };

    // Creates every table with its first rows in a new, empty database.
    [[nodiscard]] static bool create(Database& db, const QString& allContactsName, const QString& version);

    // Creates, in an empty database, the tables that a file of the given version holds, without any
    // row, from the program's own statements: the tables a copy of such a file is built in. A file of
    // the current version or a newer one gets the tables of a new file.
    [[nodiscard]] static bool createTables(Database& db, const QString& fileVersion, const QString& currentVersion);

    // Makes the indexes of the current version's tables that the file lacks, in one transaction; run at every
    // start on a file of the current version. A failure only costs speed.
    [[nodiscard]] static bool createIndexes(Database& db);

    // The names of the program's tables.
    [[nodiscard]] static QStringList tableNames();

    // Whether the database holds nothing at all (an empty file is such a database). A database that
    // cannot be read counts as not empty.
    [[nodiscard]] static bool isEmpty(Database& db);

    // db_version of the first version row (NULL or no row gives the empty text); nothing on a
    // database error.
    [[nodiscard]] static std::optional<QString> fileVersion(Database& db);

    // The steps a file of the given version needs, in order. A file of the current version, or of a
    // newer one, needs none.
    [[nodiscard]] static std::vector<Step> stepsFor(const QString& fileVersion, const QString& currentVersion);

    // Runs one step and records the current version in the file. Statements that meet a table or
    // column already there are passed over, so that a step can run again; any other failure rolls the
    // whole step back.
    [[nodiscard]] static bool runStep(Database& db, Step step, const QString& allContactsName, const QString& version);
};
