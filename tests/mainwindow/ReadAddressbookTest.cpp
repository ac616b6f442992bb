/*
 * Follows the addressbook texts from the database table to the receiver combo box.
 * ContactStore::receivers() reads the table and gives ReceiverRows with texts of the form "name
 * #phone#", and ReceiverBox::setRows() puts such rows into a QComboBox. The database tests run on
 * a temporary database and the box tests on rows made from literal texts, so a failure points to
 * one half. A box has to go through ReceiverBox::prepare() before it gets rows, and the typing
 * tests also need it in an active window with the focus in its line edit.
 */
#include "core/ContactStore.h"
#include "core/Database.h"
#include "mainwindow/ReceiverBox.h"

#include "testkit/TempDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test, so contacts added in one test can't appear
// in the next.
class ReadAddressbookRows : public ::testing::Test
{
protected:
    // Takes name and phone as QVariant so that a test can store NULL by passing QVariant(). First
    // name and company get fixed texts that must not turn up in the receiver texts. A failing
    // ASSERT here leaves this helper but not the calling test, which then runs on to its own
    // comparison.
    void addContact(const QVariant& name, const QVariant& phone, const QString& group = QStringLiteral("1"))
    {
        ASSERT_TRUE(m_db.db().execute(
            QStringLiteral("INSERT INTO addressbook (first_name, name, company, phone, group_id) VALUES (?,?,?,?,?)"),
            {QStringLiteral("Vorname"), name, QStringLiteral("Firma"), phone, group}));
    }

    TempDatabase m_db;
};

// Rows come in the order of insertion, not sorted by name or group: Muster stays before Albers
// although its group is lower and its name later. A NULL name or phone becomes an empty part, so
// two NULLs give " ##", and the contact entered twice gives two rows.
TEST_F(ReadAddressbookRows, OneRowPerContactInTheOrderAdded)
{
    addContact(QStringLiteral("Muster"), QStringLiteral("0049111222333"));
    addContact(QStringLiteral("Albers"), QStringLiteral("0049222333444"), QStringLiteral("2"));
    addContact(QVariant(), QVariant());
    addContact(QVariant(), QStringLiteral("0049333444555"));
    addContact(QStringLiteral("Muster"), QStringLiteral("0049111222333"));
    EXPECT_EQ(ContactStore(m_db.db()).receivers().toStringList(),
              (QStringList{QStringLiteral("Muster #0049111222333#"), QStringLiteral("Albers #0049222333444#"),
                           QStringLiteral(" ##"), QStringLiteral(" #0049333444555#"),
                           QStringLiteral("Muster #0049111222333#")}));
}

// Covers characters of different lengths: ü and ß take two bytes in UTF-8, the emoji four bytes
// and two UTF-16 units. A reading that mixed up bytes and characters would cut or shift these
// texts. The empty phone still leaves both # signs.
TEST_F(ReadAddressbookRows, TextsBeyondAsciiComeBackAsStored)
{
    addContact(QStringLiteral("Jürgen Weiß"), QStringLiteral("0049111222333"));
    addContact(QStringLiteral("Zoë \U0001F600"), QStringLiteral("+49 (0) 151"));
    addContact(QStringLiteral("ß"), QString());
    const ReceiverRows rows = ContactStore(m_db.db()).receivers();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.text(0), QStringLiteral("Jürgen Weiß #0049111222333#"));
    EXPECT_EQ(rows.text(1), QStringLiteral("Zoë \U0001F600 #+49 (0) 151#"));
    EXPECT_EQ(rows.text(2), QStringLiteral("ß ##"));
}

// Compares the two ways of reading with each other, with enough rows that the texts fill many
// database pages.
TEST_F(ReadAddressbookRows, ARowsReadingThatReleasesItsPagesGivesTheSameRows)
{
    // One transaction around the 3000 inserts spares SQLite a commit for each row.
    ASSERT_TRUE(m_db.db().begin());
    for (int i = 0; i < 3000; ++i)
        addContact(QStringLiteral("Jürgen %1").arg(i), QStringLiteral("0049151%1").arg(i), QString::number(1 + i % 3));
    ASSERT_TRUE(m_db.db().commit());
    const QStringList kept = ContactStore(m_db.db()).receivers().toStringList();
    ASSERT_EQ(kept.size(), 3000);
    // Pages::Released may change how the rows are read, but not their number, texts or order.
    EXPECT_EQ(ContactStore(m_db.db()).receivers(ContactStore::Pages::Released).toStringList(), kept);
    // The large cache is back for the readings after it.
    const std::optional<RecordSet> cache = m_db.db().select(QStringLiteral("PRAGMA cache_size"));
    ASSERT_TRUE(cache.has_value());
    // A negative cache_size counts KiB, so -16384 means 16 MiB. The setting belongs to the
    // connection, and a smaller value left behind would affect the readings that follow.
    EXPECT_EQ(cache->Field(0, 0), QStringLiteral("-16384"));
    EXPECT_EQ(ContactStore(m_db.db()).receivers().toStringList(), kept);
}

