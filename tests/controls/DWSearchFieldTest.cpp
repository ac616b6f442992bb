/*
 * Drives a search field with Qt events and direct calls, then checks its text, selection, signals,
 * menu and pixels. The fixture builds a new window for a test but leaves it hidden, so that texts,
 * callbacks and the onOpen hook can be set first; showing the window raises Open, which runs that
 * hook. From then on the focus moves between the field and a plain line edit, and results are read
 * from the field and from its model. The last two tests need no window: they check colour
 * arithmetic and the shared pictures.
 */
#include "controls/DWSearchField.h"
#include "controls/DWSearchFieldSupportCore.h"
#include "controls/MenuBar1.h"
#include "core/Pictures.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Literals with umlauts or accents are UTF-8, so they must be decoded as such; read as Latin-1,
// "ü" would become two characters and the counts and positions below would be off.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// A window with a search field (220 wide, laid out 26 high) and a line edit to take the focus elsewhere.
class SearchFieldWidget : public ::testing::Test
{
protected:
    // Both controls are children of the window, which owns and deletes them; the raw pointers are
    // valid only until TearDown resets it. The Open handler is connected here, before a test can
    // show the window, so the first opening is counted.
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(300, 120);
        field = new DWSearchField(window.get());
        field->setObjectName(QStringLiteral("SearchAddressbook"));
        field->setGeometry(10, 10, 220, 26);
        other = new QLineEdit(window.get());
        other->setGeometry(10, 70, 120, 24);
        QObject::connect(field, &DWSearchField::Open, field, [this] {
            ++opened;
            if (onOpen)
                onOpen();
        });
    }

    // The order matters: the menu and the held button both belong to a living field, so they are
    // dealt with before the window, and the field with it, is destroyed. The release goes to (1,
    // 1), away from the magnifier and the cancel button.
    void TearDown() override
    {
        if (QMenu* menu = searchMenu())
            menu->close();
        // QTest remembers held buttons across tests.
        if (pressHeld)
            QTest::mouseRelease(field, Qt::LeftButton, {}, QPoint(1, 1));
        window.reset();
    }

    // Call it after the hook and the initial values are set, because Open is raised in here. A
    // failed ASSERT in a helper leaves only the helper, not the calling test.
    void showWindow()
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Waits for the model's own focus flag instead of Qt's, since that flag is what the later
    // checks read.
    void focusField()
    {
        field->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([this] { return field->model().HasFocus(); }));
    }

    // The middle of character i of the visible text.
    [[nodiscard]] QPoint charAt(int i) const
    {
        // With text starting at x 30 and cells 8 wide, character 5 gives 30 + 40 + 4 = 74.
        // Scrolling is not taken into account, so this holds only while the text is shown from its
        // first character.
        const SearchFieldModel& m = field->model();
        return {m.textRectX() + m.cellWidth() * i + m.cellWidth() / 2, 16};
    }

    // Measured from the right edge: at a width of 220 this is (205, 15). The width is read at the
    // call, so the point follows a resize.
    [[nodiscard]] QPoint cancelButton() const { return {field->width() - 15, 15}; }

    // The menu is found by its object name among the field's descendants, and the result is null
    // if there is none. TearDown depends on that null.
    [[nodiscard]] QMenu* searchMenu() const
    {
        return field != nullptr ? field->findChild<QMenu*>(QStringLiteral("SearchMenu")) : nullptr;
    }

    // Needs an existing menu. Separators become "-", so one list comparison checks rows,
    // separators and their order together.
    [[nodiscard]] QStringList menuRows() const
    {
        QStringList rows;
        for (QAction* action : searchMenu()->actions())
            rows << (action->isSeparator() ? u("-") : action->text());
        return rows;
    }

    // Compares with the text as the action holds it, so an ampersand has to be given doubled. The
    // first match wins, and no match gives null.
    [[nodiscard]] QAction* menuRow(const QString& text) const
    {
        for (QAction* action : searchMenu()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    // Delivers the event at once, with a timestamp chosen by the test, so that click timing
    // depends on the numbers passed and not on how fast the test runs. The buttons argument is the
    // state after the event: none for a release or a plain hover.
    void sendMouse(QEvent::Type type, QPoint pos, Qt::MouseButtons buttons, quint64 timestamp)
    {
        // In Qt a move is not caused by a button, so it carries NoButton here; held buttons travel
        // in the separate buttons argument.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, pos, field->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        event.setTimestamp(timestamp);
        QApplication::sendEvent(field, &event);
    }

    // Has to be called before showWindow. It only stores a hook, because live search set before
    // the opening would be put back to its default.
    void withMenuAndLiveSearch()
    {
        onOpen = [this] {
            field->setHasMenu(true);
            field->setHasCancelButton(true);
            field->setPlaceHolder(u("Suche"));
            field->setLiveSearch(true);
        };
    }

    std::unique_ptr<QWidget> window;
    DWSearchField* field = nullptr;
    QLineEdit* other = nullptr;
    int opened = 0;
    // Set by tests that leave the left button down to keep the search menu open; TearDown then
    // sends the matching release.
    bool pressHeld = false;
    // Called from the Open handler after the count has gone up. Left empty, it is skipped.
    std::function<void()> onOpen;
};

// The three values set first are the opposite of what the handler should see or are expected to
// last: live search and the focus ring go back to their defaults, while the menu setting survives.
// The height goes from 26 to 31 before the handler runs.
TEST_F(SearchFieldWidget, OpeningSetsHeightAndDefaultsBeforeOpen)
{
    field->setLiveSearch(true);
    field->setDrawFocusRing(false);
    field->setHasMenu(true);
    bool liveSeen = true;
    bool ringSeen = false;
    int heightSeen = 0;
    // The handler only records here and leaves the checks for later; its captured locals are still
    // alive because Open is raised inside showWindow.
    onOpen = [&] {
        liveSeen = field->LiveSearch();
        ringSeen = field->DrawFocusRing();
        heightSeen = field->height();
        field->setLiveSearch(true);
    };
    showWindow();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(heightSeen, 31);
    EXPECT_FALSE(liveSeen) << "set before opening, replaced by the field's default";
    EXPECT_TRUE(ringSeen);
    EXPECT_TRUE(field->LiveSearch()) << "set in the Open handler, it stands";
    EXPECT_TRUE(field->HasMenu());
    EXPECT_EQ(field->height(), 31);

    // Showing the window again is not another opening, so the handler must not run twice and
    // overwrite later settings.
    window->hide();
    window->show();
    EXPECT_EQ(opened, 1);
}

TEST_F(SearchFieldWidget, TheFirstPressOnlyFocusesTheNextPlacesTheCaret)
{
    field->setText(u("Hans Meier"));
    showWindow();
    other->setFocus();
    // A caret at 2 is neither the start nor the clicked position 6, so the check after the first
    // click can tell an untouched caret from a moved one.
    field->setSelStart(2);
    QSignalSpy gotFocus(field, &DWSearchField::GotFocus);
    QSignalSpy mouseDown(field, &DWSearchField::MouseDown);

    QTest::mouseClick(field, Qt::LeftButton, {}, charAt(6));
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(gotFocus.count(), 1);
    EXPECT_EQ(mouseDown.count(), 1);
    EXPECT_EQ(field->SelStart(), 2);

    // The same point now places the caret: the middle of cell 6 gives position 6, before that
    // character and not after it.
    QTest::mouseClick(field, Qt::LeftButton, {}, charAt(6));
    EXPECT_EQ(field->SelStart(), 6);
    EXPECT_EQ(mouseDown.count(), 2);
}

TEST_F(SearchFieldWidget, TheCaretBlinksOnlyWhileFocused)
{
    showWindow();
    other->setFocus();
    // The timer is reached by its object name, as the field offers no accessor for it here.
    auto* timer = field->findChild<QTimer*>(QStringLiteral("EditTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive());

    focusField();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 800);
    EXPECT_FALSE(field->model().caretShown()) << "the caret first shows one period after the focus";
    // The limit of 5000 ms leaves ample room for the 800 ms period on a slow machine.
    ASSERT_TRUE(QTest::qWaitFor([this] { return field->model().caretShown(); }, 5000));
    field->ToggleChariot();
    EXPECT_FALSE(field->model().caretShown());
    // Shows the caret again, so that the loss of focus below has a visible caret to take away.
    field->ToggleChariot();

    QSignalSpy lostFocus(field, &DWSearchField::LostFocus);
    other->setFocus();
    EXPECT_EQ(lostFocus.count(), 1);
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(field->model().caretShown());
    EXPECT_FALSE(field->model().HasFocus());

    focusField();
    EXPECT_EQ(timer->interval(), 800) << "stopping and starting keeps the period";
}

TEST_F(SearchFieldWidget, KeysRaiseTheOwnersEvents)
{
    QStringList searches;
    // Returning false does not keep the text out of the list of recent searches, as the check
    // after Return shows.
    field->BeginSearch = [&](const QString& text) {
        searches << text;
        return false;
    };
    showWindow();
    focusField();
    QSignalSpy textChanged(field, &DWSearchField::TextChanged);
    QSignalSpy keyDown(field, &DWSearchField::KeyDown);
    QSignalSpy selChanged(field, &DWSearchField::SelChanged);
    QSignalSpy aborted(field, &DWSearchField::SearchAborted);

    QTest::keyClicks(field, QStringLiteral("Hans M"));
    // The character is carried by the event's text while the key code is unknown, so the field has
    // to take what it types from the text. With the six keys before it this makes seven changes.
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, u("ü"), Qt::NoModifier);
    EXPECT_EQ(field->Text(), u("Hans Mü"));
    EXPECT_EQ(textChanged.count(), 7);
    EXPECT_EQ(textChanged.last().at(0).toString(), u("Hans Mü"));
    EXPECT_EQ(keyDown.count(), 7);

    // From the end at 7, two steps left with Shift put the start of the selection at 5 and leave
    // the last two characters selected. They also bring the KeyDown count from 7 to 9.
    QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(field->SelStart(), 5);
    EXPECT_EQ(field->SelText(), u("Mü"));
    EXPECT_EQ(selChanged.count(), 2);

    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(keyDown.count(), 9) << "Ctrl (Command) with a key raises nothing";
    EXPECT_EQ(field->Text(), u("Hans Mü"));
    EXPECT_EQ(field->SelText(), u("Hans Mü")) << "Ctrl+A selects the whole text, which typing replaces";

    QTest::keyClicks(field, QStringLiteral("Hans M"));
    EXPECT_EQ(field->Text(), u("Hans M"));
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->Text(), u("Hans "));
    // The text is "Hans " with a trailing space at this point, yet the search handed over and the
    // one recorded are both "Hans": the space is trimmed off.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(searches, QStringList{u("Hans")});
    EXPECT_EQ(field->Searches(), QStringList{u("Hans")});

    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(field->Text(), QString());
    EXPECT_EQ(aborted.count(), 1);
}

