#pragma once

#include "controls/ListBox.h"
#include "core/ContactGroups.h"

class Database;
class GroupListModel;

// The list of contact groups with their counts that the address book, the import and the export show. Its
// first row stands for all contacts; each row keeps its group's id in a second column, hidden in the address
// book and shown under "ID" in the import and the export. One row can be selected. A name whose editor closes
// is stored as typed, without the count shown behind it. A change that cannot be stored is told by writeFailed(),
// while the database's error is still the one that made it fail; the rows then show what is stored.
class GroupList : public ListBox
{
    Q_OBJECT

public:
    enum class Style
    {
        // "Gruppe" over the names, the id column without width, shaded rows 20 pixels high.
        Addressbook,
        // "Gruppe" over 80 % of the width and "ID" over the rest.
        Chooser,
    };

    GroupList(Database& db, Style style, QWidget* parent = nullptr);
    ~GroupList() override;

    // Builds the rows anew: all contacts first, then the other groups by name, each with its count. With
    // selectFirst the first row ends selected (and Change follows), otherwise no row is. Counts given are
    // taken as they are, rather than counted again.
    void ReadListboxGroup(bool selectFirst, const std::optional<GroupCounts>& counts = std::nullopt);
    // The selected row's group id as text; "1", all contacts, while no row is selected.
    [[nodiscard]] QString selectedGroupId() const;
    [[nodiscard]] const GroupListModel& rows() const { return *m_model; }

    // In edit mode the names of every group but the first can be edited.
    void setEditMode(bool on);
    // Adds a group named "New Group" and opens the editor on its row, which shows an empty name. Nothing
    // changes when the group cannot be stored.
    bool addGroup();
    // Deletes the selected group and removes its row, leaving no row selected; the other rows and their counts
    // stay as they are. False when no row or the first is selected, or the group could not be deleted.
    bool deleteSelectedGroup();

signals:
    // A group could not be added, renamed or deleted.
    void writeFailed();

private:
    void listboxGroup_CellLostFocus(int row, int column);
    // Builds the rows anew and selects the group selected before, without a change to tell.
    void showStored();

    ContactGroups m_groups;
    GroupListModel* m_model = nullptr;
};
