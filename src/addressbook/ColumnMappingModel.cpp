/*
 * Keeps the rows as lists of cells and lets the user reorder them by dragging, which decides the
 * mapping, since mapping() goes by row position alone. A drag starts in mimeData(), which packs
 * the row number and the row's text; dropMimeData() then hands a row number to moveRow() and other
 * text to appendText(). Changes to the rows are wrapped in the begin and end calls Qt requires, so
 * views stay in step.
 */
#include "addressbook/ColumnMappingModel.h"

#include "addressbook/CsvPreviewModel.h"
#include "addressbook/CsvText.h"

#include <QMimeData>

namespace {

// A row dragged within the list carries its row number under this type.
const QString rowType = QStringLiteral("application/x-kvelta-mapping-row");

} // namespace

ColumnMappingModel::ColumnMappingModel(QObject* parent) : QAbstractTableModel(parent) {}

ColumnMappingModel::~ColumnMappingModel() = default;

void ColumnMappingModel::appendText(const QString& text)
{
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    m_rows.push_back(text.split(QLatin1Char('\t')));
    endInsertRows();
}

// The target counts gaps between rows as they stand before the move: 0 is above the first,
// rowCount() below the last. The gaps just above and below the row itself leave it in place, and
// beginMoveRows() would refuse them.
void ColumnMappingModel::moveRow(int from, int to)
{
    const int count = rowCount();
    if (from < 0 || from >= count || to < 0 || to > count || to == from || to == from + 1)
        return;
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to);
    QStringList moved = std::move(m_rows[static_cast<size_t>(from)]);
    m_rows.erase(m_rows.begin() + from);
    // Taking the row out shifts later ones up by one: moving row 0 to gap 3 of four rows inserts
    // at 2, between the old rows 2 and 3.
    m_rows.insert(m_rows.begin() + (to > from ? to - 1 : to), std::move(moved));
    endMoveRows();
}

void ColumnMappingModel::remove(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

std::array<int, 4> ColumnMappingModel::mapping() const
{
    std::array<int, 4> columns{};
    for (size_t k = 0; k < columns.size() && k < m_rows.size(); ++k)
        columns[k] = CsvText::columnNumber(m_rows[k].value(0));
    return columns;
}

int ColumnMappingModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ColumnMappingModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ColumnMappingModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // A row may have fewer cells than the two columns; value() then gives an empty string.
    const QString cell = m_rows[static_cast<size_t>(index.row())].value(index.column());
    return role == Qt::DisplayRole ? CsvPreviewModel::shown(cell) : cell;
}

Qt::ItemFlags ColumnMappingModel::flags(const QModelIndex& index) const
{
    // The invalid index stands for the free area outside the rows; without this flag nothing could
    // be dropped there.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled |
           Qt::ItemNeverHasChildren;
}

QStringList ColumnMappingModel::mimeTypes() const
{
    return {rowType, QStringLiteral("text/plain")};
}

QMimeData* ColumnMappingModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    // Only the first index counts, so a drag carries one row even if several are selected.
    const int row = indexes.first().row();
    auto* data = new QMimeData;
    data->setData(rowType, QByteArray::number(row));
    data->setText(m_rows[static_cast<size_t>(row)].join(QLatin1Char('\t')));
    return data;
}

bool ColumnMappingModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                         const QModelIndex& parent) const
{
    Q_UNUSED(action);
    Q_UNUSED(row);
    Q_UNUSED(column);
    Q_UNUSED(parent);
    return data != nullptr && (data->hasFormat(rowType) || data->hasText());
}

bool ColumnMappingModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                      const QModelIndex& parent)
{
    Q_UNUSED(action);
    Q_UNUSED(column);
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // Tested before the text, because a dragged row carries both and would otherwise be appended
    // as a copy.
    if (data->hasFormat(rowType)) {
        bool ok = false;
        const int from = data->data(rowType).toInt(&ok);
        if (!ok)
            return false;
        // Dropped on a row: before it; between rows: at that place; on no row: at the end.
        const int to = row >= 0 ? row : (parent.isValid() ? parent.row() : rowCount());
        moveRow(from, to);
        return true;
    }
    appendText(data->text());
    return true;
}

Qt::DropActions ColumnMappingModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

// Moves are done by the drop itself; a move action would make the list remove the dragged row afterwards.
Qt::DropActions ColumnMappingModel::supportedDragActions() const
{
    return Qt::CopyAction;
}