// An input method commits its text without a key press, so this path is separate from the key
// handling. It must still move the caret and raise TextChanged once.
TEST_F(SearchFieldWidget, ComposedCharactersAreTyped)
{
    showWindow();
    focusField();
    QSignalSpy textChanged(field, &DWSearchField::TextChanged);
    QInputMethodEvent event;
    event.setCommitString(u("é"));
    QApplication::sendEvent(field, &event);
    EXPECT_EQ(field->Text(), u("é"));
    EXPECT_EQ(field->SelStart(), 1);
    EXPECT_EQ(textChanged.count(), 1);
}

TEST_F(SearchFieldWidget, EditCommandsGoThroughTheClipboard)
{
    int windowCopies = 0;
    // A rival for the same shortcut on the window. Qt first offers a shortcut key to the focused
    // widget as an override, and only if that is not accepted does the action fire.
    auto* windowCopy = new QAction(window.get());
    windowCopy->setShortcut(QKeySequence::Copy);
    window->addAction(windowCopy);
    QObject::connect(windowCopy, &QAction::triggered, window.get(), [&] { ++windowCopies; });
    field->setText(u("Hans Meier"));
    showWindow();
    focusField();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A known text makes an unwanted copy visible: copying an empty selection must leave the
    // clipboard as it was.
    clipboard->setText(u("vorher"));

    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), u("vorher")) << "nothing to copy without a selection";

    // Positions count from 0, so start 5 and length 5 cover "Meier" in "Hans Meier".
    field->setSelStart(5);
    field->setSelLen(5);
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), u("Meier"));
    EXPECT_EQ(windowCopies, 0) << "the field's own Copy wins over the window's shortcut";

    QSignalSpy textChanged(field, &DWSearchField::TextChanged);
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(field->Text(), u("Hans "));
    EXPECT_EQ(textChanged.count(), 1);

    clipboard->setText(u("Schulz"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->Text(), u("Hans Schulz"));
    EXPECT_EQ(field->SelStart(), 5) << "the caret stands before the pasted text";
    EXPECT_EQ(field->SelLen(), 0);

    // Five characters from the start are "Hans ", which leaves "Schulz". The edit functions return
    // false even when they have changed something, so the result does not tell whether text was
    // edited.
    field->setSelStart(0);
    field->setSelLen(5);
    EXPECT_FALSE(field->_EditClear_Action());
    EXPECT_EQ(field->Text(), u("Schulz"));
    EXPECT_FALSE(field->_EditCopy_Action());
    EXPECT_FALSE(field->_EditCut_Action());
    EXPECT_FALSE(field->_EditPaste_Action());
}

