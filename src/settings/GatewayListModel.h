#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

// The rows of one route table of the preferences, taken from its localizable initial text: lines split by
// line ends, cells by tabs, the first line the headings. The table shows six columns; further cells of a
// line (the price column of older versions) are kept out of sight. Column 0 of a row made a check-box cell
// carries a state: unchecked, checked or indeterminate.
class GatewayListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int shownColumns = 6;

    explicit GatewayListModel(const QString& initialValue, QObject* parent = nullptr);
    ~GatewayListModel() override;

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Makes column 0 of the row a check-box cell; nothing for a row that does not exist.
    void setCheckBoxCell(int row);
    [[nodiscard]] bool isCheckBoxCell(int row) const;
    // The state of the row's check-box cell; unchecked for any other row.
    [[nodiscard]] Qt::CheckState CellState(int row) const;
    void setCellState(int row, Qt::CheckState state);
    // The text of a cell, hidden ones included; empty outside the rows and cells the text gave.
    [[nodiscard]] QString Cell(int row, int column) const;
    [[nodiscard]] QString heading(int column) const;

    // Column widths from a list like "17%,12%,12%,10%,,19%": a percentage of width each, an empty entry
    // the rest that the others leave, shared by all empty entries.
    [[nodiscard]] static std::vector<int> columnWidths(const QString& spec, int width);

private:
    struct Row
    {
        QStringList cells;
        bool checkBox = false;
        Qt::CheckState state = Qt::Unchecked;
    };

    QStringList m_headings;
    std::vector<Row> m_rows;
};
