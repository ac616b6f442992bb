#include "controls/ListBox.h"

#include "controls/ListBoxDelegate.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QResizeEvent>

#include <algorithm>
#include <numeric>
#include <utility>

ListBox::ListBox(QWidget* parent) : QTableView(parent)
{
    m_delegate = new ListBoxDelegate(*this);
    setItemDelegate(m_delegate);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->hide();
    // One fixed height for every row keeps lists of tens of thousands of rows quick to refill.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setRowHeight(20);
}

ListBox::~ListBox() = default;

int ListBox::ListIndex() const
{
    // Asked for each cell drawn: the top of the selection's ranges, without listing what may be a million rows.
    if (selectionModel() == nullptr)
        return -1;
    int top = -1;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        if (top < 0 || range.top() < top)
            top = range.top();
    }
    return top;
}

void ListBox::setListIndex(int row)
{
    if (model() == nullptr)
        return;
    if (row < 0 || row >= model()->rowCount()) {
        clearSelection();
        return;
    }
    const QModelIndex cell = model()->index(row, 0);
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

std::vector<int> ListBox::selectedRows() const
{
    std::vector<int> rows;
    if (selectionModel() == nullptr)
        return rows;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void ListBox::setShadedRows(bool on)
{
    m_shadedRows = on;
    viewport()->update();
}

bool ListBox::isShaded(int row, int listIndex)
{
    return row % 2 == 0 && row != listIndex;
}

void ListBox::setTabColumns(int first, int last)
{
    m_tabFirst = first;
    m_tabLast = last;
}

void ListBox::setColumnShares(std::vector<int> percent)
{
    m_columnShares = std::move(percent);
    applyColumnShares();
}

void ListBox::setColumnsResizable(bool on)
{
    horizontalHeader()->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void ListBox::setRowHeight(int height)
{
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(height);
}

void ListBox::setModel(QAbstractItemModel* newModel)
{
    QTableView::setModel(newModel);
    // A reset rebuilds the heading's sections, and with them which columns are hidden.
    if (newModel != nullptr) {
        connect(newModel, &QAbstractItemModel::modelReset, this, &ListBox::applyColumnShares);
        // A refill leaves no row selected, and says so as a change of the selection does.
        connect(newModel, &QAbstractItemModel::modelReset, this, &ListBox::Change);
    }
    applyColumnShares();
}

void ListBox::EditCell(int row, int column)
{
    if (model() == nullptr)
        return;
    const QModelIndex cell = model()->index(row, column);
    if (!cell.isValid() || !(cell.flags() & Qt::ItemIsEditable))
        return;
    // A row added just now may lie below the visible ones, and the scroll range grows only on the next layout:
    // the cell comes fully into view before its editor opens, so that what is typed is seen.
    executeDelayedItemsLayout();
    scrollTo(cell);
    edit(cell);
}

void ListBox::closeOpenEditor()
{
    QWidget* editor = m_editor.data();
    if (editor == nullptr)
        return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

QModelIndex ListBox::editedCell() const
{
    return m_editor.isNull() ? QModelIndex() : QModelIndex(m_editedCell);
}

void ListBox::editorOpened(QWidget* editor, const QModelIndex& cell)
{
    m_editor = editor;
    m_editedCell = cell;
}

void ListBox::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor != m_editor.data()) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    const QPersistentModelIndex cell = m_editedCell;
    m_editor.clear();
    m_editedCell = QPersistentModelIndex();

    // Tab and Shift+Tab move along the row between the tab columns; Qt's own move could wrap to another row.
    int next = -1;
    if (hint == QAbstractItemDelegate::EditNextItem && cell.column() >= m_tabFirst && cell.column() < m_tabLast)
        next = cell.column() + 1;
    else if (hint == QAbstractItemDelegate::EditPreviousItem && cell.column() > m_tabFirst &&
             cell.column() <= m_tabLast)
        next = cell.column() - 1;
    const bool moveHint =
        hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    QTableView::closeEditor(editor, moveHint ? QAbstractItemDelegate::NoHint : hint);

    if (!cell.isValid())
        return;
    const int row = cell.row();
    emit CellLostFocus(row, cell.column());
    if (next >= 0 && cell.isValid())
        EditCell(cell.row(), next);
}

void ListBox::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    applyColumnShares();
}

void ListBox::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    // The topmost selected row is drawn without shading: rows whose shading changed are drawn again.
    if (m_shadedRows)
        viewport()->update();
    emit Change();
}

void ListBox::applyColumnShares()
{
    if (m_columnShares.empty() || model() == nullptr)
        return;
    const int width = viewport()->width();
    int lastShown = -1;
    for (int column = 0; column < static_cast<int>(m_columnShares.size()); ++column) {
        if (m_columnShares[static_cast<size_t>(column)] > 0)
            lastShown = column;
    }
    int used = 0;
    for (int column = 0; column < static_cast<int>(m_columnShares.size()); ++column) {
        const int share = m_columnShares[static_cast<size_t>(column)];
        setColumnHidden(column, share <= 0);
        if (share <= 0)
            continue;
        // The last shown column takes what rounding left over.
        const int columnWidth = column == lastShown ? width - used : width * share / 100;
        setColumnWidth(column, std::max(columnWidth, 1));
        used += columnWidth;
    }
}

void ListBox::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex cell = indexAt(event->position().toPoint());
    const bool unselected =
        cell.isValid() && selectionModel() != nullptr && !selectionModel()->isRowSelected(cell.row(), cell.parent());
    m_pressedUnselected = unselected ? QPersistentModelIndex(cell) : QPersistentModelIndex();
    QTableView::mousePressEvent(event);
}

void ListBox::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex cell = indexAt(event->position().toPoint());
    const QPersistentModelIndex pressed = m_pressedUnselected;
    m_pressedUnselected = QPersistentModelIndex();
    QTableView::mouseReleaseEvent(event);
    // Qt opens the editor only for a click on a cell that was selected before; a click that selected it now
    // asks the same of Qt, which waits out the double-click time before it opens the editor.
    if (m_editOnFirstClick && event->button() == Qt::LeftButton && pressed.isValid() && cell == pressed &&
        state() != EditingState && !isEditing())
        static_cast<void>(edit(cell, QAbstractItemView::SelectedClicked, event));
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClick();
}