TEST_F(SearchFieldWidget, EditMenuItemsFollowSelectionClipboardAndFocus)
{
    // Free-standing actions start out enabled, so the disabled states checked below must come from
    // the field.
    QAction copy(u("Kopieren"));
    QAction cut(u("Ausschneiden"));
    QAction clear(u("Löschen"));
    QAction paste(u("Einsetzen"));
    field->setText(u("Hans"));
    showWindow();
    other->setFocus();
    QSignalSpy enabling(field, &DWSearchField::EnableMenuItems);

    field->updateEditMenu(&copy, &cut, &clear, &paste);
    EXPECT_EQ(enabling.count(), 0) << "without the focus the field sets nothing";

    focusField();
    // With neither a selection nor clipboard text, all four items have a reason to be off. The
    // clipboard is shared by the whole application, so it is set explicitly instead of relying on
    // earlier tests.
    QGuiApplication::clipboard()->clear();
    field->updateEditMenu(&copy, &cut, &clear, &paste);
    EXPECT_FALSE(copy.isEnabled());
    EXPECT_FALSE(cut.isEnabled());
    EXPECT_FALSE(clear.isEnabled());
    EXPECT_FALSE(paste.isEnabled());
    EXPECT_EQ(enabling.count(), 1);

    QGuiApplication::clipboard()->setText(u("x"));
    field->setSelLen(2);
    // A null item is allowed and skipped. The other three were disabled by the previous call, so
    // finding them enabled proves that they were set anew.
    field->updateEditMenu(&copy, &cut, nullptr, &paste);
    EXPECT_TRUE(copy.isEnabled());
    EXPECT_TRUE(cut.isEnabled());
    EXPECT_TRUE(paste.isEnabled());
}

