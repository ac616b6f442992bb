/*
 * Covers the parts of the search field's model that turn pixels into characters: the text and menu
 * areas, caret placement, dragging and double clicks, along with the selection setters. A press
 * returns true when it lands in the text while the field has the focus, and sets the caret that a
 * later drag or release builds on. Double clicks are judged from one release to the next, by time
 * and distance, so the release calls carry a time stamp and the interval in milliseconds.
 */
#include "controls/SearchFieldModel.h"
#include "controls/SearchFieldRecorder.h"

#include <gtest/gtest.h>

namespace {

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

TEST(SearchFieldGeometry, TextRectangleFollowsTheMenuAndTheCancelButton)
{
    SearchFieldRecorder recorder;
    SearchFieldModel model(recorder);
    model.setGeometry(220, 7);
    EXPECT_EQ(model.textRectX(), 20);
    model.setHasMenu(true);
    EXPECT_EQ(model.textRectX(), 30);
    const int withoutCancel = model.textRectWidth();
    model.setHasCancelButton(true);
    // The right margin grows from 16 to 22 pixels as soon as the button is enabled, before a
    // search has begun.
    EXPECT_EQ(withoutCancel - model.textRectWidth(), 6);
    EXPECT_EQ(model.textRectWidth(), 220 - 30 - 22);
}

TEST(SearchFieldGeometry, HitAreasHaveExactBounds)
{
    SearchFieldRecorder recorder;
    SearchFieldModel model(recorder);
    model.setGeometry(220, 7);
    model.setHasMenu(true);
    model.setHasCancelButton(true);
    // Text: 8 < y < 24 and 30 < x < 198. Menu: 6 <= y <= 25 and 8 < x < 30.
    struct Case
    {
        int x, y;
        bool text, menu;
    };
    // The points lie on both sides of the limits: x 30 and 198 miss the text, 31 and 197 hit it.
    // The menu includes its limits in y, so 6 and 25 hit while 5 and 26 miss.
    const Case cases[] = {{31, 9, true, false},    {197, 23, true, false}, {30, 15, false, false},
                          {198, 15, false, false}, {100, 8, false, false}, {100, 24, false, false},
                          {9, 6, false, true},     {29, 25, false, true},  {8, 15, false, false},
                          {20, 5, false, false},   {20, 26, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(model.IsTextClick(c.x, c.y), c.text);
        EXPECT_EQ(model.IsMenuClick(c.x, c.y), c.menu);
    }
    model.setHasMenu(false);
    EXPECT_FALSE(model.IsMenuClick(15, 15));
}

TEST(SearchFieldGeometry, VisibleCharactersNeverNegativeAndNoDivisionByZero)
{
    SearchFieldRecorder recorder;
    SearchFieldModel model(recorder);
    model.setGeometry(220, 0);
    // A character width of 0 counts as 1, so the 184 pixels of the rectangle hold 184 characters.
    EXPECT_EQ(model.cellWidth(), 1);
    EXPECT_EQ(model.MaxVisibleChars(), 220 - 20 - 16);
    model.setText(u("abc"));
    model.gotFocus();
    ASSERT_TRUE(model.mouseDown(22, 15));
    EXPECT_EQ(model.SelStart(), 2);
    model.mouseDrag(100, 15);
    // At one pixel per cell, x 100 is far past the text; the drag stops at its end, 3, and selects
    // the one character after 2.
    EXPECT_EQ(model.SelLen(), 1);

    model.setGeometry(10, 7);
    EXPECT_EQ(model.MaxVisibleChars(), 0);
    (void)model.keyDown(u("x"), false, false);
    // The drag left "c" selected, so x replaces it.
    EXPECT_EQ(model.Text(), u("abx"));
}

// A focused field with the text "ab cd", no menu: character i covers x from 20 + 7 i to 27 + 7 i.
class SearchFieldMouse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model.setGeometry(220, 7);
        model.setText(u("ab cd"));
        model.gotFocus();
        recorder.events.clear();
    }

