/*
 * Ties the stored groups to the rows that show them and to the list's selection and editor. Adding
 * and deleting go to the database first and reach the rows only when stored. A rename runs the
 * other way: the row already holds the new name when the editor closes, so a failed write has to
 * read all rows again.
 */
#include "addressbook/GroupList.h"

#include "addressbook/GroupListModel.h"
#include "core/ContactStore.h"
#include "core/Translations.h"

#include <QSignalBlocker>

GroupList::GroupList(Database& db, Style style, QWidget* parent) : ListBox(parent), m_groups(db)
{
    const bool addressbook = style == Style::Addressbook;
    m_model = new GroupListModel(addressbook ? QStringList{QStringLiteral("Gruppe"), QString()}
                                             : QStringList{QStringLiteral("Gruppe"), QStringLiteral("ID")},
                                 this);
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setColumnsResizable(false);
    setTabColumns(GroupListModel::Text, GroupListModel::Text);
    if (addressbook) {
        setColumnShares({100, 0});
        setShadedRows(true);
    } else {
        setColumnShares({80, 20});
    }
    connect(this, &ListBox::CellLostFocus, this, &GroupList::listboxGroup_CellLostFocus);
}

GroupList::~GroupList() = default;

void GroupList::ReadListboxGroup(bool selectFirst, const std::optional<GroupCounts>& counts)
{
    // Closed while the old rows still stand: the slot that stores the name finds its group by row
    // number, which could mean another group after the refill.
    closeOpenEditor();
    m_model->setGroups(m_groups.read(counts));
    if (selectFirst && m_model->rowCount() > 0)
        setListIndex(0);
}

QString GroupList::selectedGroupId() const
{
    const int row = ListIndex();
    if (row < 0)
        return ContactStore::allContacts();
    return QString::number(m_model->group(row).id);
}

void GroupList::setEditMode(bool on)
{
    if (!on)
        closeOpenEditor();
    m_model->setEditable(on);
}

bool GroupList::addGroup()
{
    closeOpenEditor();
    const std::optional<qint64> id = m_groups.add(Translations::dbGroupsNewGroup());
    if (!id) {
        emit writeFailed();
        return false;
    }
    // The group is stored under its default name, but the row starts with an empty one and no
    // count.
    const int row = m_model->append({*id, QString(), std::nullopt});
    // Has to come before EditCell(): outside edit mode this mark alone makes the name editable.
    m_model->setAdding(*id);
    scrollTo(m_model->index(row, GroupListModel::Text));
    EditCell(row, GroupListModel::Text);
    // Without an editor no closing will follow to take the mark away, and the name would stay
    // editable.
    if (!isEditing())
        m_model->setAdding(std::nullopt);
    return true;
}

bool GroupList::deleteSelectedGroup()
{
    const int row = ListIndex();
    // The first row, all contacts, is never deleted.
    if (row <= 0)
        return false;
    if (!m_groups.remove(m_model->group(row).id)) {
        emit writeFailed();
        return false;
    }
    // Removing the current row would make Qt select the row that takes its place; after a delete none is.
    selectionModel()->clear();
    // Uses the row number taken at the start, since ListIndex() no longer gives it once the
    // selection is cleared.
    m_model->remove(row);
    return true;
}

void GroupList::listboxGroup_CellLostFocus(int row, int column)
{
    if (column != GroupListModel::Text || row < 0 || row >= m_model->rowCount())
        return;
    // A reference into the model's rows, good only until showStored() replaces them.
    const ContactGroup& group = m_model->group(row);
    // Once its first editor has closed, an added group is renamed in edit mode only.
    if (m_model->adding() == group.id)
        m_model->setAdding(std::nullopt);
    if (m_groups.rename(group.id, group.group_name))
        return;
    // Emitted before the rows are read again, as that reading could replace the database error a
    // receiver wants to show.
    emit writeFailed();
    showStored();
}

void GroupList::showStored()
{
    // Kept by id, not by row: the rows are sorted by name and may come back in another order.
    const std::optional<qint64> selected =
        ListIndex() >= 0 ? std::optional<qint64>(m_model->group(ListIndex()).id) : std::nullopt;
    // The same group stays selected: the window has nothing to do on its behalf.
    const QSignalBlocker quiet(this);
    // Leaves no row selected; if the group is no longer among the rows, it stays that way.
    ReadListboxGroup(false);
    for (int row = 0; selected && row < m_model->rowCount(); ++row) {
        if (m_model->group(row).id == *selected)
            setListIndex(row);
    }
}