TEST_F(SearchFieldWidget, DraggingSelectsAndRaisesTheMouseEvents)
{
    field->setText(u("Hans Meier"));
    showWindow();
    focusField();
    QSignalSpy drag(field, &DWSearchField::MouseDrag);
    QSignalSpy up(field, &DWSearchField::MouseUp);
    // Dragging from character 1 to character 5 selects the characters 1 to 4, "ans "; the one
    // under the final position is not included.
    QTest::mousePress(field, Qt::LeftButton, {}, charAt(1));
    QTest::mouseMove(field, charAt(5));
    QTest::mouseRelease(field, Qt::LeftButton, {}, charAt(5));
    EXPECT_EQ(field->SelStart(), 1);
    EXPECT_EQ(field->SelLen(), 4);
    EXPECT_EQ(field->SelText(), u("ans "));
    EXPECT_EQ(drag.count(), 1);
    EXPECT_EQ(up.count(), 1);
}

TEST_F(SearchFieldWidget, ADoubleClickWithinTheSystemIntervalSelectsAWord)
{
    field->setText(u("Hans Meier"));
    showWindow();
    focusField();
    // The timestamps are built from the platform's interval. At 400 ms the second press comes at
    // 10210 and its release at 10410, exactly one interval after the first release, and the word
    // must still be selected.
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const QPoint m = charAt(5);
    sendMouse(QEvent::MouseButtonPress, m, Qt::LeftButton, 10000);
    sendMouse(QEvent::MouseButtonRelease, m, Qt::NoButton, 10010);
    EXPECT_EQ(field->SelLen(), 0);
    sendMouse(QEvent::MouseButtonDblClick, m, Qt::LeftButton, 10010 + interval / 2);
    sendMouse(QEvent::MouseButtonRelease, m, Qt::NoButton, 10010 + interval);
    EXPECT_EQ(field->SelText(), u("Meier"));

    // This pair arrives as an ordinary press with its release more than two intervals later, which
    // must also clear the word selected before.
    sendMouse(QEvent::MouseButtonPress, charAt(1), Qt::LeftButton, 20000);
    sendMouse(QEvent::MouseButtonRelease, charAt(1), Qt::NoButton, 20000 + 2 * interval + 20);
    EXPECT_EQ(field->SelLen(), 0) << "a slow second click places a caret";
}

