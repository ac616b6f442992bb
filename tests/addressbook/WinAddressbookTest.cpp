/*
 * Drives the address book window with mouse and key events and compares what its lists show with
 * what the database holds. SetUp stores two groups and four contacts before a window exists;
 * open() then shows the window, and the other helpers find its controls by name and act on them.
 * The order of calls matters: an answer to a question is given before the click that asks it, and
 * a closed window is gone only once its deferred deletion has been delivered. Expected texts carry
 * the contact counts of the groups, so they change as a test adds or deletes contacts.
 */
#include "addressbook/winAddressbook.h"
#include "addressbook/CsvImportTask.h"
#include "addressbook/CsvPreviewModel.h"
#include "addressbook/GroupList.h"
#include "controls/DWSearchField.h"
#include "controls/ListBox.h"
#include "core/AppWindows.h"
#include "core/Translations.h"

#include "testkit/AddressbookRows.h"
#include "testkit/AppFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

namespace {

using namespace AddressbookRows;

const QString allContacts = QStringLiteral("All Contacts");

// Reads one column through the model's display data, so a group comes out with its count, as in
// "Freunde (2)", and the order is that of the rows in the list.
QStringList rowTexts(const QAbstractItemView& list, int column = 0)
{
    QStringList out;
    const QAbstractItemModel* model = list.model();
    for (int row = 0; row < model->rowCount(); ++row)
        out.append(model->index(row, column).data().toString());
    return out;
}

// Every cell of every row of a list, as shown.
QStringList cells(const QAbstractItemView& list)
{
    QStringList out;
    const QAbstractItemModel* model = list.model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList texts;
        for (int column = 0; column < model->columnCount(); ++column)
            texts.append(model->index(row, column).data().toString());
        out.append(texts.join(QLatin1Char('|')));
    }
    return out;
}

// Turns "Adler|Mayer" into two entries. An empty text would give a list of one empty string, not
// an empty list, so tests for an empty list compare with QStringList() instead.
QStringList split(const char* names)
{
    return QString::fromUtf8(names).split(QLatin1Char('|'));
}

// Gives each test the same four contacts: Mayer and Adler in Freunde, Koch in Arbeit, and Zorn,
// stored without naming a group. Many expected counts and row numbers below rest on exactly these
// rows, so a contact added here shifts them throughout.
class WinAddressbookTest : public AppFixture
{
protected:
    void SetUp() override
    {
        // Has to come first: the groups and contacts below are written through the database that
        // db() returns.
        ASSERT_TRUE(m_app.CreateDBprefs());
        m_friends = group(db(), QStringLiteral("Freunde"));
        m_work = group(db(), QStringLiteral("Arbeit"));
        contact(db(), QStringLiteral("Mayer"), QStringLiteral("Hans"), QStringLiteral("Bau AG"),
                QStringLiteral("0049160123456"), QString::number(m_friends));
        contact(db(), QStringLiteral("Adler"), QStringLiteral("Marta"), {}, QStringLiteral("0049170111"),
                QString::number(m_friends));
        contact(db(), QStringLiteral("Koch"), QStringLiteral("Karl"), QStringLiteral("Firma Koch"),
                QStringLiteral("0049180222"), QString::number(m_work));
        // The texts hold markup, quotes and LIKE wildcards on purpose, for the tests of display
        // and search. The leading "<" sorts before letters, which puts this contact in row 0 of
        // the full list and Adler in row 1.
        contact(db(), QStringLiteral("<b>Zorn</b> \"Z\""), QStringLiteral("50% _x_"), QStringLiteral("O'Neil"),
                QStringLiteral("0049190333"));
    }

    Database& db() { return m_app.DBprefs(); }

    winAddressbook& open()
    {
        m_windows.show(AppWindows::Window::Addressbook);
        winAddressbook* window = winAddressbook::existing();
        // The function returns a reference, and googletest's fatal ASSERT macros work only in
        // functions that return void, hence EXPECT.
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return *window;
    }

    void reopen()
    {
        winAddressbook* window = winAddressbook::existing();
        ASSERT_NE(window, nullptr);
        window->close();
        // close() leaves the deletion as a posted event. Delivering it here destroys the window;
        // otherwise existing() would still find the old one, and open() would show that instead of
        // a window that reads its lists from the database anew.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(winAddressbook::existing(), nullptr);
        open();
    }

    // Looks the control up on each call instead of keeping a reference, so contacts(), groups()
    // and the others go on working after reopen() has replaced the window. A reference a test
    // keeps itself does not survive that.
    template <typename T> T& get(const char* name) { return openControl<winAddressbook, T>(name); }
    ListBox& contacts() { return get<ListBox>("listboxAddress"); }
    GroupList& groups() { return get<GroupList>("listboxGroup"); }
    DWSearchField& field() { return get<DWSearchField>("SearchAddressbook"); }
    QToolButton& bevel(const char* name) { return get<QToolButton>(name); }
    QStringList names() { return rowTexts(contacts()); }

    // visualRect() is in viewport coordinates, so the click goes to the viewport and not to the
    // list widget. It lands in the middle of column 0; with the Control modifier it adds the row
    // to the selection.
    void click(ListBox& list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers,
                          list.visualRect(list.model()->index(row, 0)).center());
    }
    // Matches the whole text including the count: after a contact joins Freunde, "Freunde (2)" is
    // no longer found and the caller has to ask for "Freunde (3)". A text that is missing gives
    // row -1 and fails here.
    void chooseGroup(const QString& text)
    {
        const int row = static_cast<int>(rowTexts(groups()).indexOf(text));
        ASSERT_GE(row, 0) << text.toStdString();
        click(groups(), row);
        ASSERT_EQ(groups().ListIndex(), row);
    }
    // Key events reach the field reliably only in an active window, and both activation and focus
    // may arrive later through the event loop, so each is waited for before a test types.
    void focusSearch()
    {
        winAddressbook* window = winAddressbook::existing();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        field().setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([this] { return field().model().HasFocus(); }));
    }
    // An open cell editor has the keyboard focus, so it is found as the focus widget. The result
    // is null when something other than a line edit has the focus. Tab moves on to another cell,
    // so call this again after each key rather than keep the pointer.
    [[nodiscard]] QLineEdit* editor() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    // Selects the old text first so that the new one replaces it. The edit stays open: the caller
    // ends it with Return, Tab or closeOpenEditor().
    void type(const QString& text)
    {
        QLineEdit* e = editor();
        ASSERT_NE(e, nullptr);
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // Renames the group of the current row as the user does: F2, the new name, Return.
    void renameCurrentGroup(const QString& name)
    {
        groups().setFocus();
        QTest::keyClick(&groups(), Qt::Key_F2);
        ASSERT_TRUE(groups().isEditing());
        type(name);
        QTest::keyClick(editor(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !groups().isEditing(); }));
    }

    // Ids of the two groups, set anew in each SetUp. The contacts' group_id takes them as text,
    // which is why they go through QString::number there, while a query on groups binds the number
    // itself.
    qint64 m_friends = 0;
    qint64 m_work = 0;
};