TEST_F(ReadAddressbookRows, AnEmptyTableGivesNoRows)
{
    EXPECT_TRUE(ContactStore(m_db.db()).receivers().isEmpty());
}

// A contact is stored before the table is dropped, so the empty result comes from the failed
// statement and not from an empty table.
TEST_F(ReadAddressbookRows, AFailingStatementGivesNoRows)
{
    addContact(QStringLiteral("Muster"), QStringLiteral("0049111222333"));
    ASSERT_TRUE(m_db.db().execute(QStringLiteral("DROP TABLE addressbook")));
    EXPECT_TRUE(ContactStore(m_db.db()).receivers().isEmpty());
}

// The table made here has phone before name and no first_name or group_id. Reading by position
// would swap the two parts of the text, and a statement that asked for one of the absent columns
// would fail and give no rows.
TEST_F(ReadAddressbookRows, ColumnsAreFoundByName)
{
    // An upgraded file holds the columns in another order than a created one.
    ASSERT_TRUE(m_db.db().execute(QStringLiteral("DROP TABLE addressbook")));
    ASSERT_TRUE(m_db.db().execute(QStringLiteral("create table addressbook (id integer PRIMARY KEY AUTOINCREMENT, "
                                                 "phone varchar, company varchar, name varchar)")));
    ASSERT_TRUE(m_db.db().execute(QStringLiteral("INSERT INTO addressbook (phone, name) VALUES (?, ?)"),
                                  {QStringLiteral("0049111222333"), QStringLiteral("Muster")}));
    EXPECT_EQ(ContactStore(m_db.db()).receivers().toStringList(),
              QStringList{QStringLiteral("Muster #0049111222333#")});
}

// Empty texts stand at the start and between longer ones, so a wrong boundary between neighbours
// would move characters from one row into another. A ReceiverRows made without texts counts as
// empty too.
TEST(ReceiverRowsTexts, EachRowKeepsItsOwnTextWhateverItsNeighbours)
{
    const QStringList texts{QString(), QStringLiteral("Ä #1#"), QString(), QStringLiteral("\U0001F600 ##"),
                            QStringLiteral("B #0049#")};
    const ReceiverRows rows = ReceiverRows::fromTexts(texts);
    ASSERT_EQ(rows.size(), texts.size());
    EXPECT_EQ(rows.toStringList(), texts);
    EXPECT_TRUE(ReceiverRows().isEmpty());
    EXPECT_TRUE(ReceiverRows().toStringList().isEmpty());
}

class ReceiverBoxRows : public ::testing::Test
{
protected:
    // Prepares the box before a test hands it rows; the derived fixture has to keep this order.
    void SetUp() override { ReceiverBox::prepare(m_box); }

    QComboBox m_box;
};

// A refill can come while the user is typing a number, so it must swap the rows without touching
// the text, the cursor or the listeners.
TEST_F(ReceiverBoxRows, ARefillReplacesTheRowsAndKeepsTheTypedText)
{
    ReceiverBox::setRows(m_box, ReceiverRows::fromTexts({QStringLiteral("Alt #1#")}));
    m_box.lineEdit()->setText(QStringLiteral("00491112"));
    m_box.lineEdit()->setCursorPosition(4);
    // The spies start after the typed text is set, so they count signals of the refill alone.
    QSignalSpy edits(&m_box, &QComboBox::editTextChanged);
    QSignalSpy texts(&m_box, &QComboBox::currentTextChanged);

    ReceiverBox::setRows(m_box, ReceiverRows::fromTexts({QStringLiteral("Muster #0049111222333#"),
                                                         QStringLiteral("Albers #0049222333444#")}));

    EXPECT_EQ(m_box.count(), 2);
    EXPECT_EQ(m_box.itemText(0), QStringLiteral("Muster #0049111222333#"));
    EXPECT_EQ(m_box.itemText(1), QStringLiteral("Albers #0049222333444#"));
    EXPECT_EQ(ReceiverBox::rows(m_box).size(), 2);
    // By itself a QComboBox selects row 0 when rows are added to an empty box, which would replace
    // the typed text. Index -1 shows that the refill prevents this.
    EXPECT_EQ(m_box.currentIndex(), -1);
    EXPECT_EQ(m_box.currentText(), QStringLiteral("00491112"));
    EXPECT_EQ(m_box.lineEdit()->cursorPosition(), 4);
    EXPECT_EQ(edits.count(), 0);
    EXPECT_EQ(texts.count(), 0);
}