TEST_F(SearchFieldWidget, TheCancelButtonAbortsWithTheOldTextThenEmpties)
{
    withMenuAndLiveSearch();
    showWindow();
    focusField();
    QTest::keyClicks(field, QStringLiteral("ab"));
    ASSERT_TRUE(field->model().CancelVisible());

    // A hover without a button, sent directly so that the real pointer plays no part.
    sendMouse(QEvent::MouseMove, cancelButton(), Qt::NoButton, 1);
    EXPECT_TRUE(field->model().OverCancelButton());
    EXPECT_EQ(field->Searches(), QStringList{u("ab")}) << "in live search the pointer over the button records";

    // The marker tells a signal that never came from one raised after the text was already empty.
    QString seen = u("unset");
    QObject::connect(field, &DWSearchField::SearchAborted, field, [&] { seen = field->Text(); });
    // The spy starts after the typing, so a count of zero means that emptying by the button raises
    // no TextChanged; the owner learns of it through SearchAborted.
    QSignalSpy textChanged(field, &DWSearchField::TextChanged);
    QTest::mouseClick(field, Qt::LeftButton, {}, cancelButton());
    EXPECT_EQ(seen, u("ab"));
    EXPECT_EQ(field->Text(), QString());
    EXPECT_FALSE(field->model().CancelVisible());
    EXPECT_EQ(textChanged.count(), 0);
}

// Wide characters outnumber what the average width allows: they still end before the cancel button.
TEST_F(SearchFieldWidget, ALongTextStopsShortOfTheCancelButton)
{
    withMenuAndLiveSearch();
    showWindow();
    focusField();
    // One character is enough to bring up the cancel button, so it is in both pictures and only
    // overflowing text could make them differ.
    QTest::keyClicks(field, QStringLiteral("a"));
    ASSERT_TRUE(field->model().CancelVisible());
    // Without the focus there is no blinking caret or focus ring to change the picture between the
    // two grabs.
    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !field->model().HasFocus(); }));
    const SearchFieldModel& m = field->model();
    // The strip from the right end of the text rectangle to the right edge of the field. With a
    // text rectangle at 30 and 160 wide, it starts at 190 and is 30 wide in a field of 220.
    const QRect beyondText(m.textRectX() + m.textRectWidth(), 0, field->width() - m.textRectX() - m.textRectWidth(),
                           field->height());
    const QImage shortText = field->grab(beyondText).toImage();
    field->setText(QString(200, QLatin1Char('W')));
    EXPECT_EQ(field->grab(beyondText).toImage(), shortText);
}

// The field takes a press of any button, as the one mouse-down it knows.
TEST_F(SearchFieldWidget, RightAndMiddlePressesRaiseMouseDown)
{
    field->setText(u("Hans Meier"));
    showWindow();
    QSignalSpy mouseDown(field, &DWSearchField::MouseDown);
    QSignalSpy mouseUp(field, &DWSearchField::MouseUp);
    // The test does not set the focus itself, so the model's focus flag at the end must hold after
    // clicks with these buttons alone.
    QTest::mouseClick(field, Qt::RightButton, {}, charAt(2));
    QTest::mouseClick(field, Qt::MiddleButton, {}, charAt(3));
    EXPECT_EQ(mouseDown.count(), 2);
    EXPECT_EQ(mouseUp.count(), 2);
    EXPECT_TRUE(field->model().HasFocus());
}

