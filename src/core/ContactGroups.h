#pragma once

#include <QHash>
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

// How many contacts there are, and how many hold each text in group_id: what the group list counts. Only text
// values count for a group: the lists select a group's contacts by comparing group_id with the id as text, which
// never matches a number stored there.
struct GroupCounts
{
    qint64 all = 0;
    QHash<QString, qint64> byGroupId;
};

// The contact groups with their counts, and their changes. Every write is committed as it happens.
class ContactGroups
{
public:
    explicit ContactGroups(Database& db);

    // Group 1 first, counting every contact whatever its group_id; then every other group by name in the
    // database's byte order, each counting the contacts whose group_id is its id as text. A failing
    // statement leaves its rows out.
    // With counts given (taken while every contact was read anyway), the contacts are not counted again.
    [[nodiscard]] std::vector<ContactGroup> read(const std::optional<GroupCounts>& counts = std::nullopt) const;
    // The counts, from one pass over the group index.
    [[nodiscard]] GroupCounts count() const;

    [[nodiscard]] bool rename(qint64 id, const QString& name);
    // A new group of that name; its id, or nothing when the insert failed.
    [[nodiscard]] std::optional<qint64> add(const QString& name);
    // Deletes the group; its contacts keep their group_id and stay listed under group 1 alone.
    [[nodiscard]] bool remove(qint64 id);

private:
    Database& m_db;
};
