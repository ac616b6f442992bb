/*
 * Runs the edit commands against real Qt widgets and checks the text and the system clipboard
 * afterwards. A table of closures hides the differences between four kinds of text control, so
 * that one test body loops over them all. Further tests trigger the entries of a menu bar in a
 * shown window, where the target is not passed in but is whichever widget has the focus. The
 * clipboard is shared by the whole application, so text left there by one step stays for the next,
 * and steps that depend on it set or fill it first.
 */
#include "controls/EditCommands.h"
#include "controls/DWSearchField.h"
#include "controls/MenuBar1.h"

#include "testkit/Windows.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The text of each kind of control, read and written the same way.
struct Control
{
    const char* kind;
    // Points at a member of the fixture and is not owned; the closures below capture that fixture,
    // so a Control must not outlive it.
    QWidget* widget;
    std::function<QString()> text;
    std::function<void(const QString&)> setText;
    // Takes a start and a length, not an end: (6, 4) in "Hallo Welt" selects "Welt". A length of 0
    // only places the cursor.
    std::function<void(int, int)> select;
    std::function<void(bool)> setReadOnly;
};

class EditCommandsOnControls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A combo box has a line edit only while it is editable, and the select and setReadOnly
        // closures call through lineEdit() without checking it for null.
        m_combo.setEditable(true);
        m_controls = {
            {"line edit", &m_field, [this] { return m_field.text(); }, [this](const QString& t) { m_field.setText(t); },
             [this](int from, int length) { m_field.setSelection(from, length); },
             [this](bool on) { m_field.setReadOnly(on); }},
            {"combo box", &m_combo, [this] { return m_combo.currentText(); },
             [this](const QString& t) { m_combo.setEditText(t); },
             [this](int from, int length) { m_combo.lineEdit()->setSelection(from, length); },
             [this](bool on) { m_combo.lineEdit()->setReadOnly(on); }},
            {"plain text area", &m_area, [this] { return m_area.toPlainText(); },
             [this](const QString& t) { m_area.setPlainText(t); },
             [this](int from, int length) { selectIn(m_area, from, length); },
             [this](bool on) { m_area.setReadOnly(on); }},
            {"rich text area", &m_rich, [this] { return m_rich.toPlainText(); },
             [this](const QString& t) { m_rich.setPlainText(t); },
             [this](int from, int length) { selectIn(m_rich, from, length); },
             [this](bool on) { m_rich.setReadOnly(on); }},
        };
    }

    // Gives the text areas the start and length selection that QLineEdit has built in. A template
    // serves both because QPlainTextEdit and QTextEdit share no text editing base class but have
    // the same cursor methods.
    template <typename Area> static void selectIn(Area& area, int from, int length)
    {
        // textCursor() returns a copy, so nothing changes on screen or for a command until
        // setTextCursor hands it back.
        QTextCursor cursor = area.textCursor();
        cursor.setPosition(from);
        // The first setPosition drops any old selection and sets the anchor; KeepAnchor then moves
        // only the cursor end, so (0, 5) spans positions 0 to 5.
        cursor.setPosition(from + length, QTextCursor::KeepAnchor);
        area.setTextCursor(cursor);
    }

    QLineEdit m_field;
    QComboBox m_combo;
    QPlainTextEdit m_area;
    QTextEdit m_rich;
    // Declared after the widgets it points to, so it is destroyed before them.
    std::vector<Control> m_controls;
};

// Each step starts from the text the last one left: "Hallo Welt" is cut to " Welt", restored by
// undo, pasted to "Welt Welt" and cleared to "Welt". Reordering the steps changes the expected
// values.
TEST_F(EditCommandsOnControls, CutCopyPasteClearSelectAllAndUndo)
{
    for (const Control& c : m_controls) {
        SCOPED_TRACE(c.kind);
        c.setText(QStringLiteral("Hallo Welt"));
        c.select(0, 5);
        EXPECT_TRUE(EditCommands::run(EditCommand::Cut, c.widget));
        EXPECT_EQ(c.text(), QStringLiteral(" Welt"));
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Hallo"));

        // Undo has to bring back the cut text itself; the next selection, four characters from 6,
        // relies on the full ten characters being there.
        EXPECT_TRUE(EditCommands::run(EditCommand::Undo, c.widget));
        EXPECT_EQ(c.text(), QStringLiteral("Hallo Welt"));

        c.select(6, 4);
        EXPECT_TRUE(EditCommands::run(EditCommand::Copy, c.widget));
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Welt"));
        // Paste replaces the selection instead of inserting beside it: "Hallo" gives way to
        // "Welt", and the blank at index 5 stays.
        c.select(0, 5);
        EXPECT_TRUE(EditCommands::run(EditCommand::Paste, c.widget));
        EXPECT_EQ(c.text(), QStringLiteral("Welt Welt"));

        // Five characters take in the blank after the first word, which is why the rest is "Welt"
        // and not " Welt".
        c.select(0, 5);
        EXPECT_TRUE(EditCommands::run(EditCommand::Clear, c.widget));
        EXPECT_EQ(c.text(), QStringLiteral("Welt"));

        EXPECT_TRUE(EditCommands::run(EditCommand::SelectAll, c.widget));
        EXPECT_TRUE(EditCommands::run(EditCommand::Copy, c.widget));
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Welt"));
    }
}

