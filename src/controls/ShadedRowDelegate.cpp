/*
 * Gives list cells a fixed row height and a tinted ground on alternate rows, by adjusting what the
 * standard delegate computes.
 */
#include "controls/ShadedRowDelegate.h"

ShadedRowDelegate::ShadedRowDelegate(int rowHeight, QObject* parent)
    : QStyledItemDelegate(parent), m_rowHeight(rowHeight)
{
}

ShadedRowDelegate::~ShadedRowDelegate() = default;

QSize ShadedRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), m_rowHeight};
}

void ShadedRowDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The base call comes first, as it fills the option from the model, background brush included,
    // and would overwrite the shade.
    QStyledItemDelegate::initStyleOption(option, index);
    // The style fills the selection itself; the background brush only shows under unselected cells.
    if (isShaded(index.row(), option->state.testFlag(QStyle::State_Selected)))
        option->backgroundBrush = shade();
}