TEST_F(WinAddressbookTest, OpensWithTheGroupsAndEveryContactByName)
{
    winAddressbook& window = open();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Adressbuch"));
    EXPECT_EQ(window.size(), QSize(637, 340));
    EXPECT_EQ(window.minimumSize(), QSize(480, 340));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    // The total of 4 exceeds the 1 and 2 of the groups below it because Zorn was stored without a
    // group and is counted under all contacts alone.
    EXPECT_EQ(rowTexts(groups()), split("All Contacts (4)|Arbeit (1)|Freunde (2)"));
    EXPECT_EQ(groups().ListIndex(), 0);
    EXPECT_EQ(groups().model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Gruppe"));
    EXPECT_TRUE(groups().isColumnHidden(1));

    // Stored text shows exactly as stored, markup and quotes included.
    EXPECT_EQ(names(), split("<b>Zorn</b> \"Z\"|Adler|Koch|Mayer"));
    EXPECT_EQ(rowTexts(contacts(), 1), split("50% _x_|Marta|Karl|Hans"));
    EXPECT_EQ(rowTexts(contacts(), 3), split("0049190333|0049170111|0049180222|0049160123456"));
    QStringList headings;
    for (int column = 0; column < 4; ++column)
        headings.append(contacts().model()->headerData(column, Qt::Horizontal).toString());
    EXPECT_EQ(headings, split("Name|Vorname|Firma|Nummer"));
    EXPECT_TRUE(contacts().isColumnHidden(4));
    EXPECT_EQ(contacts().selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(contacts().verticalHeader()->defaultSectionSize(), 20);

    EXPECT_EQ(get<QPushButton>("btnAdd").text(), QStringLiteral("OK"));
    EXPECT_TRUE(get<QPushButton>("btnAdd").isEnabled());
    EXPECT_TRUE(bevel("bevelEditAdressbook").isVisible());
    EXPECT_FALSE(bevel("bevelEditAdressbook").isChecked());
    for (const char* hidden : {"bevelAddContact", "bevelDeleteContact", "bevelAddGroup", "bevelDeleteGroup"})
        EXPECT_FALSE(bevel(hidden).isVisible()) << hidden;

    EXPECT_EQ(field().PlaceHolder(), QStringLiteral("Suche"));
    EXPECT_TRUE(field().HasMenu());
    EXPECT_TRUE(field().HasCancelButton());
    EXPECT_TRUE(field().LiveSearch());
    EXPECT_EQ(field().geometry(), QRect(397, 10, 220, 31));
}

TEST_F(WinAddressbookTest, GrowsWithTheWindowKeepingTheFourColumnsEqual)
{
    winAddressbook& window = open();
    window.resize(837, 440);
    // The window grew from 637 x 340 to 837 x 440. The contact list takes the width the groups
    // leave, 837 - 140 = 697, and both lists take the height between the 48 pixels above and the
    // 60 below, 440 - 48 - 60 = 332.
    EXPECT_EQ(contacts().geometry(), QRect(140, 48, 697, 332));
    EXPECT_EQ(groups().geometry(), QRect(0, 48, 140, 332));
    // The search field keeps its size and its distance of 20 pixels from the right edge: 837 - 20
    // - 220 = 597. At the opening width the same sum gives 637 - 20 - 220 = 397.
    EXPECT_EQ(field().geometry(), QRect(597, 10, 220, 31));
    EXPECT_EQ(get<QPushButton>("btnAdd").geometry(), QRect(737, 398, 80, 20));
    // The division rounds down, so up to three pixels can be left over; the comparison therefore
    // covers the first three columns and leaves out the fourth.
    const int quarter = contacts().viewport()->width() / 4;
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(contacts().columnWidth(column), quarter) << column;
    EXPECT_TRUE(contacts().isColumnHidden(4));
}

TEST_F(WinAddressbookTest, EvenRowsAreShadedButTheSelectedOne)
{
    open();
    // Samples the cell's background from a picture of the viewport, three pixels inside the right
    // edge of the second column rather than in the middle, where the pixel could belong to a
    // letter.
    const auto colourOf = [this](int row) {
        const QImage image = contacts().viewport()->grab().toImage();
        const QRect cell = contacts().visualRect(contacts().model()->index(row, 1));
        return image.pixelColor(cell.left() + cell.width() - 3, cell.center().y());
    };
    const QColor shade(0xF1, 0xF5, 0xFA);
    EXPECT_EQ(colourOf(0), shade);
    EXPECT_NE(colourOf(1), shade);
    EXPECT_EQ(colourOf(2), shade);
    click(contacts(), 2);
    EXPECT_NE(colourOf(2), shade);
    EXPECT_EQ(colourOf(0), shade);
    // Selecting row 1 takes the selection off row 2, whose shade has to come back. Rows count from
    // 0 here, so the shaded ones are 0 and 2.
    click(contacts(), 1);
    EXPECT_EQ(colourOf(2), shade);
}

TEST_F(WinAddressbookTest, ChoosingAGroupListsItsContacts)
{
    open();
    // The window opens on all contacts, which cannot be deleted; the button follows the chosen row
    // and is disabled again when that row is chosen at the end.
    EXPECT_FALSE(bevel("bevelDeleteGroup").isEnabled());
    chooseGroup(QStringLiteral("Freunde (2)"));
    EXPECT_EQ(names(), split("Adler|Mayer"));
    EXPECT_TRUE(bevel("bevelDeleteGroup").isEnabled());
    chooseGroup(QStringLiteral("Arbeit (1)"));
    EXPECT_EQ(names(), split("Koch"));
    chooseGroup(QStringLiteral("All Contacts (4)"));
    EXPECT_EQ(names().size(), 4);
    EXPECT_FALSE(bevel("bevelDeleteGroup").isEnabled());
}

TEST_F(WinAddressbookTest, TypingSearchesWithinTheGroupAndEscapeBringsItBack)
{
    open();
    focusSearch();
    QTest::keyClicks(&field(), QStringLiteral("mA"));
    // The search ignores case and looks beyond the name: Adler matches by the first name Marta,
    // Koch by the company Firma Koch, and Mayer by the name itself.
    EXPECT_EQ(names(), split("Adler|Koch|Mayer"));

    // Another group lists in full; the text stays and the next edit searches the new group.
    chooseGroup(QStringLiteral("Freunde (2)"));
    EXPECT_EQ(names(), split("Adler|Mayer"));
    EXPECT_EQ(field().Text(), QStringLiteral("mA"));
    focusSearch();
    QTest::keyClick(&field(), Qt::Key_R);
    // The field now holds "mAr", which matches Marta but not Mayer. Had the key replaced the text,
    // a lone "r" would have matched both Adler and Mayer, so one row shows that the letter was
    // appended and the new group searched.
    EXPECT_EQ(names(), split("Adler"));

    QTest::keyClick(&field(), Qt::Key_Escape);
    EXPECT_EQ(field().Text(), QString());
    EXPECT_EQ(names(), split("Adler|Mayer"));

    // Blanks alone end with the whole group.
    QTest::keyClicks(&field(), QStringLiteral("  "));
    EXPECT_EQ(names(), split("Adler|Mayer"));
    QTest::keyClick(&field(), Qt::Key_Escape);

    // Wildcards and quotes as the database's LIKE takes them.
    chooseGroup(QStringLiteral("All Contacts (4)"));
    focusSearch();
    QTest::keyClicks(&field(), QStringLiteral("'n"));
    // The quote is matched as a plain character, found in the company O'Neil, again without regard
    // to case.
    EXPECT_EQ(names(), split("<b>Zorn</b> \"Z\""));
    QTest::keyClick(&field(), Qt::Key_Escape);
    QTest::keyClicks(&field(), QStringLiteral("%"));
    // The percent sign works as a wildcard and matches all four contacts. Taken literally it would
    // find just one, whose first name is "50% _x_".
    EXPECT_EQ(names().size(), 4);
}

TEST_F(WinAddressbookTest, TheCancelButtonBringsTheGroupBack)
{
    open();
    focusSearch();
    QTest::keyClicks(&field(), QStringLiteral("koch"));
    EXPECT_EQ(names(), split("Koch"));
    // The field draws its cancel button itself, so the click is aimed by position, 15 pixels in
    // from the right edge. A change to the field's layout has to be followed here and in the click
    // on the search menu.
    QTest::mouseClick(&field(), Qt::LeftButton, {}, QPoint(field().width() - 15, 15));
    EXPECT_EQ(field().Text(), QString());
    EXPECT_EQ(names().size(), 4);
}

TEST_F(WinAddressbookTest, TheSearchMenuShowsTheSameFiveRowsEachTime)
{
    open();
    focusSearch();
    // The second round would reveal rows added to the menu again at each opening, or an order that
    // changes between openings.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        QTest::mouseClick(&field(), Qt::LeftButton, {}, QPoint(18, 15));
        auto* menu = field().findChild<QMenu*>();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        QStringList rows;
        // A separator is recorded as "-" so that its place among the rows is compared too.
        for (const QAction* row : menu->actions())
            rows.append(row->isSeparator() ? QStringLiteral("-") : row->text());
        EXPECT_EQ(rows, split("Name|Vorname|Firma|-|Alles"));
        menu->close();
        focusSearch();
    }
}

TEST_F(WinAddressbookTest, OpeningItAgainBringsTheSameWindowWithItsState)
{
    winAddressbook& window = open();
    chooseGroup(QStringLiteral("Freunde (2)"));
    focusSearch();
    QTest::keyClicks(&field(), QStringLiteral("may"));
    m_windows.show(AppWindows::Window::Addressbook);
    // The addresses are compared, so a new window that merely restored the same text and group
    // would fail. Row 2 below is Freunde, after all contacts and Arbeit.
    EXPECT_EQ(winAddressbook::existing(), &window);
    EXPECT_EQ(field().Text(), QStringLiteral("may"));
    EXPECT_EQ(groups().ListIndex(), 2);
    EXPECT_EQ(names(), split("Mayer"));
}

TEST_F(WinAddressbookTest, EditModeShowsTheEditButtonsAndLocksOk)
{
    open();
    // Taken before the first toggle and compared after the last, to show that switching edit mode
    // on and off writes nothing to the contacts.
    const QStringList before = column(db(), QStringLiteral("SELECT name || first_name || phone FROM addressbook"));
    bevel("bevelEditAdressbook").click();
    for (const char* shown : {"bevelAddContact", "bevelDeleteContact", "bevelAddGroup", "bevelDeleteGroup"})
        EXPECT_TRUE(bevel(shown).isVisible()) << shown;
    EXPECT_FALSE(get<QPushButton>("btnAdd").isEnabled());
    bevel("bevelEditAdressbook").click();
    for (const char* hidden : {"bevelAddContact", "bevelDeleteContact", "bevelAddGroup", "bevelDeleteGroup"})
        EXPECT_FALSE(bevel(hidden).isVisible()) << hidden;
    EXPECT_TRUE(get<QPushButton>("btnAdd").isEnabled());
    EXPECT_EQ(column(db(), QStringLiteral("SELECT name || first_name || phone FROM addressbook")), before);
}

TEST_F(WinAddressbookTest, NothingCanBeEditedOutsideEditMode)
{
    winAddressbook& window = open();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    click(contacts(), 1);
    contacts().setFocus();
    QTest::keyClick(&contacts(), Qt::Key_F2);
    // A plain letter is tried besides F2 because an item view can also be set to open its editor
    // on any key.
    QTest::keyClick(&contacts(), Qt::Key_X);
    // A second click on a selected cell would open its editor after the double-click time.
    click(contacts(), 1);
    // The extra 100 ms let an editor that opens after a delay appear; checking at once would pass
    // even if one were about to open.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
    EXPECT_FALSE(contacts().isEditing());
    EXPECT_FALSE(groups().isEditing());
    EXPECT_EQ(names(), split("<b>Zorn</b> \"Z\"|Adler|Koch|Mayer"));
    // Row 1 is a real group. Row 0, all contacts, cannot be renamed even in edit mode, so it would
    // prove nothing here.
    groups().setListIndex(1);
    QTest::keyClick(&groups(), Qt::Key_F2);
    EXPECT_FALSE(groups().isEditing());
}

TEST_F(WinAddressbookTest, AContactAddedAndTypedWithTabIsStoredInTheChosenGroup)
{
    open();
    chooseGroup(QStringLiteral("Freunde (2)"));
    bevel("bevelEditAdressbook").click();
    bevel("bevelAddContact").click();

    // The new row is last, its name open for editing; the group list shows the new count and no selection.
    ASSERT_EQ(names().size(), 3);
    ASSERT_TRUE(contacts().isEditing());
    EXPECT_EQ(contacts().editedCell().row(), 2);
    EXPECT_EQ(contacts().editedCell().column(), 0);
    // The counts have risen before a letter is typed: the click on the button stores the new
    // contact at once, and the typing that follows only changes it.
    EXPECT_EQ(rowTexts(groups()), split("All Contacts (5)|Arbeit (1)|Freunde (3)"));
    EXPECT_EQ(groups().ListIndex(), -1);

    type(QStringLiteral("Neumann"));
    // Tab stores the cell and opens the next one in the row, so the next type() finds a new
    // editor. The four columns are filled in order: name, first name, company, number.
    QTest::keyClick(editor(), Qt::Key_Tab);
    type(QStringLiteral("Nina"));
    QTest::keyClick(editor(), Qt::Key_Tab);
    type(QStringLiteral("Kita \"Sonne\""));
    QTest::keyClick(editor(), Qt::Key_Tab);
    EXPECT_EQ(contacts().editedCell().column(), 3);
    type(QStringLiteral("0049151777"));
    // Tab in the number ends the editing there: it never wraps to the next row or the hidden id.
    QTest::keyClick(editor(), Qt::Key_Tab);
    EXPECT_FALSE(contacts().isEditing());
    bevel("bevelEditAdressbook").click();

    // A new window reads its rows from the database, so the checks below show what was stored and
    // not what the old model still held. The group is now found under its new count, 3.
    reopen();
    chooseGroup(QStringLiteral("Freunde (3)"));
    EXPECT_EQ(names(), split("Adler|Mayer|Neumann"));
    EXPECT_EQ(rowTexts(contacts(), 1).at(2), QStringLiteral("Nina"));
    EXPECT_EQ(rowTexts(contacts(), 2).at(2), QStringLiteral("Kita \"Sonne\""));
    EXPECT_EQ(rowTexts(contacts(), 3).at(2), QStringLiteral("0049151777"));
}

// Each add rebuilds the group list without a selection; the next one still goes to the group the list shows.
TEST_F(WinAddressbookTest, EveryContactAddedJoinsTheGroupTheListShows)
{
    // Created before open(), so that the window already lists it, with a count of 0.
    const qint64 south = group(db(), QStringLiteral("Stammkunden Süd"));
    struct Case
    {
        const char* name;
        QString chosen;
        QString groupId;
        QString listed;
    };
    // The order of the cases matters. The first raises the four contacts to seven, which is the
    // count the second looks for before it adds three more to reach ten. A contact added under all
    // contacts is stored with group id 1.
    const Case cases[] = {
        {"a group chosen", QStringLiteral("Stammkunden Süd (0)"), QString::number(south),
         QStringLiteral("Stammkunden Süd (3)")},
        {"all contacts chosen", QStringLiteral("All Contacts (7)"), QStringLiteral("1"),
         QStringLiteral("All Contacts (10)")},
    };
    open();
    bevel("bevelEditAdressbook").click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chooseGroup(c.chosen);
        // New rows are appended below the sorted ones, so the list equals this snapshot followed
        // by the three names in the order they were added.
        const QStringList before = names();
        const QStringList added = {QStringLiteral("Erster"), QStringLiteral("Zweiter"), QStringLiteral("Dritter")};
        for (const QString& name : added) {
            bevel("bevelAddContact").click();
            ASSERT_TRUE(contacts().isEditing());
            type(name);
            QTest::keyClick(editor(), Qt::Key_Return);
            ASSERT_TRUE(QTest::qWaitFor([this] { return !contacts().isEditing(); }));
            EXPECT_EQ(groups().ListIndex(), -1);
        }
        EXPECT_EQ(names(), before + added);
        // The three highest ids belong to the contacts just added, so rows of the earlier case do
        // not enter the comparison.
        EXPECT_EQ(column(db(), QStringLiteral("SELECT group_id FROM addressbook ORDER BY id DESC LIMIT 3")),
                  (QStringList{c.groupId, c.groupId, c.groupId}));

        // Chosen again, the group lists every one of them.
        chooseGroup(QStringLiteral("Arbeit (1)"));
        // The list shows "Stammkunden Süd (3)" or "All Contacts (10)" only if all three contacts
        // were counted, so finding the row is already part of the check.
        chooseGroup(c.listed);
        for (const QString& name : added)
            EXPECT_TRUE(names().contains(name)) << name.toStdString();
    }
}

