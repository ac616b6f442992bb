#include "controls/ListBoxDelegate.h"

#include "controls/ListBox.h"

#include <QLineEdit>

namespace {

const QColor shadeColour(0xF1, 0xF5, 0xFA);
// More than the widest cell shows. A cell's text comes from data of any size, and laying out megabytes for one
// row would hold the window for minutes.
constexpr qsizetype maxShownCharacters = 1000;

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
    if (option->text.size() > maxShownCharacters) {
        qsizetype shown = maxShownCharacters;
        if (option->text.at(shown - 1).isHighSurrogate())
            --shown;
        option->text.truncate(shown);
        option->text.append(QChar(0x2026));
    }
    if (m_list.shadedRows() && ListBox::isShaded(index.row(), m_list.ListIndex()))
        option->backgroundBrush = shadeColour;
}
