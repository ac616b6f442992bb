/*
 * Presents a ContactRows store as a table, reading and writing its cells directly. Columns 0 to 3
 * are cast straight to ContactRows::Field, so both enums must number the four texts alike; the id
 * column is handled apart. Changes to the rows are announced through Qt's model signals, and edits
 * made through setData() must first pass the check in flags().
 */
#include "addressbook/ContactListModel.h"

#include "core/Translations.h"

ContactListModel::ContactListModel(QObject* parent)
    : QAbstractTableModel(parent), m_headings(Translations::winAddressbookListbox().split(QLatin1Char('\t')))
{
}

ContactListModel::~ContactListModel() = default;

void ContactListModel::setContacts(ContactRows contacts)
{
    beginResetModel();
    m_contacts = std::move(contacts);
    endResetModel();
}

int ContactListModel::append(const Contact& contact)
{
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    m_contacts.append(contact);
    endInsertRows();
    return row;
}

// The row keeps its own id; contact.id is not looked at. A row outside the list is ignored.
void ContactListModel::replace(int row, const Contact& contact)
{
    if (row < 0 || row >= rowCount())
        return;
    m_contacts.setField(row, ContactRows::Name, contact.name);
    m_contacts.setField(row, ContactRows::FirstName, contact.first_name);
    m_contacts.setField(row, ContactRows::Company, contact.company);
    m_contacts.setField(row, ContactRows::Phone, contact.phone);
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void ContactListModel::remove(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_contacts.remove(row);
    endRemoveRows();
}

void ContactListModel::setEditable(bool on)
{
    if (m_editable == on)
        return;
    m_editable = on;
    // The flags of the cells have changed, not their texts; the signal makes views look again. In
    // an empty list the last row would be -1, which gives no valid index.
    if (!m_contacts.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int ContactListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_contacts.size();
}

int ContactListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ContactListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    if (index.column() == Id)
        return QString::number(m_contacts.id(index.row()));
    return m_contacts.field(index.row(), static_cast<ContactRows::Field>(index.column()));
}

bool ContactListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // flags() refuses the id column and, while editing is off, the other four; this also keeps the
    // cast below within the text fields.
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    m_contacts.setField(index.row(), static_cast<ContactRows::Field>(index.column()), value.toString());
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags ContactListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (m_editable && index.column() < Id)
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant ContactListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // A translation with too few tab-separated parts leaves the last columns without a heading.
    return section < m_headings.size() ? m_headings.at(section) : QString();
}