// A search while no group row is selected, and its cancel, stay within the group the list shows.
TEST_F(WinAddressbookTest, ASearchAfterAnAddStaysInTheListedGroup)
{
    open();
    chooseGroup(QStringLiteral("Freunde (2)"));
    bevel("bevelEditAdressbook").click();
    bevel("bevelAddContact").click();
    type(QStringLiteral("Abend"));
    // The name was typed but not confirmed with Return. Leaving edit mode has to end and store the
    // edit, or the search below could not find Abend.
    bevel("bevelEditAdressbook").click();
    ASSERT_EQ(groups().ListIndex(), -1);

    focusSearch();
    QTest::keyClicks(&field(), QStringLiteral("a"));
    // A search across all contacts would also list Koch, whose first name Karl holds an "a"; that
    // he is missing shows that the search kept to Freunde although no group row is selected.
    EXPECT_EQ(names(), split("Abend|Adler|Mayer"));
    QTest::keyClick(&field(), Qt::Key_Escape);
    EXPECT_EQ(names(), split("Abend|Adler|Mayer"));
}

// Qt would move the selection to the row that takes the deleted one's place; no row is selected instead,
// the contact list keeps what it showed, and the next contact added joins all contacts.
TEST_F(WinAddressbookTest, AfterAGroupIsDeletedNoRowIsSelectedAndTheNextContactJoinsAllContacts)
{
    struct Case
    {
        const char* name;
        QString deleted;
        QStringList listed;
        QStringList groupsLeft;
    };
    const Case cases[] = {
        {"a group with one below", QStringLiteral("Arbeit (1)"), split("Koch"), split("All Contacts (4)|Freunde (2)")},
        {"the last group", QStringLiteral("Freunde (2)"), split("Adler|Mayer"), split("All Contacts (4)|Arbeit (1)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts from the same state: this removes the nameless contact the round
        // before added, and the next statement removes all groups but all contacts, id 1. The two
        // groups are then created anew and their contacts assigned to the new ids.
        ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM addressbook WHERE name = ''")));
        ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM groups WHERE id > 1")));
        m_friends = group(db(), QStringLiteral("Freunde"));
        m_work = group(db(), QStringLiteral("Arbeit"));
        ASSERT_TRUE(db().execute(QStringLiteral("UPDATE addressbook SET group_id = ? WHERE name IN ('Mayer', 'Adler')"),
                                 {QString::number(m_friends)}));
        ASSERT_TRUE(db().execute(QStringLiteral("UPDATE addressbook SET group_id = ? WHERE name = 'Koch'"),
                                 {QString::number(m_work)}));
        open();
        bevel("bevelEditAdressbook").click();
        chooseGroup(c.deleted);
        // The answer is set before the click because the question is asked, and has to be
        // answered, while the click is being handled.
        m_test.dialogs.answer(true);
        bevel("bevelDeleteGroup").click();

        EXPECT_EQ(rowTexts(groups()), c.groupsLeft);
        EXPECT_EQ(groups().ListIndex(), -1);
        EXPECT_EQ(names(), c.listed);
        // "−" deletes no other group: nothing is asked (an unexpected question fails the test) and nothing goes.
        bevel("bevelDeleteGroup").click();
        // The count still stands at 1, from the first click, so the second one asked nothing.
        EXPECT_EQ(m_test.dialogs.questions().size(), 1);
        EXPECT_EQ(rowTexts(groups()), c.groupsLeft);

        bevel("bevelAddContact").click();
        // Nothing was typed, so the contact keeps its empty name. That gives the list its extra
        // empty row, lets the queries find it, and is what the clean-up at the start of the next
        // round looks for.
        contacts().closeOpenEditor();
        EXPECT_EQ(names(), c.listed + QStringList{QString()});
        EXPECT_EQ(column(db(), QStringLiteral("SELECT group_id FROM addressbook WHERE name = ''")),
                  QStringList{QStringLiteral("1")});
        EXPECT_EQ(rowTexts(groups()).at(0), QStringLiteral("All Contacts (5)"));

        winAddressbook::existing()->close();
        // The window must be destroyed before the next round changes the tables, so that open()
        // builds a new one from them. Clearing the dialogs afterwards sets the number of questions
        // back, on which the check for exactly one relies.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_test.dialogs.clear();
    }
}

TEST_F(WinAddressbookTest, EditingOneFieldStoresAllFourAsTheyStand)
{
    open();
    bevel("bevelEditAdressbook").click();
    // Changed behind the window's back: the next save of the row writes back what the list shows.
    ASSERT_TRUE(db().execute(QStringLiteral("UPDATE addressbook SET name = 'Anders' WHERE name = 'Adler'")));
    // Row 1 is Adler, since Zorn sorts first, and column 1 is the first name. The list still shows
    // the name Adler although the database now says Anders.
    contacts().EditCell(1, 1);
    type(QStringLiteral("Martha"));
    contacts().closeOpenEditor();
    // The name is Adler again because saving one cell writes the whole row as shown. In SQL a NULL
    // operand makes the whole concatenation NULL, so the match also shows that the company was
    // written as empty text.
    EXPECT_EQ(column(db(), QStringLiteral("SELECT name || '/' || first_name || '/' || company || '/' || phone "
                                          "FROM addressbook WHERE phone = '0049170111'")),
              QStringList{QStringLiteral("Adler/Martha//0049170111")});
    EXPECT_EQ(column(db(), QStringLiteral("SELECT first_name FROM addressbook WHERE name = 'Mayer'")),
              QStringList{QStringLiteral("Hans")});
}

TEST_F(WinAddressbookTest, DeleteAsksFirstAndRebuildsTheGroups)
{
    open();
    chooseGroup(QStringLiteral("Freunde (2)"));
    bevel("bevelEditAdressbook").click();
    click(contacts(), 1);

    m_test.dialogs.answer(false);
    bevel("bevelDeleteContact").click();
    EXPECT_EQ(m_test.dialogs.questions(), QStringList{Translations::WantToDelete()});
    EXPECT_EQ(m_test.dialogs.questions().at(0), QStringLiteral("Möchten Sie diesen Eintrag wirklich löschen?"));
    EXPECT_EQ(names(), split("Adler|Mayer"));
    // Even a declined deletion rebuilds the group list, which leaves no row selected. The contact
    // list keeps showing the group, so the next click still finds Mayer in row 1.
    EXPECT_EQ(groups().ListIndex(), -1);

    click(contacts(), 1);
    m_test.dialogs.answer(true);
    bevel("bevelDeleteContact").click();
    EXPECT_EQ(names(), split("Adler"));
    EXPECT_EQ(rowTexts(groups()), split("All Contacts (3)|Arbeit (1)|Freunde (1)"));
    EXPECT_TRUE(column(db(), QStringLiteral("SELECT id FROM addressbook WHERE name = 'Mayer'")).isEmpty());

    // With nothing selected nothing is asked, and the groups are still rebuilt.
    contacts().clearSelection();
    bevel("bevelDeleteContact").click();
    // The two questions are those of the declined and the accepted deletion; the click without a
    // selection added none.
    EXPECT_EQ(m_test.dialogs.questions().size(), 2);
}

TEST_F(WinAddressbookTest, ARenamedGroupKeepsItsBareName)
{
    winAddressbook& window = open();
    bevel("bevelEditAdressbook").click();
    chooseGroup(QStringLiteral("Freunde (2)"));
    window.activateWindow();
    groups().setFocus();
    QTest::keyClick(&groups(), Qt::Key_F2);
    ASSERT_TRUE(groups().isEditing());
    ASSERT_NE(editor(), nullptr);
    // The editor opens on the bare name although the row shows "Freunde (2)", so the count cannot
    // find its way into the stored name.
    EXPECT_EQ(editor()->text(), QStringLiteral("Freunde"));
    type(QStringLiteral("Familie"));
    QTest::keyClick(editor(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !groups().isEditing(); }));
    EXPECT_EQ(rowTexts(groups()).at(2), QStringLiteral("Familie (2)"));
    EXPECT_EQ(column(db(), QStringLiteral("SELECT group_name FROM groups WHERE id = ?"), {m_friends}),
              QStringList{QStringLiteral("Familie")});
    reopen();
    EXPECT_EQ(rowTexts(groups()), split("All Contacts (4)|Arbeit (1)|Familie (2)"));
    // All contacts is never renamed.
    bevel("bevelEditAdressbook").click();
    groups().setListIndex(0);
    QTest::keyClick(&groups(), Qt::Key_F2);
    EXPECT_FALSE(groups().isEditing());
}

TEST_F(WinAddressbookTest, GroupsAreAddedNamedAndDeletedAfterTheQuestion)
{
    open();
    bevel("bevelEditAdressbook").click();
    bevel("bevelAddGroup").click();
    ASSERT_TRUE(groups().isEditing());
    // The new group takes row 3, below all contacts, Arbeit and Freunde, rather than its place in
    // the alphabet.
    EXPECT_EQ(groups().editedCell().row(), 3);
    // The editor starts empty although the group is already stored: the query below finds it under
    // the name "New Group" until the edit is confirmed.
    EXPECT_EQ(editor()->text(), QString());
    EXPECT_EQ(column(db(), QStringLiteral("SELECT group_name FROM groups ORDER BY id DESC LIMIT 1")),
              QStringList{QStringLiteral("New Group")});
    type(QStringLiteral("Verein"));
    QTest::keyClick(editor(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !groups().isEditing(); }));
    EXPECT_EQ(column(db(), QStringLiteral("SELECT group_name FROM groups ORDER BY id DESC LIMIT 1")),
              QStringList{QStringLiteral("Verein")});
    // The row shows the name without a count, unlike the groups that were listed when the window
    // opened.
    EXPECT_EQ(rowTexts(groups()).at(3), QStringLiteral("Verein"));

    chooseGroup(QStringLiteral("Freunde (2)"));
    m_test.dialogs.answer(true);
    bevel("bevelDeleteGroup").click();
    // All contacts still counts 4, since deleting a group does not delete its members. The query
    // further down finds that both even keep the id of the deleted group.
    EXPECT_EQ(rowTexts(groups()), split("All Contacts (4)|Arbeit (1)|Verein"));
    EXPECT_TRUE(column(db(), QStringLiteral("SELECT id FROM groups WHERE id = ?"), {m_friends}).isEmpty());
    // Its contacts stay, under all contacts alone.
    EXPECT_EQ(column(db(), QStringLiteral("SELECT count(*) FROM addressbook WHERE group_id = ?"),
                     {QString::number(m_friends)}),
              QStringList{QStringLiteral("2")});

    chooseGroup(QStringLiteral("Arbeit (1)"));
    m_test.dialogs.answer(false);
    bevel("bevelDeleteGroup").click();
    // The declined deletion leaves all contacts, Arbeit and Verein.
    EXPECT_EQ(rowTexts(groups()).size(), 3);
}