// The window's Edit menu reaches a focused search field: its commands and the enabling of its items.
TEST_F(SearchFieldWidget, TheEditMenuActsOnAFocusedSearchField)
{
    auto* bar = new MenuBar1(window.get());
    field->setText(u("Hans Meier"));
    showWindow();
    focusField();
    field->setSelStart(0);
    field->setSelLen(5);
    // Triggering the action bypasses the keyboard, so the command reaches the field only if the
    // menu bar finds it as the focused control.
    bar->entry(u("EditCut"))->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u("Hans "));
    EXPECT_EQ(field->Text(), u("Meier"));

    field->setSelStart(0);
    field->setSelLen(2);
    bar->entry(u("EditClear"))->trigger();
    EXPECT_EQ(field->Text(), u("ier"));

    QMenu* edit = bar->findChild<QMenu*>(u("EditMenu"));
    ASSERT_NE(edit, nullptr);
    QSignalSpy enabling(field, &DWSearchField::EnableMenuItems);
    // Raises the signal by hand instead of showing the menu, which keeps the focus on the field
    // while the items are set.
    emit edit->aboutToShow();
    EXPECT_EQ(enabling.count(), 1);
    // Clearing has left no selection, so Copy and Clear are off, while the clipboard still holds
    // the text cut earlier and keeps Paste on.
    EXPECT_FALSE(bar->entry(u("EditCopy"))->isEnabled());
    EXPECT_FALSE(bar->entry(u("EditClear"))->isEnabled());
    EXPECT_TRUE(bar->entry(u("EditPaste"))->isEnabled());

    // Another control in front leaves every item usable.
    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !field->model().HasFocus(); }));
    // Copy was disabled a moment ago, so the bar itself has to switch it on again; the unchanged
    // count shows that the field was not asked.
    emit edit->aboutToShow();
    EXPECT_TRUE(bar->entry(u("EditCopy"))->isEnabled());
    EXPECT_EQ(enabling.count(), 1);
}

