#pragma once

#include "core/ContactGroups.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

// The rows of a group list over one vector of groups, refilled with one reset: the row text ("name (n)")
// and the group's id. The editor of a name starts with the bare name, without the count. Names of groups
// other than the first are editable while editing is on; a group just added stays editable.
class GroupListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        Text,
        Id,
        ColumnCount
    };

    GroupListModel(QStringList headings, QObject* parent = nullptr);
    ~GroupListModel() override;

    void setGroups(std::vector<ContactGroup> groups);
    [[nodiscard]] const std::vector<ContactGroup>& groups() const { return m_groups; }
    [[nodiscard]] const ContactGroup& group(int row) const { return m_groups.at(static_cast<size_t>(row)); }
    // Appends a row; returns its row.
    int append(const ContactGroup& group);
    void remove(int row);
    void setEditable(bool on);

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

private:
    std::vector<ContactGroup> m_groups;
    QStringList m_headings;
    bool m_editable = false;
};
