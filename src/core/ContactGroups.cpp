#include "core/ContactGroups.h"

#include "core/Database.h"

#include <QHash>

QString ContactGroup::text() const
{
    if (!count)
        return group_name;
    return group_name + QStringLiteral(" (") + QString::number(*count) + QLatin1Char(')');
}

ContactGroups::ContactGroups(Database& db) : m_db(db) {}

std::vector<ContactGroup> ContactGroups::read() const
{
    std::vector<ContactGroup> groups;
    // One pass over the group index counts every group and, added up, all contacts; counting all contacts on
    // their own would read the index once more. Only text values count for a group: the lists select a group's
    // contacts by comparing group_id with the id as text, which never matches a number stored there. The rows
    // of one value share its type, as no text equals a number.
    const std::optional<RecordSet> counts = m_db.select(
        QStringLiteral("SELECT group_id, typeof(group_id) = 'text', count(*) FROM addressbook GROUP BY group_id"));
    qint64 allCount = 0;
    QHash<QString, qint64> countOf;
    for (int row = 0; counts && row < counts->RecordCount(); ++row) {
        const qint64 count = counts->Field(row, 2).toLongLong();
        allCount += count;
        if (counts->Field(row, 1) == QLatin1String("1"))
            countOf.insert(counts->Field(row, 0), count);
    }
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
    return m_db.lastInsertRowId();
}

bool ContactGroups::remove(qint64 id)
{
    return m_db.execute(QStringLiteral("DELETE FROM groups WHERE id = ?"), {id});
}
