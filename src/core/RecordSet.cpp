/*
 * Gives bounds-checked access to query rows held in memory; a lookup that misses yields an empty
 * value instead of an error.
 */
#include "core/RecordSet.h"

RecordSet::RecordSet(QStringList columns, std::vector<std::vector<QVariant>> rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows))
{
}

int RecordSet::columnIndex(const QString& name) const
{
    // The first match wins when several columns share a name.
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString RecordSet::Field(int row, const QString& name) const
{
    return Field(row, columnIndex(name));
}

QString RecordSet::Field(int row, int column) const
{
    // A name that columnIndex does not find arrives here as column -1. The column is checked
    // against m_columns only, so each row must hold a value for every column.
    if (row < 0 || row >= RecordCount() || column < 0 || column >= m_columns.size())
        return {};
    const QVariant& v = m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
    return v.isNull() ? QString() : v.toString();
}

QVariant RecordSet::value(int row, const QString& name) const
{
    const int column = columnIndex(name);
    if (row < 0 || row >= RecordCount() || column < 0)
        return {};
    return m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}
