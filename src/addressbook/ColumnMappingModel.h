#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <array>
#include <vector>

// The column mapping of the import: row 0 names the file column for the surname, row 1 the first name, row 2
// the company, row 3 the number; cell 0 holds the column's number, cell 1 its text in the first line. Text
// dropped on the list, wherever it lands, becomes a new last row, split at tabs into its cells; a row dragged
// within the list moves to where it is dropped.
class ColumnMappingModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ColumnMappingModel(QObject* parent = nullptr);
    ~ColumnMappingModel() override;

    // Appends a row from text: its fields split at tabs, one per cell.
    void appendText(const QString& text);
    void moveRow(int from, int to);
    void remove(int row);
    [[nodiscard]] const std::vector<QStringList>& rows() const { return m_rows; }
    // The file column of each of the four contact fields; 0 (no column) where a row is missing or holds no
    // number.
    [[nodiscard]] std::array<int, 4> mapping() const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    [[nodiscard]] QStringList mimeTypes() const override;
    [[nodiscard]] QMimeData* mimeData(const QModelIndexList& indexes) const override;
    [[nodiscard]] bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                       const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    [[nodiscard]] Qt::DropActions supportedDropActions() const override;
    [[nodiscard]] Qt::DropActions supportedDragActions() const override;

private:
    std::vector<QStringList> m_rows;
};
