#include "controls/ListBoxDelegate.h"

#include "controls/ListBox.h"

#include <QLineEdit>

namespace {

const QColor shadeColour(0xF1, 0xF5, 0xFA);

} // namespace

ListBoxDelegate::ListBoxDelegate(ListBox& list) : QStyledItemDelegate(&list), m_list(list) {}

ListBoxDelegate::~ListBoxDelegate() = default;

QWidget* ListBoxDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    Q_UNUSED(option);
    // The frame shows an editor on an empty cell, where nothing else would tell it from the row.
    auto* editor = new QLineEdit(parent);
    m_list.editorOpened(editor, index);
    return editor;
}

void ListBoxDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (m_list.shadedRows() && ListBox::isShaded(index.row(), m_list.ListIndex()))
        option->backgroundBrush = shadeColour;
}
