#pragma once

#include <QString>

#include <optional>
#include <vector>

class Database;

// One row of the table groups as a group list shows it: group 1 stands for all contacts. count is the
// number of contacts the row stands for; a group just added has none yet.
struct ContactGroup
{
    qint64 id = 0;
    QString group_name;
    std::optional<qint64> count;

    // The row's text: the name, " (", the count and ")"; the bare name while there is no count.
    [[nodiscard]] QString text() const;
};

// The contact groups with their counts, and their changes. Every write is committed as it happens.
class ContactGroups
{
public:
    explicit ContactGroups(Database& db);

    // Group 1 first, counting every contact whatever its group_id; then every other group by name in the
    // database's byte order, each counting the contacts whose group_id is its id as text. A failing
    // statement leaves its rows out.
    [[nodiscard]] std::vector<ContactGroup> read() const;

    [[nodiscard]] bool rename(qint64 id, const QString& name);
    // A new group of that name; its id, or nothing when the insert failed.
    [[nodiscard]] std::optional<qint64> add(const QString& name);
    // Deletes the group; its contacts keep their group_id and stay listed under group 1 alone.
    [[nodiscard]] bool remove(qint64 id);

private:
    Database& m_db;
};
