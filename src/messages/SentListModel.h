#pragma once

#include "core/SentMessage.h"
#include "core/SentRows.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>

#include <array>
#include <optional>

// The rows of the sent log, newest first, in six columns: the delivery status picture, date and time,
// route, receiver, message, and the row's id (a column the list keeps hidden). Filled with one reset;
// a stored status changes its rows in place. A cell's text is made from the stored UTF-8 only when the cell is
// asked for, so that a log of a million rows opens as fast as it is read.
class SentListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        StatusPicture,
        DateTime,
        Gateway,
        Receiver,
        Text,
        Id,
        ColumnCount
    };

    explicit SentListModel(QObject* parent = nullptr);
    ~SentListModel() override;

    // The headings over the columns, from the localized list "ID", "Uhrzeit", "Datum", "Gateway",
    // "Empfänger", "Nachricht" (tab-separated): each goes over the column it names, the date and the time
    // share the column that shows both, and the picture column has none.
    [[nodiscard]] static QStringList headingsFrom(const QString& localizedList);
    void setHeadings(const QStringList& headings);

    void setRows(SentRows rows);
    // A copy of the row; nothing when there is no such row.
    [[nodiscard]] std::optional<SentMessage> message(int row) const;
    // The row showing the id, -1 when none does.
    [[nodiscard]] int rowOf(qint64 id) const;
    // Sets status and status time of every row with the message id; returns how many rows changed.
    int applyStatus(const QString& messageId, const QString& status, const QString& statusTime);

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    [[nodiscard]] QIcon picture(int row) const;
    [[nodiscard]] QString text(int row, SentRows::Field field) const { return m_rows.text(row, field); }

    SentRows m_rows;
    QStringList m_headings;
    // The six status pictures, made once per list rather than once per painted cell.
    std::array<QIcon, 6> m_pictures;
};
