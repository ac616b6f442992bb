#pragma once

#include "core/Database.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <string>

// Rows for the address book's tables, written straight into a real database.
namespace AddressbookRows {

// The two shapes of the table addressbook: a new database declares group_id without a type, the upgrade to
// 2.00 added it as varchar (and the columns stand in another order).
enum class Schema
{
    Created,
    Upgraded
};

inline const char* name(Schema schema)
{
    return schema == Schema::Created ? "created" : "upgraded";
}

inline std::string schemaName(const ::testing::TestParamInfo<Schema>& param)
{
    return name(param.param);
}

// Gives the database an empty addressbook table of that shape.
inline void useSchema(Database& db, Schema schema)
{
    if (schema == Schema::Created)
        return;
    for (const char* sql :
         {"DROP TABLE addressbook",
          "create table addressbook (id integer PRIMARY KEY AUTOINCREMENT, name varchar, phone varchar)",
          "ALTER TABLE addressbook ADD first_name varchar", "ALTER TABLE addressbook ADD company varchar",
          "ALTER TABLE addressbook ADD group_id varchar"})
        ASSERT_TRUE(db.execute(QString::fromLatin1(sql))) << sql << ": " << db.lastErrorMessage().toStdString();
}

// A contact; a null QVariant leaves its column NULL. The group is bound as given (text unless told).
inline qint64 contact(Database& db, const QVariant& name, const QVariant& firstName, const QVariant& company,
                      const QVariant& phone, const QVariant& groupId = QStringLiteral("1"))
{
    EXPECT_TRUE(db.execute(
        QStringLiteral("INSERT INTO addressbook (name, first_name, company, phone, group_id) VALUES (?,?,?,?,?)"),
        {name, firstName, company, phone, groupId}))
        << db.lastErrorMessage().toStdString();
    return db.lastInsertRowId();
}

inline qint64 group(Database& db, const QString& name)
{
    EXPECT_TRUE(db.execute(QStringLiteral("INSERT INTO groups (group_name) VALUES (?)"), {name}))
        << db.lastErrorMessage().toStdString();
    return db.lastInsertRowId();
}

// Makes every insert into the table fail, as a full disk or a damaged file would.
inline void refuseInserts(Database& db, const char* table)
{
    ASSERT_TRUE(db.execute(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON %1 BEGIN "
                                          "SELECT RAISE(ABORT, 'refused'); END")
                               .arg(QLatin1String(table))));
}

// One column of every row of a statement, as text.
inline QStringList column(Database& db, const QString& sql, const QVariantList& values = {})
{
    QStringList out;
    const std::optional<RecordSet> rows = db.select(sql, values);
    EXPECT_TRUE(rows.has_value()) << db.lastErrorMessage().toStdString();
    for (int row = 0; rows && row < rows->RecordCount(); ++row)
        out.append(rows->Field(row, 0));
    return out;
}

} // namespace AddressbookRows
