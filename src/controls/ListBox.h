#pragma once

#include <QPointer>
#include <QTableView>

#include <vector>

class ListBoxDelegate;

// A list of rows and cells over a model, as the windows' list boxes behave: whole rows are selected,
// rows have one fixed height, there is no grid and no row header, and Tab leaves the list. A cell opens
// for editing only where the model marks it editable: a click on a selected cell, F2 or typing. When an
// editor closes, for whatever reason, CellLostFocus names its cell. Tab and Shift+Tab inside an editor move
// it along its row within the tab columns and never to another row; at either end the editor just closes.
class ListBox : public QTableView
{
    Q_OBJECT

public:
    explicit ListBox(QWidget* parent = nullptr);
    ~ListBox() override;

    // The topmost selected row; -1 when no row is selected.
    [[nodiscard]] int ListIndex() const;
    // Selects that row alone and makes it current; -1 clears the selection.
    void setListIndex(int row);
    // The selected rows from the top.
    [[nodiscard]] std::vector<int> selectedRows() const;

    // Paints the background of every even row that is not selected light blue (F1F5FA).
    void setShadedRows(bool on);
    [[nodiscard]] bool shadedRows() const { return m_shadedRows; }
    // Whether a row gets the light blue background, given the topmost selected row (-1 for none).
    [[nodiscard]] static bool isShaded(int row, int listIndex);

    // Tab moves an editor right and Shift+Tab left between these columns, both included.
    void setTabColumns(int first, int last);
    // With this on, a click on a row not selected yet opens the clicked cell's editor as well, where the cell is
    // editable and a click on a selected cell would open it. Like that click it waits out the double-click time,
    // so that a double-click still reaches the list.
    void setEditOnFirstClick(bool on) { m_editOnFirstClick = on; }

    // Column widths as percentages of the list's width, kept as it resizes; a share of 0 hides the column.
    void setColumnShares(std::vector<int> percent);
    void setColumnsResizable(bool on);
    void setRowHeight(int height);

    // Opens the editor on a cell that the model marks editable.
    void EditCell(int row, int column);
    // Ends the open editor as if it had lost the focus: what was typed is kept, CellLostFocus follows.
    void closeOpenEditor();
    [[nodiscard]] bool isEditing() const { return !m_editor.isNull(); }
    // The cell whose editor is open; invalid when none is.
    [[nodiscard]] QModelIndex editedCell() const;

    void setModel(QAbstractItemModel* model) override;

    // Called by the delegate for every editor it makes.
    void editorOpened(QWidget* editor, const QModelIndex& cell);

signals:
    // An editor closed; its text has been handed to the model unless it was cancelled with Escape.
    void CellLostFocus(int row, int column);
    // The selection changed, by the user or by code, or the rows were refilled (which selects none).
    void Change();
    // A double click with the left button anywhere in the list, on a row or below the last one.
    void doubleClick();

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void applyColumnShares();

    ListBoxDelegate* m_delegate = nullptr;
    QPointer<QWidget> m_editor;
    QPersistentModelIndex m_editedCell;
    std::vector<int> m_columnShares;
    bool m_shadedRows = false;
    int m_tabFirst = 0;
    int m_tabLast = -1;
    bool m_editOnFirstClick = false;
    // The cell under a press on a row that was not selected then.
    QPersistentModelIndex m_pressedUnselected;
};