    // Adds 3 to land well inside the 7-pixel cell: character 2 gives 37, in a cell from 34 to 40.
    static int xOf(int character) { return 20 + 7 * character + 3; }

    SearchFieldRecorder recorder;
    SearchFieldModel model{recorder};
};

TEST_F(SearchFieldMouse, APressWithoutTheFocusOnlyAsksForIt)
{
    model.lostFocus();
    model.setSelStart(1);
    EXPECT_FALSE(model.mouseDown(xOf(3), 15));
    EXPECT_EQ(model.SelStart(), 1);
}

TEST_F(SearchFieldMouse, APressPlacesTheCaretWithoutSelChanged)
{
    struct Case
    {
        int x;
        int selStart;
    };
    // 26 is the last pixel of character 0 and 27 the first of character 1; 150 would be character
    // 18 and is held to the text's length, 5.
    const Case cases[] = {{21, 0}, {26, 0}, {27, 1}, {xOf(3), 3}, {150, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // Gives the press a selection to clear; this raises SelChanged itself, so the list is
        // emptied afterwards.
        model.setSelLen(2);
        recorder.events.clear();
        ASSERT_TRUE(model.mouseDown(c.x, 15));
        EXPECT_EQ(model.SelStart(), c.selStart);
        EXPECT_EQ(model.SelLen(), 0);
        EXPECT_EQ(recorder.events, QStringList{});
    }
}

TEST_F(SearchFieldMouse, DraggingSelectsFromThePressInBothDirections)
{
    ASSERT_TRUE(model.mouseDown(xOf(2), 15));
    model.mouseDrag(xOf(2) + 14, 15);
    EXPECT_EQ(model.SelStart(), 2);
    EXPECT_EQ(model.SelLen(), 2);
    // x 36 still lies in the cell of character 2, yet one pixel left of the press already takes in
    // the character before, so the start is 1 and the length 1.
    model.mouseDrag(xOf(2) - 1, 15);
    EXPECT_EQ(model.SelStart(), 1);
    EXPECT_EQ(model.SelLen(), 1);
    model.mouseDrag(21, 15);
    EXPECT_EQ(model.SelStart(), 0);
    EXPECT_EQ(model.SelLen(), 2);
    // Outside the text the selection keeps its last value.
    model.mouseDrag(21, 30);
    EXPECT_EQ(model.SelStart(), 0);
    EXPECT_EQ(model.SelLen(), 2);
    // The press at 2 is still the anchor although the start had moved to 0: the drag ends at 5,
    // and 5 - 2 gives 3.
    model.mouseDrag(190, 15);
    EXPECT_EQ(model.SelStart(), 2);
    EXPECT_EQ(model.SelLen(), 3);
}

TEST_F(SearchFieldMouse, ADoubleClickSelectsTheWordAroundThePress)
{
    struct Case
    {
        const char* name;
        QString text;
        int character;
        int selStart;
        int selLen;
    };
    // A press on a blank takes the word that ends there; if another blank comes before it, as in
    // "a  b" at 2, nothing is selected and the caret goes to 2.
    const Case cases[] = {
        {"the second word", u("ab cd"), 4, 3, 2},
        {"the first letter of a word", u("ab cd"), 3, 3, 2},
        {"the blank selects the word before", u("ab cd"), 2, 0, 2},
        {"the first word", u("ab cd"), 0, 0, 2},
        {"between two blanks a caret", u("a  b"), 2, 2, 0},
        {"a word without blanks", u("abcdef"), 3, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchFieldRecorder events;
        SearchFieldModel field(events);
        field.setGeometry(220, 7);
        field.setText(c.text);
        field.gotFocus();
        const int x = xOf(c.character);
        ASSERT_TRUE(field.mouseDown(x, 15));
        field.mouseUp(x, 15, 1000, 400);
        ASSERT_TRUE(field.mouseDown(x + 2, 14));
        field.mouseUp(x + 2, 14, 1300, 400);
        EXPECT_EQ(field.SelStart(), c.selStart);
        EXPECT_EQ(field.SelLen(), c.selLen);
    }
}

TEST_F(SearchFieldMouse, DoubleClicksNeedTimeAndPlace)
{
    struct Case
    {
        const char* name;
        qint64 secondMs;
        int dx, dy;
        bool selects;
    };
    // Both limits are inclusive: after a release at 1000, an interval of 400 accepts 1400 and
    // refuses 1401, and 5 pixels pass where 6 do not. A second stamp before the first does not
    // pair with it.
    const Case cases[] = {
        {"at the interval", 1400, 0, 0, true},       {"after the interval", 1401, 0, 0, false},
        {"five pixels off", 1100, 5, -5, true},      {"six pixels off", 1100, 6, 0, false},
        {"an earlier time stamp", 900, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchFieldRecorder events;
        SearchFieldModel field(events);
        field.setGeometry(220, 7);
        field.setText(u("abcdefgh"));
        field.gotFocus();
        field.mouseUp(xOf(3), 15, 1000, 400);
        ASSERT_TRUE(field.mouseDown(xOf(3) + c.dx, 15 + c.dy));
        field.mouseUp(xOf(3) + c.dx, 15 + c.dy, c.secondMs, 400);
        EXPECT_EQ(field.SelLen() > 0, c.selects);
    }
}

TEST_F(SearchFieldMouse, AQuickThirdClickSelectsAgainAndTheFirstReleaseNever)
{
    // At time 0 the release lies within 400 ms of a zero start value, and must still not be taken
    // for a second click.
    model.mouseUp(xOf(4), 15, 0, 400);
    EXPECT_EQ(model.SelLen(), 0) << "no release came before the first";
    ASSERT_TRUE(model.mouseDown(xOf(4), 15));
    model.mouseUp(xOf(4), 15, 300, 400);
    EXPECT_EQ(model.SelLen(), 2);
    ASSERT_TRUE(model.mouseDown(xOf(4), 15));
    EXPECT_EQ(model.SelLen(), 0);
    model.mouseUp(xOf(4), 15, 600, 400);
    EXPECT_EQ(model.SelLen(), 2);
    EXPECT_EQ(recorder.events, (QStringList{u("SelChanged"), u("SelChanged")}));
}

TEST_F(SearchFieldMouse, OutOfRangeSelectionsAreClampedWhereUsed)
{
    model.setSelStart(3);
    model.setSelLen(99);
    EXPECT_EQ(model.SelText(), u("cd"));
    model.setSelStart(-4);
    model.setSelLen(2);
    // The start is raised to 0 and the length stays 2, not shortened by the 4 positions before the
    // text.
    EXPECT_EQ(model.SelText(), u("ab"));
    model.setSelStart(40);
    EXPECT_EQ(model.SelText(), QString());
    model.setSelText(u("!"));
    EXPECT_EQ(model.Text(), u("ab cd!"));
    // The insertion at the end, 5, also replaces the stored start of 40, and the caret stays in
    // front of the new text.
    EXPECT_EQ(model.SelStart(), 5);
    EXPECT_EQ(model.SelLen(), 0);
}

TEST_F(SearchFieldMouse, SelTextReplacesTheSelectionAndLeavesTheCaretBeforeIt)
{
    model.setSelStart(1);
    model.setSelLen(3);
    recorder.events.clear();
    model.setSelText(u("XY"));
    EXPECT_EQ(model.Text(), u("aXYd"));
    EXPECT_EQ(model.SelStart(), 1);
    EXPECT_EQ(model.SelLen(), 0);
    // Dropping the length from 3 to 0 here raises no SelChanged, unlike a change made through
    // setSelLen.
    EXPECT_EQ(recorder.events, QStringList{u("TextChanged:aXYd")});
}

TEST_F(SearchFieldMouse, SelectionSettersRaiseSelChangedOnlyOnAChange)
{
    model.setSelStart(0);
    model.setSelLen(0);
    EXPECT_EQ(recorder.events, QStringList{});
    model.setSelStart(2);
    model.setSelLen(1);
    EXPECT_EQ(recorder.events, (QStringList{u("SelChanged"), u("SelChanged")}));
}

} // namespace
