#pragma once

#include "core/Contact.h"
#include "core/ContactRows.h"

#include <QAbstractTableModel>
#include <QString>

// The preview of the import: one row per line of the file, its cells the surname, first name, company and
// number that the import stores, held as the rows of a contact list (UTF-8 in a few blocks, so that a file of
// a hundred thousand lines costs a handful of allocations). Very long texts are shown cut short; the rows
// keep them whole.
class CsvPreviewModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit CsvPreviewModel(QObject* parent = nullptr);
    ~CsvPreviewModel() override;

    void append(const ContactRows& rows);
    // The same, taking over the rows' texts.
    void append(ContactRows&& rows);
    void insert(int position, const Contact& row);
    // Takes a row out and returns it.
    Contact take(int row);
    [[nodiscard]] const ContactRows& rows() const { return m_rows; }
    [[nodiscard]] int size() const { return m_rows.size(); }

    // How a list shows a text: at most 1000 characters, so that a line of megabytes draws quickly.
    [[nodiscard]] static QString shown(const QString& text);

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

private:
    ContactRows m_rows;
};
