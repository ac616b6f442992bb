#pragma once

#include <QColor>
#include <QStyledItemDelegate>

// Draws the cells of the program's lists: every even row (0, 2, 4 ...) that is not selected on a light
// blue ground (F1F5FA), odd rows and the selected row as the view draws them, each row as high as the
// list's design says.
class ShadedRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    ShadedRowDelegate(int rowHeight, QObject* parent);
    ~ShadedRowDelegate() override;

    [[nodiscard]] static QColor shade() { return {0xf1, 0xf5, 0xfa}; }
    [[nodiscard]] static bool isShaded(int row, bool selected) { return row % 2 == 0 && !selected; }

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    int m_rowHeight;
};
