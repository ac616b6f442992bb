#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// The rows of one query, read completely. Values are addressed by column name, because a created and
// an upgraded database hold the same columns in different orders.
class RecordSet
{
public:
    RecordSet() = default;
    RecordSet(QStringList columns, std::vector<std::vector<QVariant>> rows);

    [[nodiscard]] int RecordCount() const { return static_cast<int>(m_rows.size()); }
    [[nodiscard]] bool isEmpty() const { return m_rows.empty(); }
    [[nodiscard]] const QStringList& columns() const { return m_columns; }
    // -1 when there is no such column; names compare ignoring case, as SQL does.
    [[nodiscard]] int columnIndex(const QString& name) const;

    // The value as text; NULL, a missing row and a missing column all read as the empty text.
    [[nodiscard]] QString Field(int row, const QString& name) const;
    [[nodiscard]] QString Field(int row, int column) const;
    // The raw value: an invalid QVariant for NULL, a missing row or column.
    [[nodiscard]] QVariant value(int row, const QString& name) const;

private:
    QStringList m_columns;
    std::vector<std::vector<QVariant>> m_rows;
};