TEST_F(EditCommandsOnControls, ClearWithoutASelectionDeletesNothing)
{
    for (const Control& c : m_controls) {
        SCOPED_TRACE(c.kind);
        c.setText(QStringLiteral("Hallo"));
        // Puts the cursor between "Ha" and "llo" with nothing selected. A Clear that worked like
        // the Delete key would leave "Halo". The command still returns true, as the control is one
        // it can handle.
        c.select(2, 0);
        EXPECT_TRUE(EditCommands::run(EditCommand::Clear, c.widget));
        EXPECT_EQ(c.text(), QStringLiteral("Hallo"));
    }
}

TEST_F(EditCommandsOnControls, AReadOnlyControlIsCopiedButNotChanged)
{
    for (const Control& c : m_controls) {
        SCOPED_TRACE(c.kind);
        c.setText(QStringLiteral("Hallo Welt"));
        c.setReadOnly(true);
        // A known clipboard text makes a wrong paste visible, since it would turn the text into "X
        // Welt". It also differs from "Hallo", so the Copy at the end must really have written to
        // the clipboard.
        QApplication::clipboard()->setText(QStringLiteral("X"));
        for (EditCommand command : {EditCommand::Cut, EditCommand::Paste, EditCommand::Clear}) {
            // Selects again for each command, so that every one of them has text it could remove
            // or replace. Their return values are left open; only the unchanged text counts.
            c.select(0, 5);
            EditCommands::run(command, c.widget);
            EXPECT_EQ(c.text(), QStringLiteral("Hallo Welt"));
        }
        c.select(0, 5);
        EXPECT_TRUE(EditCommands::run(EditCommand::Copy, c.widget));
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Hallo"));
    }
}

TEST(EditCommandsOnOtherWidgets, AreRefused)
{
    QLabel label(QStringLiteral("Text"));
    EXPECT_FALSE(EditCommands::run(EditCommand::Copy, &label));
    EXPECT_FALSE(EditCommands::run(EditCommand::Copy, nullptr));
    // A combo box is not editable by default, so unlike the one in the fixture it has no line edit
    // to act on.
    QComboBox fixed;
    EXPECT_FALSE(EditCommands::run(EditCommand::Copy, &fixed));
}

// Uses two controls of different kinds, so that a command reaching the wrong one shows up in the
// text of the other.
TEST(EditMenuCommands, ActOnTheFocusedControl)
{
    QMainWindow window;
    auto* bar = new MenuBar1(&window);
    window.setMenuBar(bar);
    auto* page = new QWidget(&window);
    auto* layout = new QVBoxLayout(page);
    auto* first = new QLineEdit(QStringLiteral("erstes"), page);
    auto* second = new QPlainTextEdit(QStringLiteral("zweites"), page);
    layout->addWidget(first);
    layout->addWidget(second);
    window.setCentralWidget(page);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    second->setFocus();
    // Focus may arrive only after events are processed, and the menu entries would act on another
    // widget if they were triggered too early.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == second; }));

    bar->entry(QStringLiteral("EditSelectAll"))->trigger();
    bar->entry(QStringLiteral("EditCut"))->trigger();
    EXPECT_EQ(second->toPlainText(), QString());
    EXPECT_EQ(first->text(), QStringLiteral("erstes"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("zweites"));

    first->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == first; }));
    // Pasting happens at the cursor, so it goes to the end to get "erstes" + "zweites"; the paste
    // is then undone as a single step.
    first->setCursorPosition(static_cast<int>(first->text().size()));
    bar->entry(QStringLiteral("EditPaste"))->trigger();
    EXPECT_EQ(first->text(), QStringLiteral("ersteszweites"));
    bar->entry(QStringLiteral("EditUndo"))->trigger();
    EXPECT_EQ(first->text(), QStringLiteral("erstes"));
    window.close();
}

// The search field draws its own text; Select All by the menu or by its shortcut selects all of it, so that
// what is typed next replaces it.
TEST(EditMenuCommands, SelectAllSelectsTheWholeTextOfAFocusedSearchField)
{
    const struct
    {
        const char* name;
        // Receives both the bar and the field so that the two ways fit one signature; each case
        // uses just one of them.
        std::function<void(MenuBar1&, DWSearchField&)> selectAll;
    } cases[] = {
        {"menu item", [](MenuBar1& bar, DWSearchField&) { bar.entry(QStringLiteral("EditSelectAll"))->trigger(); }},
        {"shortcut", [](MenuBar1&, DWSearchField& field) { QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a fresh window, so no selection or text carries over from the one
        // before.
        QMainWindow window;
        auto* bar = new MenuBar1(&window);
        window.setMenuBar(bar);
        auto* field = new DWSearchField(&window);
        window.setCentralWidget(field);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }));
        field->setText(QStringLiteral("Müller"));

        c.selectAll(*bar, *field);
        EXPECT_EQ(field->SelText(), QStringLiteral("Müller"));
        // The first key replaces the selected "Müller" and the second is appended to it. With only
        // part of the text selected, some of the old letters would remain.
        QTest::keyClicks(field, QStringLiteral("Ko"));
        EXPECT_EQ(field->Text(), QStringLiteral("Ko"));
        window.close();
    }
}

} // namespace