TEST_F(SearchFieldWidget, DisablingTakesTheFocusFromTheWholeWindow)
{
    showWindow();
    other->setFocus();
    ASSERT_TRUE(other->hasFocus());
    // The focus is on the line edit, not on the field being disabled, and it is still taken away
    // and given to nobody.
    field->setEnabled(false);
    EXPECT_FALSE(other->hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    EXPECT_FALSE(field->Enabled());

    field->setEnabled(true);
    focusField();
    auto* timer = field->findChild<QTimer*>(QStringLiteral("EditTimer"));
    QSignalSpy lostFocus(field, &DWSearchField::LostFocus);
    // Now the field has the focus itself: it must report the loss once, not twice, and stop its
    // caret timer.
    field->setEnabled(false);
    EXPECT_EQ(lostFocus.count(), 1);
    EXPECT_FALSE(field->model().HasFocus());
    EXPECT_FALSE(timer->isActive());
}

TEST_F(SearchFieldWidget, TheMagnifierOpensTheOwnersMenu)
{
    withMenuAndLiveSearch();
    // Returning true makes these rows the whole menu; the exact list checked below has no built-in
    // rows in it.
    field->SearchMenuOpened = [this] {
        field->AddRow(u("Name"));
        field->AddRow(u("A&B"));
        field->AddSeparator();
        field->AddRow(u("Alles"));
        return true;
    };
    showWindow();
    other->setFocus();
    const QPoint magnifier(15, 15);
    QTest::mouseClick(field, Qt::LeftButton, {}, magnifier);
    EXPECT_FALSE(searchMenu()->isVisible()) << "the first press only gives the focus";

    // The menu opens on the press, so no release is sent here. The flag is set before the wait,
    // because a failed ASSERT would skip anything after it.
    QTest::mousePress(field, Qt::LeftButton, {}, magnifier);
    pressHeld = true;
    ASSERT_TRUE(QTest::qWaitFor([this] { return searchMenu()->isVisible(); }));
    EXPECT_EQ(menuRows(), (QStringList{u("Name"), u("A&&B"), u("-"), u("Alles")}));
    EXPECT_TRUE(field->model().HasFocus()) << "the open menu leaves the field its focused look";

    QSignalSpy action(field, &DWSearchField::Action);
    // The row shows "A&&B" because Qt takes a single ampersand as a shortcut mark. The signal must
    // hand back the text as the owner gave it, with one ampersand.
    menuRow(u("A&&B"))->trigger();
    ASSERT_EQ(action.count(), 1);
    EXPECT_EQ(action.first().at(0).toString(), u("A&B"));
}

TEST_F(SearchFieldWidget, TheBuiltInMenuPutsARecentSearchIntoTheField)
{
    onOpen = [this] { field->setHasMenu(true); };
    int beginSearches = 0;
    field->BeginSearch = [&](const QString&) {
        ++beginSearches;
        return false;
    };
    showWindow();
    focusField();
    QTest::keyClicks(field, QStringLiteral("Meier"));
    QTest::keyClick(field, Qt::Key_Return);
    // Escape empties the field but leaves the recorded search, so the text found after choosing
    // the row must come from the menu.
    QTest::keyClick(field, Qt::Key_Escape);
    ASSERT_EQ(beginSearches, 1);

    QTest::mousePress(field, Qt::LeftButton, {}, QPoint(15, 15));
    pressHeld = true;
    ASSERT_TRUE(QTest::qWaitFor([this] { return searchMenu()->isVisible(); }));
    EXPECT_EQ(menuRows(), (QStringList{SearchFieldModel::RecentSearchesHead, u("-"), u("Meier"), u("-"),
                                       SearchFieldModel::ClearAllSearches}));
    QSignalSpy textChanged(field, &DWSearchField::TextChanged);
    // Choosing a recent search counts as a change of text but starts no search: the count of begun
    // searches stays at 1.
    menuRow(u("Meier"))->trigger();
    EXPECT_EQ(field->Text(), u("Meier"));
    EXPECT_EQ(textChanged.count(), 1);
    EXPECT_EQ(beginSearches, 1);
}

TEST_F(SearchFieldWidget, DroppedTextReplacesTheWholeTextUnlessTheOwnerTakesIt)
{
    field->setText(u("alt"));
    showWindow();
    // Sends the enter event before the drop, as in a real drag, and expects the field to accept
    // it. The mime data lives only for this call, so a handler has to copy what it wants to keep,
    // as the one below does.
    auto drop = [this](const QString& text) {
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(QPoint(50, 15), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(50, 15), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &dropped);
    };
    QSignalSpy textChanged(field, &DWSearchField::TextChanged);
    drop(u("Meier"));
    EXPECT_EQ(field->Text(), u("Meier"));
    EXPECT_EQ(textChanged.count(), 1);

    QString offered;
    // Returning true means that the owner has dealt with the item, and the field then keeps its
    // text.
    field->DropObject = [&](const QMimeData& item) {
        offered = item.text();
        return true;
    };
    drop(u("Schulz"));
    EXPECT_EQ(offered, u("Schulz"));
    EXPECT_EQ(field->Text(), u("Meier"));
}

TEST_F(SearchFieldWidget, PaintsEveryState)
{
    withMenuAndLiveSearch();
    int paints = 0;
    QObject::connect(field, &DWSearchField::Paint, field, [&](QPainter* g) {
        ASSERT_NE(g, nullptr);
        ++paints;
    });
    showWindow();
    // Grabbing renders the field at once, so a state is painted before the next step changes it.
    // The trace names the state if a check fails while painting.
    auto paint = [&](const char* state) {
        SCOPED_TRACE(state);
        const QPixmap picture = field->grab();
        EXPECT_FALSE(picture.isNull());
    };
    paint("empty with placeholder");
    focusField();
    paint("focused and empty");
    // Shows the caret at once instead of waiting a full blink period.
    field->ToggleChariot();
    paint("focused with the caret shown");
    QTest::keyClicks(field, QStringLiteral("Ein sehr langer Suchtext, der nicht in das Feld passt"));
    paint("scrolled");
    // Takes the caret back ahead of the scrolled part, and Shift+Right then selects from there, so
    // both the caret and the selection have to be handled at the left edge.
    QTest::keyClick(field, Qt::Key_Up);
    QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
    paint("caret before the view with a selection");
    sendMouse(QEvent::MouseMove, cancelButton(), Qt::NoButton, 1);
    paint("cancel button hovered");
    QTest::mousePress(field, Qt::LeftButton, {}, cancelButton());
    paint("cancel button pressed");
    // Leaves the button before the release, so the press ends away from it and does not carry over
    // into the states that follow.
    QTest::mouseMove(field, QPoint(100, 28));
    QTest::mouseRelease(field, Qt::LeftButton, {}, QPoint(100, 28));
    field->setText(u("Hans Meier"));
    field->setSelStart(5);
    field->setSelLen(5);
    other->setFocus();
    paint("unfocused selection");
    field->setDrawFocusRing(false);
    focusField();
    paint("focused without the ring");
    // The text has ten characters, so a start of 99 and a negative length are both out of range;
    // painting has to cope with them without reading beyond the text.
    field->setSelStart(99);
    field->setSelLen(-3);
    paint("out of range selection");
    field->setEnabled(false);
    paint("disabled with text");
    field->setText(QString());
    paint("disabled with placeholder");
    field->setEnabled(true);
    field->setFont(QFont(field->font().family(), 1));
    paint("tiny font");
    // At 12 pixels the field is narrower than the 15 by which the cancel button is set in from the
    // right, so widths computed from it can drop to zero or below.
    field->resize(12, 31);
    paint("narrower than its caps");
    // Fourteen states are grabbed above. More paints are allowed, because showing the window and
    // waiting for events may paint as well.
    EXPECT_GE(paints, 14);
}

TEST_F(SearchFieldWidget, TheFocusedWellAndTheCaretShowInThePicture)
{
    showWindow();
    const QImage unfocused = field->grab().toImage();
    focusField();
    field->ToggleChariot();
    const QImage focused = field->grab().toImage();
    EXPECT_NE(unfocused, focused);
    // The field is empty, so its caret stands at the left edge of the text. One pixel inside must
    // be black with the caret and some other colour without it.
    const int caretX = field->model().textRectX() + 1;
    EXPECT_EQ(focused.pixelColor(caretX, 14), QColor(Qt::black));
    EXPECT_NE(unfocused.pixelColor(caretX, 14), QColor(Qt::black));
}

TEST(SearchFieldColours, GreyAndDisabledColours)
{
    // Fits the mean of the three channels with the fraction dropped: 48 + 140 + 198 is 386, and a
    // third of that is 128.67, giving 128.
    EXPECT_EQ(DWSearchField::pGrayScaleColor(QColor(48, 140, 198)), QColor(128, 128, 128));
    EXPECT_EQ(DWSearchField::dimmed(QColor(112, 112, 112)), QColor(56, 56, 56));
    EXPECT_EQ(DWSearchField::dimmed(QColor(208, 208, 208)), QColor(104, 104, 104));
    EXPECT_EQ(DWSearchField::dimmed(QColor(0, 0, 0)), QColor(0, 0, 0));
    // The channels are halved one by one, so a colour keeps its hue instead of turning grey.
    const QColor red = DWSearchField::dimmed(QColor(200, 0, 0));
    EXPECT_EQ(red, QColor(100, 0, 0));
}

TEST(SearchFieldPictures, DrawnOnceInTheirLayoutWithBlackAndWhiteMasks)
{
    DWSearchFieldSupportCore::Init();
    ASSERT_TRUE(DWSearchFieldSupportCore::isInited());
    const QImage well = DWSearchFieldSupportCore::SearchWellImage();
    const QImage pulldown = DWSearchFieldSupportCore::SearchPulldownImage();
    const QImage stop = DWSearchFieldSupportCore::StopIcon();
    // The height of 93 is three rows of 31, the height of an opened field; the rows start at 0, 31
    // and 62, as used below.
    EXPECT_EQ(well.size(), QSize(30, 93));
    EXPECT_EQ(pulldown.size(), QSize(19, 42));
    EXPECT_EQ(stop.size(), QSize(39, 13));

    for (const char* name : {"SearchWellMask.pict", "SearchPulldownMask.pict", "StopIconMask.pict"}) {
        SCOPED_TRACE(name);
        const QImage mask = Pictures::get(QString::fromLatin1(name), nullptr);
        ASSERT_FALSE(mask.isNull()) << "drawn by the first Init";
        EXPECT_EQ(mask.format(), QImage::Format_Mono);
    }
    // The cancel icon is black wherever it shows; the well's middle column is opaque in every row.
    for (int y = 0; y < stop.height(); ++y) {
        for (int x = 0; x < stop.width(); ++x) {
            const QColor c = stop.pixelColor(x, y);
            EXPECT_TRUE(c.alpha() == 0 || c == QColor(Qt::black)) << x << "," << y;
        }
    }
    // Samples the middle of the three rows, at y 15, 46 and 77. The corner checked afterwards must
    // stay transparent, since the well does not fill its rectangle.
    for (int row : {0, 31, 62})
        EXPECT_EQ(well.pixelColor(15, row + 15).alpha(), 255);
    EXPECT_EQ(well.pixelColor(0, 0).alpha(), 0);

    // Copies of a QImage share their data and its cache key, so an equal key shows that the second
    // call kept the same picture and not merely an equal one.
    DWSearchFieldSupportCore::Init();
    EXPECT_EQ(DWSearchFieldSupportCore::SearchWellImage().cacheKey(), well.cacheKey()) << "nothing drawn twice";
}

} // namespace
