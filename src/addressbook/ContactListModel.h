#pragma once

#include "core/Contact.h"
#include "core/ContactRows.h"

#include <QAbstractTableModel>
#include <QStringList>

// The rows of the address book's contact list over one set of contact rows, refilled with one reset: name,
// first name, company, number and the contact's id in a fifth column that the list keeps without width.
// The four visible cells are editable only while editing is switched on.
class ContactListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        Name,
        FirstName,
        Company,
        Phone,
        Id,
        ColumnCount
    };

    explicit ContactListModel(QObject* parent = nullptr);
    ~ContactListModel() override;

    void setContacts(ContactRows contacts);
    [[nodiscard]] const ContactRows& contacts() const { return m_contacts; }
    [[nodiscard]] Contact contact(int row) const { return m_contacts.contact(row); }
    // Appends a row for the contact; returns its row.
    int append(const Contact& contact);
    // Shows the contact's four fields in that row.
    void replace(int row, const Contact& contact);
    void remove(int row);
    void setEditable(bool on);
    [[nodiscard]] bool editable() const { return m_editable; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

private:
    ContactRows m_contacts;
    QStringList m_headings;
    bool m_editable = false;
};