// A new group's name is given as it is added; after that it is renamed in edit mode only.
TEST_F(WinAddressbookTest, AnAddedGroupIsRenamedOnlyWhileAddedOrInEditMode)
{
    winAddressbook& window = open();
    bevel("bevelEditAdressbook").click();
    bevel("bevelAddGroup").click();
    ASSERT_TRUE(groups().isEditing());
    type(QStringLiteral("Verein"));
    QTest::keyClick(editor(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !groups().isEditing(); }));
    // Edit mode ends here. The group was renameable while it was being added, and the F2 and the
    // plain letter that follow must no longer open an editor on it.
    bevel("bevelEditAdressbook").click();

    window.activateWindow();
    groups().setListIndex(3);
    groups().setFocus();
    QTest::keyClick(&groups(), Qt::Key_F2);
    EXPECT_FALSE(groups().isEditing());
    QTest::keyClicks(&groups(), QStringLiteral("x"));
    EXPECT_FALSE(groups().isEditing());
    EXPECT_EQ(rowTexts(groups()).at(3), QStringLiteral("Verein"));

    bevel("bevelEditAdressbook").click();
    // The same row accepts F2 once edit mode is on again, which shows that the earlier refusal
    // came from the mode and not from the row.
    renameCurrentGroup(QStringLiteral("Club"));
    EXPECT_EQ(column(db(), QStringLiteral("SELECT group_name FROM groups ORDER BY id DESC LIMIT 1")),
              QStringList{QStringLiteral("Club")});
}

