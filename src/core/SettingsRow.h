#pragma once

#include "core/RecordSet.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class Database;

// The table settings. A rewrite deletes every row and inserts one with the named columns (the others stay
// NULL); both happen in one transaction, so a failure keeps the old row.
class SettingsRow
{
public:
    using Values = std::vector<std::pair<QString, QString>>;

    explicit SettingsRow(Database& db);

    // Every row with every column; nothing when the table cannot be read.
    [[nodiscard]] std::optional<RecordSet> read() const;

    // Column names must be columns of the settings table; values are bound.
    [[nodiscard]] bool replace(const Values& values);
    // Sets the named columns of every row, in one transaction; a failure keeps the row as it was.
    [[nodiscard]] bool update(const Values& values);

    // Every column of the table but its id, in the table's order.
    [[nodiscard]] static const QStringList& columns();

private:
    Database& m_db;
};
