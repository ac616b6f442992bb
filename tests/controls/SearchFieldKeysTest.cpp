/*
 * Drives the search field's model with key codes and compares text, selection, scroll position and
 * raised events with the expected ones. The model reports to a SearchFieldRecorder, whose events
 * list keeps the order in which they came. One table gives each case a new model, sets its state,
 * empties the list and presses a single key; another checks how Qt key numbers become those codes.
 * The scroll tests instead keep one model over many keys, because BasePos depends on the earlier
 * presses.
 */
#include "controls/SearchFieldModel.h"
#include "controls/SearchFieldRecorder.h"

#include <gtest/gtest.h>

namespace {

// Control keys reach the model as one-character strings. The expected events name them by decimal
// code, so "\x1e" appears as KeyDown:#30 and "\x7f" as KeyDown:#127, while a printable key appears
// as itself.
const QString Return = QStringLiteral("\r");
const QString LineFeed = QStringLiteral("\n");
const QString Enter = QStringLiteral("\x03");
const QString Backspace = QStringLiteral("\b");
const QString Delete = QStringLiteral("\x7f");
const QString Up = QStringLiteral("\x1e");
const QString Down = QStringLiteral("\x1f");
const QString Escape = QStringLiteral("\x1b");
const QString Left = QStringLiteral("\x1c");
const QString Right = QStringLiteral("\x1d");
const QString Tab = QStringLiteral("\t");
const QString Home = QStringLiteral("\x01");

QStringList list(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out << QString::fromUtf8(item);
    return out;
}

// One key press: the state before it, the key with its modifiers, and the state, events and return
// value after it. selStart and selLen may lie outside the text on purpose, to show how such values
// are treated.
struct KeyCase
{
    const char* name;
    QString key;
    bool shift;
    bool command;
    bool live;
    QString text;
    int selStart;
    int selLen;
    QString outText;
    int outStart;
    int outLen;
    // Compared in order: TextChanged precedes a search or its abort, and KeyDown comes last.
    QStringList events;
    // What keyDown returns; false does not mean that nothing changed, as forward delete returns it
    // after removing a character.
    bool result;
};

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

TEST(SearchFieldKeys, FollowTheKeyTable)
{
    // Typing puts the key in place of the selection and the caret after it: "abcd" with start 1
    // and length 2 loses "bc" and gives "axd" with caret 2. Positions count characters, not
    // QString units, so the emoji, a surrogate pair, moves the caret from 1 to 2. Plain arrows
    // move from selStart whatever the length: start 1 with length 2 goes to 2 on Right. Inside the
    // text, Shift with Left lowers the start and lengthens by one (2 and 1 become 1 and 2), while
    // Shift with Right adds to the length alone. Command suppresses even KeyDown.
    const KeyCase cases[] = {
        {"typing appends at the end", u("c"), false, false, false, u("ab"), 2, 0, u("abc"), 3, 0,
         list({"TextChanged:abc", "KeyDown:c"}), true},
        {"typing inserts at the caret", u("b"), false, false, false, u("ad"), 1, 0, u("abd"), 2, 0,
         list({"TextChanged:abd", "KeyDown:b"}), true},
        {"typing replaces the selection", u("x"), false, false, false, u("abcd"), 1, 2, u("axd"), 2, 0,
         list({"TextChanged:axd", "KeyDown:x"}), true},
        {"an umlaut is one character", u("ö"), false, false, false, u("Mller"), 1, 0, u("Möller"), 2, 0,
         list({"TextChanged:Möller", "KeyDown:ö"}), true},
        {"a character outside the BMP is one character", u("😀"), false, false, false, u("ab"), 1, 0, u("a😀b"), 2, 0,
         list({"TextChanged:a😀b", "KeyDown:😀"}), true},
        {"typing in live search starts a search", u("c"), false, false, true, u("ab"), 2, 0, u("abc"), 3, 0,
         list({"TextChanged:abc", "BeginSearch:abc", "KeyDown:c"}), true},
        {"a blank in an empty live field aborts", u(" "), false, false, true, u(""), 0, 0, u(" "), 1, 0,
         list({"TextChanged: ", "SearchAborted", "KeyDown: "}), true},
        {"typing with a negative selection length inserts", u("x"), false, false, false, u("abc"), 1, -5, u("axbc"), 2,
         0, list({"TextChanged:axbc", "KeyDown:x"}), true},
        {"backspace removes the character before the caret", Backspace, false, false, false, u("abc"), 2, 0, u("ac"), 1,
         0, list({"TextChanged:ac", "KeyDown:#8"}), true},
        {"backspace removes the selection", Backspace, false, false, false, u("abcd"), 1, 2, u("ad"), 1, 0,
         list({"TextChanged:ad", "KeyDown:#8"}), true},
        {"backspace at the start still raises TextChanged", Backspace, false, false, false, u("abc"), 0, 0, u("abc"), 0,
         0, list({"TextChanged:abc", "KeyDown:#8"}), true},
        {"backspace at the start in live search searches", Backspace, false, false, true, u("abc"), 0, 0, u("abc"), 0,
         0, list({"TextChanged:abc", "BeginSearch:abc", "KeyDown:#8"}), true},
        {"backspace emptying a live field aborts", Backspace, false, false, true, u("a"), 1, 0, u(""), 0, 0,
         list({"TextChanged:", "SearchAborted", "KeyDown:#8"}), true},
        {"backspace with the caret past the end", Backspace, false, false, false, u("abc"), 10, 0, u("ab"), 2, 0,
         list({"TextChanged:ab", "KeyDown:#8"}), true},
        {"forward delete removes after the caret silently", Delete, false, false, false, u("abc"), 1, 0, u("ac"), 1, 0,
         list({"KeyDown:#127"}), false},
        {"forward delete at the end removes nothing", Delete, false, false, false, u("abc"), 3, 0, u("abc"), 3, 0,
         list({"KeyDown:#127"}), false},
        {"forward delete removes the selection", Delete, false, false, true, u("abcd"), 1, 2, u("ad"), 1, 0,
         list({"KeyDown:#127"}), false},
        {"up moves the caret to the start", Up, false, false, false, u("abc"), 2, 1, u("abc"), 0, 0,
         list({"SelChanged", "KeyDown:#30"}), true},
        {"shift up selects to the start", Up, true, false, false, u("abcd"), 3, 0, u("abcd"), 0, 3,
         list({"SelChanged", "KeyDown:#30"}), true},
        {"down moves the caret to the end", Down, false, false, false, u("abc"), 1, 0, u("abc"), 3, 0,
         list({"SelChanged", "KeyDown:#31"}), true},
        {"shift down selects to the end", Down, true, false, false, u("abcd"), 1, 0, u("abcd"), 1, 3,
         list({"SelChanged", "KeyDown:#31"}), true},
        {"escape empties and aborts", Escape, false, false, false, u("abc"), 2, 0, u(""), 0, 0,
         list({"SearchAborted", "SelChanged", "KeyDown:#27"}), true},
        {"escape in an empty field still aborts", Escape, false, false, false, u(""), 0, 0, u(""), 0, 0,
         list({"SearchAborted", "SelChanged", "KeyDown:#27"}), true},
        {"left moves the caret and drops the selection", Left, false, false, false, u("abc"), 2, 1, u("abc"), 1, 0,
         list({"SelChanged", "KeyDown:#28"}), true},
        {"left at the start stays and still raises SelChanged", Left, false, false, false, u("abc"), 0, 0, u("abc"), 0,
         0, list({"SelChanged", "KeyDown:#28"}), true},
        {"shift left extends to the left", Left, true, false, false, u("abcd"), 2, 1, u("abcd"), 1, 2,
         list({"SelChanged", "KeyDown:#28"}), true},
        {"shift left after a selection to the right extends it", Left, true, false, false, u("abcd"), 1, 2, u("abcd"),
         0, 3, list({"SelChanged", "KeyDown:#28"}), true},
        {"left from past the end lands on the end", Left, false, false, false, u("abc"), 10, 0, u("abc"), 3, 0,
         list({"SelChanged", "KeyDown:#28"}), true},
        {"right moves the caret and drops the selection", Right, false, false, false, u("abc"), 1, 2, u("abc"), 2, 0,
         list({"SelChanged", "KeyDown:#29"}), true},
        {"shift right extends the selection", Right, true, false, false, u("abc"), 1, 0, u("abc"), 1, 1,
         list({"SelChanged", "KeyDown:#29"}), true},
        {"shift right at the end stays", Right, true, false, false, u("abc"), 3, 0, u("abc"), 3, 0,
         list({"SelChanged", "KeyDown:#29"}), true},
        {"right at the end stays", Right, false, false, false, u("abc"), 3, 0, u("abc"), 3, 0,
         list({"SelChanged", "KeyDown:#29"}), true},
        {"right from the largest start does not overflow", Right, false, false, false, u("abc"), INT_MAX, 0, u("abc"),
         3, 0, list({"SelChanged", "KeyDown:#29"}), true},
        {"left from the smallest start does not overflow", Left, true, false, false, u("abc"), INT_MIN, INT_MAX,
         u("abc"), 0, 3, list({"SelChanged", "KeyDown:#28"}), true},
        {"tab changes nothing", Tab, false, false, false, u("abc"), 1, 0, u("abc"), 1, 0, list({"KeyDown:#9"}), false},
        {"home is another control key", Home, false, false, false, u("abc"), 1, 0, u("abc"), 1, 0, list({"KeyDown:#1"}),
         false},
        {"command with a letter does nothing at all", u("a"), false, true, false, u("abc"), 1, 0, u("abc"), 1, 0,
         list({}), false},
        {"command with backspace does nothing at all", Backspace, false, true, true, u("abc"), 1, 0, u("abc"), 1, 0,
         list({}), false},
        {"return searches the trimmed text", Return, false, false, false, u("  hans "), 0, 0, u("  hans "), 0, 0,
         list({"BeginSearch:hans", "KeyDown:#13"}), true},
        {"line feed searches", LineFeed, false, false, false, u("hans"), 4, 0, u("hans"), 4, 0,
         list({"BeginSearch:hans", "KeyDown:#10"}), true},
        {"enter searches", Enter, false, false, false, u("hans"), 4, 0, u("hans"), 4, 0,
         list({"BeginSearch:hans", "KeyDown:#3"}), true},
        {"return on blanks raises no search", Return, false, false, false, u("   "), 3, 0, u("   "), 3, 0,
         list({"KeyDown:#13"}), true},
        {"return on blanks in live search aborts", Return, false, false, true, u("   "), 3, 0, u("   "), 3, 0,
         list({"SearchAborted", "KeyDown:#13"}), true},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        SearchFieldRecorder recorder;
        SearchFieldModel model(recorder);
        model.setGeometry(400, 7);
        model.setLiveSearch(c.live);
        model.setText(c.text);
        // Out-of-range values are stored as given: with "abc" and start 10, Left lands on 3, where
        // a start already clamped to 3 would give 2. Backspace works from the end and leaves "ab"
        // with caret 2.
        model.setSelStart(c.selStart);
        model.setSelLen(c.selLen);
        // The setters above can raise events of their own, which must not count as the key's.
        recorder.events.clear();

        EXPECT_EQ(model.keyDown(c.key, c.shift, c.command), c.result);
        EXPECT_EQ(model.Text(), c.outText);
        EXPECT_EQ(model.SelStart(), c.outStart);
        EXPECT_EQ(model.SelLen(), c.outLen);
        EXPECT_EQ(recorder.events, c.events);
    }
}

TEST(SearchFieldKeys, QtKeysBecomeTheirCodes)
{
    struct Case
    {
        int key;
        QString text;
        QString expected;
    };
    // Return and Enter both come with "\r" as text, so the key number has to decide between them.
    // The arrows, Delete and Home have empty text here and get their code from the number too,
    // whereas an unknown key is taken from its text: "ö" stays "ö". Shift alone gives an empty
    // string.
    const Case cases[] = {
        {Qt::Key_Return, u("\r"), Return},
        {Qt::Key_Enter, u("\r"), Enter},
        {Qt::Key_Backspace, u("\b"), Backspace},
        {Qt::Key_Delete, u(""), Delete},
        {Qt::Key_Escape, u("\x1b"), Escape},
        {Qt::Key_Left, u(""), Left},
        {Qt::Key_Right, u(""), Right},
        {Qt::Key_Up, u(""), Up},
        {Qt::Key_Down, u(""), Down},
        {Qt::Key_Tab, u("\t"), Tab},
        {Qt::Key_Home, u(""), Home},
        {Qt::Key_F5, u(""), u("\x10")},
        {Qt::Key_A, u("a"), u("a")},
        {Qt::Key_unknown, u("ö"), u("ö")},
        {Qt::Key_Shift, u(""), u("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(SearchFieldModel::keyFor(c.key, c.text), c.expected);
    }
}

// Five characters fit: no menu, no cancel button, a text rectangle of 35 pixels in cells of 7.
class SearchFieldScroll : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // 71 pixels minus 20 on the left and 16 on the right leave 35, which is 5 cells of 7.
        model.setGeometry(71, 7);
        ASSERT_EQ(model.MaxVisibleChars(), 5);
    }

    void press(const QString& key, bool shift = false) { (void)model.keyDown(key, shift, false); }

    SearchFieldRecorder recorder;
    SearchFieldModel model{recorder};
};

TEST_F(SearchFieldScroll, TypingPastTheViewScrollsOneCharacterPerKey)
{
    // BasePos is the number of characters scrolled off on the left. Up to the fifth key it stays
    // 0; the sixth puts the caret at 6, one past the five visible, and moves it to 1, and the
    // eighth ends at 3 with "defgh" in view.
    const int expected[] = {0, 0, 0, 0, 0, 1, 2, 3};
    const QString text = u("abcdefgh");
    for (int i = 0; i < text.size(); ++i) {
        press(text.mid(i, 1));
        EXPECT_EQ(model.BasePos(), expected[i]) << "after key " << i + 1;
    }
}

TEST_F(SearchFieldScroll, TheViewFollowsAJumpOfTheCaretOverTheNextKeys)
{
    for (const QChar c : u("abcdefgh"))
        press(QString(c));
    ASSERT_EQ(model.BasePos(), 3);
    // Up sends the caret to 0 at once, but the view moves back by a single character per key, here
    // from 3 to 2.
    press(Up);
    EXPECT_EQ(model.SelStart(), 0);
    EXPECT_EQ(model.BasePos(), 2);
    // The caret is already at 0 and cannot move, yet the key still brings the view one step
    // closer.
    press(Left);
    EXPECT_EQ(model.BasePos(), 1);
    press(Left);
    EXPECT_EQ(model.BasePos(), 0);
    // After the down arrow the caret stands past the view until further keys scroll.
    press(Down);
    EXPECT_EQ(model.SelStart(), 8);
    EXPECT_EQ(model.BasePos(), 1);
    // The caret is already at the end, and the key still scrolls the view by one.
    press(Right);
    EXPECT_EQ(model.BasePos(), 2);
}

TEST_F(SearchFieldScroll, TheCaretIsComparedWithTheVisibleCountNotWithTheViewsEnd)
{
    model.setText(u("abcdefgh"));
    model.setSelStart(4);
    // The caret goes from 4 to 5, which equals the visible count, and the view scrolls from 0 to
    // 1. Typing a fifth character into an empty field also leads to caret 5 but leaves BasePos at
    // 0.
    press(Right);
    EXPECT_EQ(model.BasePos(), 1);
    press(Left);
    EXPECT_EQ(model.BasePos(), 1);
    press(Right);
    EXPECT_EQ(model.BasePos(), 2) << "caret 5 lies inside the view 1..5 and still scrolls";
}

TEST_F(SearchFieldScroll, EmptyingOrReplacingTheTextBringsTheTextBackIntoView)
{
    for (const QChar c : u("abcdefgh"))
        press(QString(c));
    ASSERT_EQ(model.BasePos(), 3);
    // Escape resets the view at once, unlike Up, which gives back one character per key.
    press(Escape);
    EXPECT_EQ(model.BasePos(), 0);
    press(u("x"));
    EXPECT_EQ(model.BasePos(), 0);

    for (const QChar c : u("abcdefgh"))
        press(QString(c));
    ASSERT_GT(model.BasePos(), 0);
    model.setText(u("kurz"));
    EXPECT_EQ(model.BasePos(), 0);
    // One x and eight letters put the caret at 9. The new text has four characters, so the start
    // now lies past its end.
    EXPECT_EQ(model.SelStart(), 9) << "the Text setter keeps the selection";
}

TEST_F(SearchFieldScroll, TheCancelButtonLeavesRoomForThreeCharactersLess)
{
    model.setHasCancelButton(true);
    // Six pixels more than in SetUp make up for the wider margin that comes with the button, so
    // five characters fit again before it shows.
    model.setGeometry(77, 7);
    ASSERT_EQ(model.MaxVisibleChars(), 5);
    model.setText(u("abc"));
    // The button appears with a search and then takes three characters off the count, 5 becoming
    // 2.
    model.NewSearch(u("abc"));
    ASSERT_TRUE(model.CancelVisible());
    EXPECT_EQ(model.MaxVisibleChars(), 2);
}

} // namespace