// Return searches the text in the field again: rows stored meanwhile, by an import or another window, appear.
TEST_F(WinAddressbookTest, ReturnSearchesAgainOnTheSameText)
{
    open();
    focusSearch();
    QTest::keyClicks(&field(), QStringLiteral("koch"));
    EXPECT_EQ(names(), split("Koch"));
    contact(db(), QStringLiteral("Kochmann"), QStringLiteral("Eva"), {}, QStringLiteral("0049111"));
    EXPECT_EQ(names(), split("Koch"));
    QTest::keyClick(&field(), Qt::Key_Return);
    EXPECT_EQ(field().Text(), QStringLiteral("koch"));
    // Kochmann was stored after the first search and the text has not changed, so only the Return
    // can have brought the row in.
    EXPECT_EQ(names(), split("Koch|Kochmann"));
}

TEST_F(WinAddressbookTest, AFailedInsertAddsNoRow)
{
    open();
    // From here on the database refuses new rows in both tables, while reading goes on as before.
    refuseInserts(db(), "addressbook");
    refuseInserts(db(), "groups");
    bevel("bevelEditAdressbook").click();
    bevel("bevelAddContact").click();
    bevel("bevelAddGroup").click();
    EXPECT_EQ(names().size(), 4);
    EXPECT_FALSE(contacts().isEditing());
    EXPECT_EQ(rowTexts(groups()), split("All Contacts (4)|Arbeit (1)|Freunde (2)"));
    EXPECT_FALSE(groups().isEditing());
    // One message for each click, the contact's before the group's; neither failure keeps the
    // other button from trying.
    EXPECT_EQ(m_test.dialogs.messages(), (QStringList{QStringLiteral("Database Error: 19\n\nrefused"),
                                                      QStringLiteral("Database Error: 19\n\nrefused")}));
}

