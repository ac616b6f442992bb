#pragma once

#include <QStyledItemDelegate>

class ListBox;

// Draws a list box's cells with its row shading and makes its cell editors: a frameless one-line field
// that takes the cell's text as it is.
class ListBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ListBoxDelegate(ListBox& list);
    ~ListBoxDelegate() override;

    [[nodiscard]] QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    ListBox& m_list;
};
