/*
 * Checks the rules of a search field model by calling it directly, without creating a widget: the
 * search history, live search, the cancel button and the menu. The fixture wires a model with
 * cancel button and menu switched on to a recorder, and the tests compare the model's state and
 * the recorded events after each step. A derived fixture first runs a search so that the cancel
 * button shows, then clears the recorder so that only the test's own events count.
 */
#include "controls/SearchFieldModel.h"
#include "controls/SearchFieldRecorder.h"

#include <gtest/gtest.h>

namespace {

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

class SearchFieldSearch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The width of 220 fixes where the cancel button lies; the pointer coordinates in the
        // cancel button tests depend on it.
        model.setGeometry(220, 7);
        model.setHasCancelButton(true);
        model.setHasMenu(true);
    }

    // Puts text into the field and starts a search on it, as Return does.
    void search(const QString& text)
    {
        model.setText(text);
        model.NewSearch(text.trimmed());
    }

    // The recorder must stay declared before the model: members are built in this order and
    // destroyed in reverse, so the reference the model is given is valid for its whole life.
    SearchFieldRecorder recorder;
    SearchFieldModel model{recorder};
};

TEST_F(SearchFieldSearch, HistoryKeepsElevenNewestFirstWithoutDuplicatesIgnoringCase)
{
    // Twelve different entries go into a history of eleven, so s1 drops out and s12 down to s2
    // remain.
    for (int i = 1; i <= 12; ++i)
        model.AddToHistory(QStringLiteral("s%1").arg(i));
    QStringList expected;
    for (int i = 12; i >= 2; --i)
        expected << QStringLiteral("s%1").arg(i);
    EXPECT_EQ(model.Searches(), expected);

    // An entry that is already there moves to the front instead of being added, so the size stays
    // at eleven.
    model.AddToHistory(u("s5"));
    EXPECT_EQ(model.Searches().first(), u("s5"));
    EXPECT_EQ(model.Searches().count(u("s5")), 1);
    EXPECT_EQ(model.Searches().size(), 11);

    // The newer spelling replaces the older one. The lookup of "s7" is case-sensitive, so it
    // proves that the old spelling is gone.
    model.AddToHistory(u("S7"));
    EXPECT_EQ(model.Searches().first(), u("S7"));
    EXPECT_FALSE(model.Searches().contains(u("s7")));
    EXPECT_EQ(model.Searches().size(), 11);

    const QStringList before = model.Searches();
    model.AddToHistory(QString());
    EXPECT_EQ(model.Searches(), before);
}

