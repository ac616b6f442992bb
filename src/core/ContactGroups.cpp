/*
 * Lists the contact groups with their sizes and writes changes to them. read() takes the counts
 * from its caller or from count(), then matches them to the rows of groups by the id written as
 * text. The object keeps only a reference to the Database, which must outlive it.
 */
#include "core/ContactGroups.h"

#include "core/Database.h"

#include <QHash>

QString ContactGroup::text() const
{
    // Tests whether a count exists, not its value: a count of 0 gives "Name (0)", no count gives
    // "Name".
    if (!count)
        return group_name;
    return group_name + QStringLiteral(" (") + QString::number(*count) + QLatin1Char(')');
}

ContactGroups::ContactGroups(Database& db) : m_db(db) {}

GroupCounts ContactGroups::count() const
{
    // One pass over the group index counts every group and, added up, all contacts; counting all contacts on
    // their own would read the index once more. The rows of one value share its type, as no text equals a number.
    GroupCounts counts;
    const std::optional<RecordSet> rows = m_db.select(
        QStringLiteral("SELECT group_id, typeof(group_id) = 'text', count(*) FROM addressbook GROUP BY group_id"));
    // If five rows hold the text "2" and one holds NULL, all becomes 6 and byGroupId has 5 under
    // "2". A failed query leaves all at 0 and the map empty.
    for (int row = 0; rows && row < rows->RecordCount(); ++row) {
        const qint64 count = rows->Field(row, 2).toLongLong();
        counts.all += count;
        if (rows->Field(row, 1) == QLatin1String("1"))
            counts.byGroupId.insert(rows->Field(row, 0), count);
    }
    return counts;
}

std::vector<ContactGroup> ContactGroups::read(const std::optional<GroupCounts>& given) const
{
    std::vector<ContactGroup> groups;
    const GroupCounts counts = given ? *given : count();
    const qint64 allCount = counts.all;
    const QHash<QString, qint64>& countOf = counts.byGroupId;
    const std::optional<RecordSet> first = m_db.select(QStringLiteral("SELECT * FROM groups WHERE id ='1'"));
    for (int row = 0; first && row < first->RecordCount(); ++row)
        groups.push_back({first->value(row, QStringLiteral("id")).toLongLong(),
                          first->Field(row, QStringLiteral("group_name")), allCount});

    const std::optional<RecordSet> others =
        m_db.select(QStringLiteral("SELECT * FROM groups WHERE id > '1' ORDER BY group_name ASC"));
    if (!others)
        return groups;
    for (int row = 0; row < others->RecordCount(); ++row) {
        const qint64 id = others->value(row, QStringLiteral("id")).toLongLong();
        // A group without contacts has no entry in the map, so the default 0 stands in and its
        // text ends in "(0)".
        groups.push_back({id, others->Field(row, QStringLiteral("group_name")), countOf.value(QString::number(id), 0)});
    }
    return groups;
}

bool ContactGroups::rename(qint64 id, const QString& name)
{
    return m_db.execute(QStringLiteral("UPDATE groups SET group_name = ? WHERE id = ?"), {name, id});
}

std::optional<qint64> ContactGroups::add(const QString& name)
{
    if (!m_db.execute(QStringLiteral("INSERT INTO groups (group_name) VALUES (?)"), {name}))
        return std::nullopt;
    // Read right after the insert, since a later insert on the same connection would replace the
    // value.
    return m_db.lastInsertRowId();
}

bool ContactGroups::remove(qint64 id)
{
    return m_db.execute(QStringLiteral("DELETE FROM groups WHERE id = ?"), {id});
}
