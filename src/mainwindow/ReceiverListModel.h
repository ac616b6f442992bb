#pragma once

#include "core/ReceiverRows.h"

#include <QAbstractListModel>

// The rows of the receiver box, replaced as a whole: one reset instead of one insertion per contact,
// which keeps a box of tens of thousands of contacts quick to refill.
class ReceiverListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit ReceiverListModel(QObject* parent = nullptr);
    ~ReceiverListModel() override;

    void setEntries(ReceiverRows entries);
    [[nodiscard]] const ReceiverRows& entries() const { return m_entries; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    ReceiverRows m_entries;
};
