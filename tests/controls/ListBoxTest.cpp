/*
 * Exercises a list view with shaded rows, proportional column widths and cells edited in place.
 * The fixture puts the list and an item model into an active window, because an open editor is
 * found through the application's focus widget. Editing tests open a cell with EditCell, send keys
 * to that editor, and then compare the edited cell, the model's text and the CellLostFocus
 * signals. Leaving a cell by Tab, Escape or closeOpenEditor reports it once, and accepted text is
 * already in the model by then.
 */
#include "controls/ListBox.h"
#include <QStringListModel>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ListBoxShading, EvenRowsButTheTopmostSelectedOne)
{
    struct Case
    {
        int listIndex;
        std::vector<int> shaded;
    };
    // Row 2 is even and selected, so it loses its shade and 0 and 4 remain. Selecting row 1
    // changes nothing, as odd rows are unshaded anyway, and -1 stands for no selection.
    const Case cases[] = {{2, {0, 4}}, {1, {0, 2, 4}}, {-1, {0, 2, 4}}, {0, {2, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listIndex);
        std::vector<int> shaded;
        for (int row = 0; row < 6; ++row) {
            if (ListBox::isShaded(row, c.listIndex))
                shaded.push_back(row);
        }
        EXPECT_EQ(shaded, c.shaded);
    }
}

// A list of two rows of five cells, the fifth hidden, the first four editable, Tab moving between them.
class ListBoxEditing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(400, 200);
        m_list = new ListBox(m_window.get());
        m_list->setGeometry(0, 0, 400, 200);
        // The list is the model's parent and the model owns its items, so resetting the window in
        // TearDown frees everything.
        m_model = new QStandardItemModel(2, 5, m_list);
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 5; ++column) {
                // Each text names its own cell, such as "0/2", so a test can tell an untouched
                // cell from a changed one.
                auto* item = new QStandardItem(QStringLiteral("%1/%2").arg(row).arg(column));
                item->setEditable(column < 4);
                m_model->setItem(row, column, item);
            }
        }
        m_list->setModel(m_model);
        // The shares are percentages of the viewport's width; the share of 0 hides the fifth
        // column.
        m_list->setColumnShares({25, 25, 25, 25, 0});
        // The first and last column Tab may reach. Tab from 3 and Shift+Tab from 0 close the
        // editor instead of moving on.
        m_list->setTabColumns(0, 3);
        m_window->show();
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }

    void TearDown() override { m_window.reset(); }

    // Null when the focus is on anything but a line edit, which the tests use to wait for an
    // editor to open.
    [[nodiscard]] QLineEdit* editor() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    // Turns "no editor open" into -1, so the table of Tab cases can treat it like a column.
    [[nodiscard]] int editedColumn() const { return m_list->isEditing() ? m_list->editedCell().column() : -1; }

    std::unique_ptr<QWidget> m_window;
    ListBox* m_list = nullptr;
    QStandardItemModel* m_model = nullptr;
};

TEST_F(ListBoxEditing, TabAndShiftTabMoveAlongTheRowAndNeverBeyond)
{
    struct Case
    {
        int from;
        bool shift;
        int to;
    };
    const Case cases[] = {{0, false, 1}, {1, false, 2}, {2, false, 3}, {3, false, -1},
                          {3, true, 2},  {1, true, 0},  {0, true, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << (c.shift ? " with Shift" : ""));
        // Created anew in each round, so the report made by closeOpenEditor at the end of one
        // round is not counted in the next.
        QSignalSpy lost(m_list, &ListBox::CellLostFocus);
        m_list->EditCell(1, c.from);
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor() != nullptr; }));
        // Qt delivers Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier set.
        QTest::keyClick(editor(), c.shift ? Qt::Key_Backtab : Qt::Key_Tab,
                        c.shift ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(editedColumn(), c.to);
        if (c.to >= 0) {
            EXPECT_EQ(m_list->editedCell().row(), 1);
        }
        // Only the cell that was left is reported, not the one just opened. The count is fatal
        // because the next two lines read the first entry.
        ASSERT_EQ(lost.count(), 1);
        EXPECT_EQ(lost.at(0).at(0).toInt(), 1);
        EXPECT_EQ(lost.at(0).at(1).toInt(), c.from);
        m_list->closeOpenEditor();
    }
}

TEST_F(ListBoxEditing, TypedTextReachesTheModelBeforeTheCellIsReported)
{
    QStringList seen;
    // Reads the model while the signal is being handled. If the report came before the commit,
    // "0/0" would be recorded instead of "Neu".
    QObject::connect(m_list, &ListBox::CellLostFocus, m_list,
                     [&](int row, int column) { seen.append(m_model->item(row, column)->text()); });
    m_list->EditCell(0, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() != nullptr; }));
    editor()->setText(QStringLiteral("Neu"));
    QTest::keyClick(editor(), Qt::Key_Tab);
    // Tab has opened the next cell, so editor() now returns a different widget, the one for column
    // 1.
    ASSERT_NE(editor(), nullptr);
    editor()->setText(QStringLiteral("Zweit"));
    // Closing from code also commits: "Zweit" reaches the model and its cell is reported.
    m_list->closeOpenEditor();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Neu"), QStringLiteral("Zweit")}));
    EXPECT_FALSE(m_list->isEditing());
}