// Another program holds the file's write lock for longer than a write of the window waits: each write says why it
// failed, and the lists then show what is stored, an edit typed into a cell taken back.
TEST_F(WinAddressbookTest, AWriteThatFailsShowsTheDatabaseErrorAndTheListsShowWhatIsStored)
{
    // The window's writes give up sooner than the program's five seconds, so that the test does not take minutes.
    static const std::atomic<bool> never = false;
    db().setLockWait(100, never);
    // A second connection is needed because the lock keeps out other connections, not the one that
    // holds it.
    std::unique_ptr<Database> other = db().another();
    ASSERT_TRUE(other->connect());
    // Joins contacts and groups into one list so that a single comparison covers both tables. A
    // NULL company would turn the whole text of its row into NULL, hence the ifnull.
    const auto storedRows = [this] {
        return column(db(), QStringLiteral("SELECT id || '|' || name || '|' || first_name || '|' || "
                                           "ifnull(company, '') || '|' || phone || '|' || group_id FROM addressbook "
                                           "ORDER BY id")) +
               column(db(), QStringLiteral("SELECT id || '|' || group_name FROM groups ORDER BY id"));
    };
    struct Case
    {
        const char* name;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"a cell edited",
         [this] {
             contacts().EditCell(0, 1);
             type(QStringLiteral("Martha"));
             contacts().closeOpenEditor();
         }},
        {"a contact added", [this] { bevel("bevelAddContact").click(); }},
        {"a contact deleted",
         [this] {
             click(contacts(), 1);
             // The question has to be answered with yes, or the deletion would never reach the
             // locked database.
             m_test.dialogs.answer(true);
             bevel("bevelDeleteContact").click();
         }},
        {"a group added", [this] { bevel("bevelAddGroup").click(); }},
        {"a group renamed",
         [this] {
             winAddressbook::existing()->activateWindow();
             renameCurrentGroup(QStringLiteral("Familie"));
         }},
        {"a group deleted",
         [this] {
             m_test.dialogs.answer(true);
             bevel("bevelDeleteGroup").click();
         }},
    };
    const QStringList stored = storedRows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_test.dialogs.clear();
        open();
        chooseGroup(QStringLiteral("Freunde (2)"));
        bevel("bevelEditAdressbook").click();
        // Both snapshots are taken in edit mode, right before the write, so that any difference
        // afterwards comes from the failed write.
        const QStringList contactsShown = cells(contacts());
        const QStringList groupsShown = rowTexts(groups());
        // The lock is taken only now, after the window has been opened and its group chosen, and
        // given back straight after the write. That way the write alone meets it, and the reads
        // below run without it.
        ASSERT_TRUE(other->beginWriting());
        c.write();
        other->rollback();
        EXPECT_EQ(m_test.dialogs.messages(), QStringList{QStringLiteral("Database Error: 5\n\ndatabase is locked")});
        EXPECT_EQ(cells(contacts()), contactsShown);
        EXPECT_EQ(rowTexts(groups()), groupsShown);
        EXPECT_FALSE(contacts().isEditing());
        EXPECT_FALSE(groups().isEditing());
        EXPECT_EQ(storedRows(), stored);
        winAddressbook::existing()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// An import of a million lines stores them on its own thread, taking the file's write lock again right after each of