TEST_F(SearchFieldSearch, NewSearchFollowsTheLiveSearchTable)
{
    struct Case
    {
        const char* name;
        bool live;
        bool handled;
        QString text;
        QStringList events;
        QStringList searches;
        bool cancelVisible;
    };
    // With text, the owner is asked first, and its true answer stops everything else. After false
    // the button shows in both modes, but the history grows only without live search. Blanks trim
    // to an empty search, which never asks the owner and raises the abort only in live search.
    const Case cases[] = {
        {"not handled records and shows the cancel button",
         false,
         false,
         u(" Meier "),
         {u("BeginSearch:Meier")},
         {u("Meier")},
         true},
        {"handled by the owner changes nothing", false, true, u("Meier"), {u("BeginSearch:Meier")}, {}, false},
        {"live search records nothing", true, false, u("Meier"), {u("BeginSearch:Meier")}, {}, true},
        {"live search handled changes nothing", true, true, u("Meier"), {u("BeginSearch:Meier")}, {}, false},
        {"blanks without live search do nothing", false, false, u("   "), {}, {}, false},
        {"blanks in live search abort", true, false, u("   "), {u("SearchAborted")}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own recorder and model, so no history or button state carries over
        // from the row before.
        SearchFieldRecorder events;
        SearchFieldModel field(events);
        field.setHasCancelButton(true);
        field.setLiveSearch(c.live);
        events.beginSearchAnswer = c.handled;
        field.setText(c.text);
        // Drops whatever setText raised, so that only the events of NewSearch are compared.
        events.events.clear();
        field.NewSearch(c.text.trimmed());
        EXPECT_EQ(events.events, c.events);
        EXPECT_EQ(field.Searches(), c.searches);
        EXPECT_EQ(field.CancelVisible(), c.cancelVisible);
    }
}

TEST_F(SearchFieldSearch, LiveSearchOnAnEmptyTextHidesTheCancelButton)
{
    model.setLiveSearch(true);
    search(u("Meier"));
    // Without this check the last expectation could pass on a button that had never been shown.
    ASSERT_TRUE(model.CancelVisible());
    model.setText(QString());
    model.NewSearch(QString());
    EXPECT_FALSE(model.CancelVisible());
}

TEST_F(SearchFieldSearch, EmptyingKeysHideTheCancelButtonOnlyInLiveSearch)
{
    for (const bool live : {false, true}) {
        for (const QString& key : {u("\b"), u("\x7f")}) {
            SCOPED_TRACE(live);
            SearchFieldRecorder events;
            SearchFieldModel field(events);
            field.setHasCancelButton(true);
            field.setText(u("a"));
            field.NewSearch(u("a"));
            ASSERT_TRUE(field.CancelVisible());
            // Live search is switched on only after the search, so both modes start from the same
            // visible button.
            field.setLiveSearch(live);
            // Backspace removes the character before the cursor and needs position 1 behind "a";
            // the other key removes the one after it and needs position 0.
            field.setSelStart(key == u("\b") ? 1 : 0);
            (void)field.keyDown(key, false, false);
            EXPECT_EQ(field.Text(), QString());
            EXPECT_EQ(field.CancelVisible(), !live);
        }
    }
}

TEST_F(SearchFieldSearch, EscapeEmptiesTheTextBeforeAbortingAndKeepsTheCancelButton)
{
    search(u("Meier"));
    ASSERT_TRUE(model.CancelVisible());
    // A start value that is neither the old text nor empty makes the test fail if the callback
    // never runs.
    QString seen = u("unset");
    recorder.onSearchAborted = [&] { seen = model.Text(); };
    (void)model.keyDown(u("\x1b"), false, false);
    EXPECT_EQ(seen, QString());
    EXPECT_TRUE(model.CancelVisible());
}

TEST_F(SearchFieldSearch, TheBuiltInMenuListsTheRecentSearches)
{
    model.ShowMenu();
    EXPECT_EQ(recorder.events, (QStringList{u("SearchMenuOpened"), u("PopUp")}));
    EXPECT_EQ(recorder.poppedUp, QStringList{SearchFieldModel::NoRecentSearches});
    EXPECT_FALSE(model.MenuEnabled(0));
    EXPECT_TRUE(model.UseInternalStandardMenu());

    search(u("Meier"));
    search(u("Schulz"));
    model.ShowMenu();
    // The rows by index: head 0, separator 1, Schulz 2, Meier 3, separator 4, clear row 5. The
    // head is disabled, while the searches and the clear row can be chosen.
    EXPECT_EQ(recorder.poppedUp, (QStringList{SearchFieldModel::RecentSearchesHead, u("-"), u("Schulz"), u("Meier"),
                                              u("-"), SearchFieldModel::ClearAllSearches}));
    EXPECT_FALSE(model.MenuEnabled(0));
    EXPECT_TRUE(model.MenuEnabled(2));
    EXPECT_TRUE(model.MenuEnabled(model.LastMenuIndex()));
    EXPECT_EQ(model.LastMenuIndex(), 5);
}

TEST_F(SearchFieldSearch, TheOwnersRowsShowWhenItAnswersTrue)
{
    recorder.menuOpenedAnswer = true;
    // The owner adds its rows from within the notification, before its answer is returned. The
    // callback runs at both openings, so rows left over from the first would make eight instead of
    // four.
    recorder.onMenuOpened = [&] {
        model.AddRow(u("Name"));
        model.AddRow(u("Vorname"));
        model.AddSeparator();
        model.AddRow(u("Alles"));
    };
    model.ShowMenu();
    model.ShowMenu();
    EXPECT_EQ(recorder.poppedUp, (QStringList{u("Name"), u("Vorname"), u("-"), u("Alles")}))
        << "the rows of the previous opening are removed first";
    EXPECT_FALSE(model.UseInternalStandardMenu());

    recorder.events.clear();
    model.MenuAction(u("Vorname"));
    EXPECT_EQ(recorder.events, QStringList{u("Action:Vorname")});
}

TEST_F(SearchFieldSearch, AnOwnerAnsweringFalseGetsTheBuiltInMenu)
{
    // The recorder's answer stays false, so the row added here is discarded in favour of the
    // built-in rows.
    recorder.onMenuOpened = [&] { model.AddRow(u("Name")); };
    model.ShowMenu();
    EXPECT_EQ(recorder.poppedUp, QStringList{SearchFieldModel::NoRecentSearches});
    EXPECT_TRUE(model.UseInternalStandardMenu());
}

TEST_F(SearchFieldSearch, ChoosingARecentSearchPutsItIntoTheFieldWithoutSearching)
{
    search(u("Meier"));
    // Empties the field so that the text found later can only have come from the chosen row.
    model.setText(QString());
    model.ShowMenu();
    recorder.events.clear();
    model.MenuAction(u("Meier"));
    EXPECT_EQ(model.Text(), u("Meier"));
    // The cursor stands behind the five letters of "Meier" with nothing selected.
    EXPECT_EQ(model.SelStart(), 5);
    EXPECT_EQ(model.SelLen(), 0);
    EXPECT_TRUE(model.CancelVisible());
    EXPECT_EQ(recorder.events, QStringList{u("TextChanged:Meier")});
}

TEST_F(SearchFieldSearch, TheBuiltInRowsThatAreNoSearchChangeNothing)
{
    search(u("Meier"));
    model.setText(u("x"));
    model.ShowMenu();
    // The mixed-case spelling shows that a built-in row is recognised regardless of case and is
    // not taken for a search.
    for (const QString& row :
         {SearchFieldModel::NoRecentSearches, u(" no RECENT searches. "), SearchFieldModel::RecentSearchesHead}) {
        SCOPED_TRACE(row.toStdString());
        recorder.events.clear();
        model.MenuAction(row);
        EXPECT_EQ(recorder.events, QStringList{});
        EXPECT_EQ(model.Text(), u("x"));
    }
    // Choosing the clear row, again in another case, empties the history that held "Meier".
    model.MenuAction(u("clear ALL searches..."));
    EXPECT_EQ(model.Searches(), QStringList{});
}

TEST_F(SearchFieldSearch, MenuRowsAndTheirFlags)
{
    // The last index is -1 while there are no rows; a separator counts as a row and is enabled
    // like one.
    EXPECT_EQ(model.LastMenuIndex(), -1);
    model.AddRow(u("a"));
    model.AddSeparator();
    EXPECT_EQ(model.LastMenuIndex(), 1);
    EXPECT_EQ(model.MenuEntries(), (QStringList{u("a"), u("-")}));
    model.setMenuEnabled(0, false);
    EXPECT_FALSE(model.MenuEnabled(0));
    EXPECT_TRUE(model.MenuEnabled(1));
    // An index outside the rows is accepted without effect and reads back as disabled.
    model.setMenuEnabled(7, false);
    EXPECT_FALSE(model.MenuEnabled(7));
    EXPECT_FALSE(model.MenuEnabled(-1));
    model.DeleteAllRows();
    EXPECT_EQ(model.LastMenuIndex(), -1);
}

// The cancel button of a 220 wide field: 10 <= y <= 20 and 197 < x < 213.
class SearchFieldCancel : public SearchFieldSearch
{
protected:
    void SetUp() override
    {
        // The base set-up must come first, because it switches on the cancel button that the
        // search is to show.
        SearchFieldSearch::SetUp();
        search(u("Meier"));
        ASSERT_TRUE(model.CancelVisible());
        model.gotFocus();
        recorder.events.clear();
    }
};

TEST_F(SearchFieldCancel, TheAreaCountsOnlyWhileTheButtonIsShown)
{
    struct Case
    {
        int x, y;
        bool hit;
    };
    // The points lie on both sides of each edge: x 198 and 212 hit while 197 and 213 miss, and y
    // 10 and 20 hit while 9 and 21 miss.
    const Case cases[] = {{198, 10, true}, {212, 20, true},  {197, 15, false}, {213, 15, false},
                          {205, 9, false}, {205, 21, false}, {205, 15, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(model.IsCancelClick(c.x, c.y), c.hit);
    }
    model.setHasCancelButton(false);
    EXPECT_FALSE(model.IsCancelClick(205, 15));
}

TEST_F(SearchFieldCancel, HoverPressTrackingAndRelease)
{
    model.mouseMove(205, 15);
    EXPECT_TRUE(model.OverCancelButton());
    model.mouseMove(100, 15);
    EXPECT_FALSE(model.OverCancelButton());
    model.mouseMove(205, 15);

    ASSERT_TRUE(model.mouseDown(205, 15));
    EXPECT_TRUE(model.CancelButtonPressed());
    // At y 28 the pointer is below the button, so the pressed state goes while the mouse is still
    // held; dragging back to y 12 restores it.
    model.mouseDrag(205, 28);
    EXPECT_FALSE(model.CancelButtonPressed());
    model.mouseDrag(205, 12);
    EXPECT_TRUE(model.CancelButtonPressed());

    QString seen;
    // Unlike Escape, which empties the text first, the button raises the abort while the old text
    // is still in the field.
    recorder.onSearchAborted = [&] { seen = model.Text(); };
    model.mouseUp(205, 12, 1000, 400);
    EXPECT_EQ(seen, u("Meier")) << "the owner sees the old text";
    EXPECT_EQ(model.Text(), QString());
    EXPECT_EQ(model.SelStart(), 0);
    EXPECT_FALSE(model.CancelVisible());
    EXPECT_FALSE(model.CancelButtonPressed());
    EXPECT_EQ(recorder.events, QStringList{u("SearchAborted")}) << "no TextChanged";
    EXPECT_EQ(model.Searches(), QStringList{u("Meier")}) << "without live search the pointer records nothing";
}

TEST_F(SearchFieldCancel, AReleaseOverTheButtonClearsAlsoAfterADragFromTheText)
{
    // The press at x 40 is in the text, not on the button; the place of the release alone decides
    // that the field is cleared.
    ASSERT_TRUE(model.mouseDown(40, 15));
    model.mouseDrag(60, 15);
    model.mouseUp(205, 15, 1000, 400);
    EXPECT_EQ(model.Text(), QString());
    EXPECT_EQ(recorder.events, QStringList{u("SearchAborted")});
}

TEST_F(SearchFieldCancel, AfterEscapeTheButtonStaysAndAbortsAgain)
{
    (void)model.keyDown(u("\x1b"), false, false);
    ASSERT_TRUE(model.CancelVisible());
    recorder.events.clear();
    // Escape has already emptied the text, yet the button still shows, so a release over it raises
    // the abort once more and then hides it.
    model.mouseUp(205, 15, 1000, 400);
    EXPECT_EQ(recorder.events, QStringList{u("SearchAborted")});
    EXPECT_FALSE(model.CancelVisible());
}

TEST_F(SearchFieldCancel, InLiveSearchThePointerOverTheButtonRecordsTheText)
{
    model.setLiveSearch(true);
    // The trailing blank checks that hovering records the text untrimmed. "Meier" is already in
    // the history from the set-up.
    model.setText(u("Schulz "));
    model.mouseMove(205, 15);
    EXPECT_EQ(model.Searches(), (QStringList{u("Schulz "), u("Meier")}));
    model.mouseMove(100, 15);
    EXPECT_EQ(model.Searches().size(), 2) << "away from the button nothing is recorded";
}

TEST_F(SearchFieldCancel, OpeningHidesTheButtonAndResetsTheOptions)
{
    // Each option is first moved away from the value expected after opening, so that the reset can
    // be seen.
    model.setLiveSearch(true);
    model.setDrawFocusRing(false);
    model.setSelStart(3);
    model.open();
    EXPECT_FALSE(model.CancelVisible());
    EXPECT_FALSE(model.LiveSearch());
    EXPECT_TRUE(model.DrawFocusRing());
    EXPECT_EQ(model.SelStart(), 0);
    EXPECT_TRUE(model.HasMenu()) << "the menu and cancel options are the owner's";
    EXPECT_TRUE(model.HasCancelButton());
}

} // namespace
