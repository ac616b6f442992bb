/*
 * Serves the names and ids of groups from one vector and decides which names can be edited. Edit
 * mode opens every row but the first, the adding mark a single group, and flags() joins the two
 * for both the views and setData(). An edit changes only the vector; GroupList stores it once the
 * editor closes.
 */
#include "addressbook/GroupListModel.h"

GroupListModel::GroupListModel(QStringList headings, QObject* parent)
    : QAbstractTableModel(parent), m_headings(std::move(headings))
{
}

GroupListModel::~GroupListModel() = default;

void GroupListModel::setGroups(std::vector<ContactGroup> groups)
{
    beginResetModel();
    m_groups = std::move(groups);
    // The mark belongs to the rows being replaced; kept, it would leave that group's name editable
    // after the refill.
    m_adding.reset();
    endResetModel();
}

int GroupListModel::append(const ContactGroup& group)
{
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    m_groups.push_back(group);
    endInsertRows();
    return row;
}

void GroupListModel::remove(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_groups.erase(m_groups.begin() + row);
    endRemoveRows();
}

void GroupListModel::setEditable(bool on)
{
    if (m_editable == on)
        return;
    m_editable = on;
    // Tells the views to ask again, since flags() now answers differently. Without rows the last
    // index would be row -1, so nothing is sent.
    if (!m_groups.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

void GroupListModel::setAdding(std::optional<qint64> id)
{
    // Sends no signal: flags() looks at the mark whenever it is asked, as when an editor is about
    // to open.
    m_adding = id;
}

int GroupListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_groups.size());
}

int GroupListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant GroupListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ContactGroup& g = group(index.row());
    if (index.column() == Id && (role == Qt::DisplayRole || role == Qt::EditRole))
        return QString::number(g.id);
    if (index.column() != Text)
        return {};
    // Two texts for one cell: the count belongs to the display only, and an editor that started
    // with it would store it as part of the name.
    if (role == Qt::DisplayRole)
        return g.text();
    if (role == Qt::EditRole)
        return g.group_name;
    return {};
}

bool GroupListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The row is checked before flags() is called, because flags() tests only that the index is
    // valid and group() throws for a row out of range.
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::EditRole || index.column() != Text ||
        !(flags(index) & Qt::ItemIsEditable))
        return false;
    m_groups[static_cast<size_t>(index.row())].group_name = value.toString();
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags GroupListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    // The first row, all contacts, is never renamed.
    const bool adding = m_adding.has_value() && group(index.row()).id == *m_adding;
    // With edit mode off and group 7 marked, only the row with id 7 can be edited; the first row
    // cannot, even if the mark names it.
    if (index.column() == Text && index.row() > 0 && (m_editable || adding))
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant GroupListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section < m_headings.size() ? m_headings.at(section) : QString();
}