// its commits; meanwhile the user adds a contact and edits cells. Each write is stored at once: none waits for the
// lock until it gives up (five seconds, and the write is lost), nor for the import to end.
TEST_F(WinAddressbookTest, WritesWhileAnImportStoresAreStoredWithoutWaitingForTheImport)
{
    // Declared before the import task, which works from it, so it is destroyed after the task.
    CsvPreviewModel preview;
    ContactRows rows;
    for (int i = 0; i < 1000000; ++i) {
        const QByteArray number = QByteArray::number(i);
        rows.appendUtf8(0, {"Import" + number, "Vorname", "", "0049" + number});
    }
    preview.append(std::move(rows));
    CsvImportTask import(db(), preview);
    open();
    chooseGroup(QStringLiteral("Freunde (2)"));
    bevel("bevelEditAdressbook").click();
    int handled = 0;
    QObject::connect(&import, &CsvImportTask::progress, &import, [&](int gone) { handled = gone; });
    import.Run();
    // Storing, in a transaction that holds the lock.
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled > 0; }, 30000));
    // If the import had already ended, the short times measured below would prove nothing.
    ASSERT_TRUE(import.isRunning());

    // Measures a write from the call until it returns; the window's writes run within the click or
    // the closing of the editor, so a wait for the lock would show up here in full.
    const auto timed = [](const std::function<void()>& write) {
        QElapsedTimer clock;
        clock.start();
        write();
        return clock.elapsed();
    };
    // Far below the five seconds a write waits for a lock before it fails: the wait for the lock is a few
    // milliseconds, what remains is the window's own reading.
    constexpr qint64 boundMs = 2000;
    EXPECT_LT(timed([this] { bevel("bevelAddContact").click(); }), boundMs);
    ASSERT_TRUE(contacts().isEditing());
    type(QStringLiteral("Neumann"));
    EXPECT_LT(timed([this] { contacts().closeOpenEditor(); }), boundMs);
    // Row 0 of Freunde is Adler and column 1 the first name, the value the query after the import
    // looks up.
    contacts().EditCell(0, 1);
    type(QStringLiteral("Martha"));
    EXPECT_LT(timed([this] { contacts().closeOpenEditor(); }), boundMs);
    // The import is still storing after all three writes, so none of them waited for it to end.
    EXPECT_TRUE(import.isRunning());
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());

    import.Kill();
    // The task was stopped and did not run to its end, so the wait asks whether it still runs.
    // Only then is the number of rows it stored final for the count below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !import.isRunning(); }, 30000));
    EXPECT_EQ(column(db(), QStringLiteral("SELECT group_id FROM addressbook WHERE name = 'Neumann'")),
              QStringList{QString::number(m_friends)});
    EXPECT_EQ(column(db(), QStringLiteral("SELECT first_name FROM addressbook WHERE name = 'Adler'")),
              QStringList{QStringLiteral("Martha")});
    // Five contacts are not from the import: the four from SetUp and Neumann. The rest must be
    // exactly the rows the import counts as stored.
    EXPECT_EQ(column(db(), QStringLiteral("SELECT count(*) FROM addressbook")),
              QStringList{QString::number(5 + import.stored())});
}