// The refill brings the very text that was chosen, and still no row is selected: the text stays in
// the line edit as if it had been typed.
TEST_F(ReceiverBoxRows, ARefillAfterAChoiceSelectsNoRowAndKeepsTheChosenText)
{
    ReceiverBox::setRows(m_box, ReceiverRows::fromTexts({QStringLiteral("Muster #0049111222333#")}));
    m_box.setCurrentIndex(0);
    ReceiverBox::setRows(m_box, ReceiverRows::fromTexts({QStringLiteral("Muster #0049111222333#")}));
    EXPECT_EQ(m_box.currentIndex(), -1);
    EXPECT_EQ(m_box.currentText(), QStringLiteral("Muster #0049111222333#"));
}

// Removing the last row must not clear the line edit, although no row is left that could supply
// its text.
TEST_F(ReceiverBoxRows, AnEmptyRefillLeavesNoRowsAndTheText)
{
    ReceiverBox::setRows(m_box, ReceiverRows::fromTexts({QStringLiteral("Muster #0049111222333#")}));
    m_box.setEditText(QStringLiteral("0049111222333"));
    ReceiverBox::setRows(m_box, ReceiverRows::fromTexts({}));
    EXPECT_EQ(m_box.count(), 0);
    EXPECT_EQ(m_box.currentText(), QStringLiteral("0049111222333"));
}

class ReceiverBoxTyping : public ReceiverBoxRows
{
protected:
    // When one of the ASSERTs fails, GoogleTest skips the test body, so no keys go to a box
    // without focus.
    void SetUp() override
    {
        // The override replaces the base SetUp(), so it has to be called here to prepare the box
        // before the rows are set.
        ReceiverBoxRows::SetUp();
        ReceiverBox::setRows(m_box, ReceiverRows::fromTexts({QStringLiteral("Albers #0049222333444#"),
                                                             QStringLiteral("Muster #0049111222333#"),
                                                             QStringLiteral("Mustermann #0049333444555#")}));
        // The line edit connects its completer when it takes the focus, as it does when the user types.
        m_box.show();
        QApplication::setActiveWindow(&m_box);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_box));
        m_box.setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_box.lineEdit()->hasFocus(); }));
    }
};

// "Mus" fits Muster and Mustermann, and the earlier row wins. With "term" typed over the selected
// part the text becomes "Musterm", which fits Mustermann alone.
TEST_F(ReceiverBoxTyping, CompletesToTheFirstMatchingRow)
{
    QTest::keyClicks(m_box.lineEdit(), QStringLiteral("Mus"));
    EXPECT_EQ(m_box.currentText(), QStringLiteral("Muster #0049111222333#"));
    // The completed part is selected, so typing on replaces it.
    EXPECT_EQ(m_box.lineEdit()->selectedText(), QStringLiteral("ter #0049111222333#"));
    QTest::keyClicks(m_box.lineEdit(), QStringLiteral("term"));
    EXPECT_EQ(m_box.currentText(), QStringLiteral("Mustermann #0049333444555#"));
}

// Lower case "mus" finds the row as well, and the text takes the row's spelling. An editable
// QComboBox by default adds an unknown text as a new row on Return, hence the check that the count
// stays 3.
TEST_F(ReceiverBoxTyping, ReturnOnACompletionTakesTheRowAndAddsNone)
{
    QTest::keyClicks(m_box.lineEdit(), QStringLiteral("mus"));
    QTest::keyClick(m_box.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(m_box.currentText(), QStringLiteral("Muster #0049111222333#"));
    EXPECT_EQ(m_box.count(), 3);
}

// No row matches this number, so nothing is completed, and Return neither stores it as a fourth
// row nor selects one.
TEST_F(ReceiverBoxTyping, ANumberWithoutAMatchStaysAsTyped)
{
    QTest::keyClicks(m_box.lineEdit(), QStringLiteral("0049555"));
    QTest::keyClick(m_box.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(m_box.currentText(), QStringLiteral("0049555"));
    EXPECT_EQ(m_box.count(), 3);
    EXPECT_EQ(m_box.currentIndex(), -1);
}

} // namespace