TEST_F(ListBoxEditing, EscapeKeepsTheOldTextAndStillReportsTheCell)
{
    QSignalSpy lost(m_list, &ListBox::CellLostFocus);
    m_list->EditCell(0, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() != nullptr; }));
    // Put into the editor only; Escape drops it, so the model keeps "0/2", yet the cell still
    // counts as left.
    editor()->setText(QStringLiteral("verworfen"));
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_FALSE(m_list->isEditing());
    EXPECT_EQ(m_model->item(0, 2)->text(), QStringLiteral("0/2"));
    EXPECT_EQ(lost.count(), 1);
}

TEST_F(ListBoxEditing, TheHiddenColumnNeverOpensAndSharesFollowTheWidth)
{
    m_list->EditCell(0, 4);
    EXPECT_FALSE(m_list->isEditing());
    EXPECT_TRUE(m_list->isColumnHidden(4));
    // Measured on the viewport, since the frame and a scroll bar take space from the list's own
    // width.
    const int width = m_list->viewport()->width();
    EXPECT_EQ(m_list->columnWidth(0), width / 4);
    m_list->resize(600, 200);
    EXPECT_EQ(m_list->columnWidth(1), m_list->viewport()->width() / 4);
    EXPECT_TRUE(m_list->isColumnHidden(4));
}

// A row added below the visible ones comes fully into view before its editor opens, and the editor of an empty
// cell shows its frame, so that the user sees where the typing goes.
TEST_F(ListBoxEditing, ARowAddedBelowTheVisibleOnesIsScrolledIntoViewAndItsEditorShows)
{
    // Far more rows than a list 200 high can show: two from the fixture and twenty here.
    for (int row = 0; row < 20; ++row)
        m_model->appendRow(
            {new QStandardItem(QStringLiteral("Zeile %1").arg(row)), new QStandardItem(), new QStandardItem()});
    // Lets the view deal with these rows first. No events are processed after the last row is
    // added, so EditCell has to scroll to it by itself and at once.
    QCoreApplication::processEvents();
    m_model->appendRow({new QStandardItem(), new QStandardItem(), new QStandardItem()});
    // 23 rows by now, so this is row 22.
    const int added = m_model->rowCount() - 1;

    m_list->EditCell(added, 0);
    ASSERT_TRUE(m_list->isEditing());
    ASSERT_NE(editor(), nullptr);
    const QRect cell = m_list->visualRect(m_model->index(added, 0));
    EXPECT_TRUE(m_list->viewport()->rect().contains(cell)) << cell.y() << " in " << m_list->viewport()->height();
    // The editor is a child of the viewport, so its geometry can be compared with the viewport's
    // rectangle directly.
    EXPECT_TRUE(m_list->viewport()->rect().contains(editor()->geometry()));
    EXPECT_TRUE(editor()->hasFrame());
}

TEST_F(ListBoxEditing, ListIndexIsTheTopmostSelectedRow)
{
    EXPECT_EQ(m_list->ListIndex(), -1);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Selects row 1 before row 0, so the topmost row is not the one selected first. ListIndex has
    // to go by position, and selectedRows returns ascending order.
    m_list->selectionModel()->select(m_model->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    m_list->selectionModel()->select(m_model->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(m_list->ListIndex(), 0);
    EXPECT_EQ(m_list->selectedRows(), (std::vector<int>{0, 1}));
    // Replaces the whole selection instead of adding to it, and -1 clears it.
    m_list->setListIndex(1);
    EXPECT_EQ(m_list->selectedRows(), std::vector<int>{1});
    m_list->setListIndex(-1);
    EXPECT_EQ(m_list->ListIndex(), -1);
}

TEST(ListBoxClicks, ADoubleClickOnARowOrBelowTheRowsIsReported)
{
    // Declared before the list, so it is destroyed after the view that uses it.
    QStringListModel model({QStringLiteral("a"), QStringLiteral("b")});
    ListBox list;
    list.setModel(&model);
    list.resize(200, 150);
    list.show();
    QSignalSpy doubleClicks(&list, &ListBox::doubleClick);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(model.index(1, 0)).center());
    EXPECT_EQ(doubleClicks.count(), 1);
    // Five pixels above the lower edge of a list 150 high, where two rows do not reach; the double
    // click has no row under it but still counts.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, list.viewport()->height() - 5));
    EXPECT_EQ(doubleClicks.count(), 2);
}

} // namespace
