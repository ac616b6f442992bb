#pragma once

#include <QString>

#include <utility>
#include <vector>

class Database;

// Rewrites the settings table: every row deleted, one inserted with the named columns (the others
// stay NULL). Both happen in one transaction, so a failure keeps the old row.
class SettingsRow
{
public:
    using Values = std::vector<std::pair<QString, QString>>;

    // Column names must be columns of the settings table; values are bound.
    [[nodiscard]] static bool replace(Database& db, const Values& values);
};
