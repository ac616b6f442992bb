#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <vector>

// The columns of an import file as its first line names them: the column's number counted from 1 and its
// text there. A row is dragged out as its two cells joined by a tab.
class ImportColumnsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Column
    {
        int number = 0;
        QString text;
    };

    explicit ImportColumnsModel(QObject* parent = nullptr);
    ~ImportColumnsModel() override;

    void append(std::vector<Column> columns);
    void clear();
    [[nodiscard]] const std::vector<Column>& columns() const { return m_columns; }
    // The row's cells joined by a tab, as a drag carries them.
    [[nodiscard]] QString dragText(int row) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;
    [[nodiscard]] QStringList mimeTypes() const override;
    [[nodiscard]] QMimeData* mimeData(const QModelIndexList& indexes) const override;
    [[nodiscard]] Qt::DropActions supportedDragActions() const override;

private:
    std::vector<Column> m_columns;
};
