#pragma once

#include <QTreeView>

// A list of rows with a heading, as the program's windows show their tables: single selection of
// whole rows, rows of one fixed height with every even unselected row shaded, no tree decoration. A
// double-click anywhere in the list, on a row or below the last one, raises doubleClick.
class ListBox : public QTreeView
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 20;

    explicit ListBox(QWidget* parent = nullptr);
    ~ListBox() override;

    // The selected row, -1 when none is selected.
    [[nodiscard]] int ListIndex() const;
    // Selects the row and makes it current; -1 clears the selection.
    void setListIndex(int row);
    // Whether a cell editor is open.
    [[nodiscard]] bool isEditingCell() const { return state() == QAbstractItemView::EditingState; }
    // Takes the text of a cell editor that is still open into the model, then closes the editor.
    void commitOpenEditor();

signals:
    void doubleClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
