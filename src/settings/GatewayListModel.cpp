/*
 * Holds the rows of a route table in memory and answers the view's questions about them. The
 * constructor cuts the initial text into headings and rows once; after that the row count stays
 * fixed, and just the check-box marks and their states change. The view, through data() and
 * setData(), and program code, through setCellState(), work on the same row entries, and a change
 * is announced with dataChanged. A row has to be marked with setCheckBoxCell() before a state
 * sticks to it.
 */
#include "settings/GatewayListModel.h"

#include "platform/LineEnds.h"

#include <algorithm>

GatewayListModel::GatewayListModel(const QString& initialValue, QObject* parent) : QAbstractTableModel(parent)
{
    // split() keeps empty parts, so an empty line after the headings still becomes a row with one
    // empty cell.
    const QStringList lines = LineEnds::toDisplay(initialValue).split(QLatin1Char('\n'));
    m_headings = lines.value(0).split(QLatin1Char('\t'));
    for (qsizetype i = 1; i < lines.size(); ++i)
        m_rows.push_back({lines.at(i).split(QLatin1Char('\t'))});
}

GatewayListModel::~GatewayListModel() = default;

int GatewayListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int GatewayListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shownColumns;
}

QVariant GatewayListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return Cell(index.row(), index.column());
    if (role == Qt::CheckStateRole && index.column() == 0 && isCheckBoxCell(index.row()))
        return CellState(index.row());
    return {};
}

QVariant GatewayListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < shownColumns)
        return heading(section);
    return {};
}

Qt::ItemFlags GatewayListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0 && isCheckBoxCell(index.row()))
        result |= Qt::ItemIsUserCheckable;
    return result;
}

bool GatewayListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Editing is limited to the check state in column 0 of a marked row; false tells the view that
    // nothing changed.
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() != 0 || !isCheckBoxCell(index.row()))
        return false;
    setCellState(index.row(), static_cast<Qt::CheckState>(value.toInt()));
    return true;
}

void GatewayListModel::setCheckBoxCell(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    m_rows[static_cast<std::size_t>(row)].checkBox = true;
    // No role list here: the check box itself appears, so the view has to ask for the cell's data
    // afresh.
    emit dataChanged(index(row, 0), index(row, 0));
}

bool GatewayListModel::isCheckBoxCell(int row) const
{
    return row >= 0 && row < rowCount() && m_rows[static_cast<std::size_t>(row)].checkBox;
}

Qt::CheckState GatewayListModel::CellState(int row) const
{
    return isCheckBoxCell(row) ? m_rows[static_cast<std::size_t>(row)].state : Qt::Unchecked;
}

void GatewayListModel::setCellState(int row, Qt::CheckState state)
{
    if (!isCheckBoxCell(row))
        return;
    m_rows[static_cast<std::size_t>(row)].state = state;
    emit dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
}

QString GatewayListModel::Cell(int row, int column) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return m_rows[static_cast<std::size_t>(row)].cells.value(column);
}

QString GatewayListModel::heading(int column) const
{
    return m_headings.value(column);
}

// With the header's sample list and a width of 575 the parts are 97, 69, 69, 57 and 109, fractions
// cut off, together 401; the empty entry gets the remaining 174.
std::vector<int> GatewayListModel::columnWidths(const QString& spec, int width)
{
    const QStringList entries = spec.split(QLatin1Char(','));
    std::vector<int> widths;
    int given = 0;
    int rest = 0;
    for (const QString& entry : entries) {
        const QString trimmed = entry.trimmed();
        if (trimmed.isEmpty()) {
            // -1 holds the place until the sum of the given parts is known.
            widths.push_back(-1);
            ++rest;
            continue;
        }
        const int percent = trimmed.chopped(trimmed.endsWith(QLatin1Char('%')) ? 1 : 0).toInt();
        const int part = width * percent / 100;
        widths.push_back(part);
        given += part;
    }
    // Percentages that add up to more than the width leave 0 here, not a negative rest.
    const int left = std::max(width - given, 0);
    for (int& w : widths) {
        if (w < 0)
            w = left / rest;
    }
    return widths;
}
