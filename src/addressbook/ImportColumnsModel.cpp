/*
 * Lists numbered columns with their texts and lets a row be dragged out as plain text. Rows are
 * added at the end or cleared all together. The display cuts long texts as the preview does, while
 * the edit role and the drag carry them whole. For a drag, Qt asks flags() whether the row may
 * leave and mimeData() for what it takes along.
 */
#include "addressbook/ImportColumnsModel.h"

#include "addressbook/CsvPreviewModel.h"

#include <QMimeData>

ImportColumnsModel::ImportColumnsModel(QObject* parent) : QAbstractTableModel(parent) {}

ImportColumnsModel::~ImportColumnsModel() = default;

void ImportColumnsModel::append(std::vector<Column> columns)
{
    if (columns.empty())
        return;
    const int first = rowCount();
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(columns.size()) - 1);
    // Moves the texts out of columns, which is this method's own copy, so long headings are not
    // copied again.
    m_columns.insert(m_columns.end(), std::make_move_iterator(columns.begin()), std::make_move_iterator(columns.end()));
    endInsertRows();
}

void ImportColumnsModel::clear()
{
    beginResetModel();
    m_columns.clear();
    endResetModel();
}

QString ImportColumnsModel::dragText(int row) const
{
    const Column& column = m_columns.at(static_cast<size_t>(row));
    // Column 3 with the text "Firma" gives "3", a tab and "Firma". The number holds no tab, so the
    // first one ends it even if the text has more.
    return QString::number(column.number) + QLatin1Char('\t') + column.text;
}

int ImportColumnsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

int ImportColumnsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ImportColumnsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Column& column = m_columns[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole)
        return index.column() == 0 ? QString::number(column.number) : CsvPreviewModel::shown(column.text);
    if (role == Qt::EditRole)
        return index.column() == 0 ? QString::number(column.number) : column.text;
    return {};
}

Qt::ItemFlags ImportColumnsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Rows can be dragged away but take no drop and open no editor, although data() answers the
    // edit role.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

QVariant ImportColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? QStringLiteral("Spalte") : QStringLiteral("Überschrift");
}

QStringList ImportColumnsModel::mimeTypes() const
{
    // Has to name the format that setText() fills in mimeData().
    return {QStringLiteral("text/plain")};
}

QMimeData* ImportColumnsModel::mimeData(const QModelIndexList& indexes) const
{
    // A null result tells Qt that there is nothing to drag.
    if (indexes.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    // The indexes are cells, so one selected row may come as two of them; the first is enough, and
    // further rows are not carried.
    data->setText(dragText(indexes.first().row()));
    return data;
}

Qt::DropActions ImportColumnsModel::supportedDragActions() const
{
    // Copy only, so that the view does not remove the row after a drop, as it may after a move.
    return Qt::CopyAction;
}
