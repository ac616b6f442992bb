/*
 * Serves a ReceiverRows value as a flat, read-only list, reading each text only when a view asks
 * for it.
 */
#include "mainwindow/ReceiverListModel.h"

ReceiverListModel::ReceiverListModel(QObject* parent) : QAbstractListModel(parent) {}

ReceiverListModel::~ReceiverListModel() = default;

void ReceiverListModel::setEntries(ReceiverRows entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

int ReceiverListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row of this list, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant ReceiverListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    // QCompleter matches against Qt::EditRole by default, so both roles return the text.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_entries.text(index.row());
    return {};
}