// Adds the main window's receiver box, which takes the number of a picked contact. A pick closes
// the address book, so these tests deliver the deferred deletion and then expect no window to
// exist.
class WinAddressbookPick : public WinAddressbookTest
{
protected:
    QComboBox& receiver() { return mainControl<QComboBox>(QStringLiteral("cmbReceiver")); }
};

TEST_F(WinAddressbookPick, OkHandsTheTopmostSelectedNumberToTheMainWindow)
{
    receiver().setEditText(QStringLiteral("alt"));
    open();
    // A contact added since the main window filled its list appears in it after the pick.
    contact(db(), QStringLiteral("Spät"), {}, {}, QStringLiteral("0049111"));
    // The rows are selected from the bottom up, 3, 2, 1, so the topmost row is not the first one
    // clicked. Row 1 is Adler, whose number the receiver has to show.
    click(contacts(), 3);
    click(contacts(), 2, Qt::ControlModifier);
    click(contacts(), 1, Qt::ControlModifier);
    get<QPushButton>("btnAdd").click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(winAddressbook::existing(), nullptr);
    EXPECT_EQ(receiver().currentText(), QStringLiteral("0049170111"));
    // The four contacts from SetUp and Spät, who was stored while the address book was open.
    EXPECT_EQ(receiver().count(), 5);
    EXPECT_GE(receiver().findText(QStringLiteral("Spät #0049111#")), 0);
}

TEST_F(WinAddressbookPick, ADoubleClickPicksEvenInEditMode)
{
    open();
    bevel("bevelEditAdressbook").click();
    const QPoint cell = contacts().visualRect(contacts().model()->index(3, 0)).center();
    // The single click selects row 3, Mayer, so that the double click has a contact to pick. In
    // edit mode it must pick as well, not open the cell for editing.
    QTest::mouseClick(contacts().viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(contacts().viewport(), Qt::LeftButton, {}, cell);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(winAddressbook::existing(), nullptr);
    EXPECT_EQ(receiver().currentText(), QStringLiteral("0049160123456"));
}

// A double click below the last row is a pick too; with no contact selected, the receiver stays.
TEST_F(WinAddressbookPick, ADoubleClickBelowTheLastRowPicks)
{
    receiver().setEditText(QStringLiteral("alt"));
    open();
    contact(db(), QStringLiteral("Spät"), {}, {}, QStringLiteral("0049111"));
    contacts().setListIndex(-1);
    const QRect last = contacts().visualRect(contacts().model()->index(contacts().model()->rowCount() - 1, 0));
    // Rows are 20 pixels high, so 30 pixels below the last one is clear of it. The two assertions
    // that follow make sure the point is still inside the viewport and on no row.
    const QPoint below(last.center().x(), last.bottom() + 30);
    ASSERT_LT(below.y(), contacts().viewport()->height());
    ASSERT_FALSE(contacts().indexAt(below).isValid());
    QTest::mouseDClick(contacts().viewport(), Qt::LeftButton, {}, below);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(winAddressbook::existing(), nullptr);
    // The text stays because no contact was selected. The check after it finds Spät in the box, so
    // the pick did take place and filled the list again.
    EXPECT_EQ(receiver().currentText(), QStringLiteral("alt"));
    EXPECT_GE(receiver().findText(QStringLiteral("Spät #0049111#")), 0);
}

TEST_F(WinAddressbookPick, ReturnPicksAndWithoutASelectionTheReceiverStays)
{
    receiver().setEditText(QStringLiteral("0049999"));
    winAddressbook& window = open();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    contacts().setFocus();
    // Nothing has been selected since the window opened. The window closes all the same, while the
    // receiver keeps its number and its four entries.
    QTest::keyClick(&contacts(), Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(winAddressbook::existing(), nullptr);
    EXPECT_EQ(receiver().currentText(), QStringLiteral("0049999"));
    EXPECT_EQ(receiver().count(), 4);
}

} // namespace
