/*
 * Drives the templates window, and the password prompt that can guard its edit mode, with
 * simulated clicks and keys, and checks the outcome in the widgets, in the main window's message
 * text and in the database file. Edits live in the list alone until the toggle is clicked a second
 * time, which saves the whole list; Cancel or choosing a template closes the window and drops
 * them. A typical test stores templates and settings first, then opens the window, acts on it and
 * compares what is shown with what a second connection reads. Since closing deletes the window
 * later, released() must run before it is opened afresh.
 */
#include "controls/ListBox.h"
#include "controls/TextArea.h"
#include "core/App.h"
#include "core/Database.h"
#include "core/MainWindowLink.h"
#include "core/MessageTemplates.h"
#include "core/PasswordHash.h"
#include "messages/winTemplatePassword.h"
#include "messages/winVorlage.h"

#include "testkit/AppFixture.h"

#include "BuildSettings.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class TemplatesWindow : public AppFixture
{
protected:
    // The preferences database has to exist before store(), storeSettings() or the window can use
    // it.
    void SetUp() override { ASSERT_TRUE(m_app.CreateDBprefs()); }

    // A failed ASSERT in a helper like this one leaves only the helper; the test is marked as
    // failed but runs on.
    void store(const QStringList& texts) { ASSERT_TRUE(MessageTemplates(m_app.DBprefs()).save(texts)); }

    // What a fresh connection to the file reads: what a restart of the program would show.
    [[nodiscard]] QStringList storedAfterRestart() const
    {
        // A second connection sees only what has been committed, so edits held in the window or in
        // an open transaction do not show up here. Failures come back as marker texts, which then
        // appear in the failed comparison.
        Database again(m_app.databaseFile(), Passphrase(BuildSettings::DatabaseKey));
        if (!again.connect())
            return {QStringLiteral("<cannot connect>")};
        return MessageTemplates(again).load().value_or(QStringList{QStringLiteral("<unreadable>")});
    }

    // The reference is good only until the window is closed and released() has run; after that
    // open() must be called again.
    winVorlage& open()
    {
        m_windows.show(AppWindows::Window::Templates);
        return required(winVorlage::existing(), "the templates window");
    }

    // Finds the control by its object name on each call, so no test holds on to a widget of a
    // window that has since been closed.
    template <typename T> T& part(const char* name) { return openControl<winVorlage, T>(name); }

    ListBox& list() { return part<ListBox>("listboxVorlage"); }
    QToolButton& bevel(const char* name) { return part<QToolButton>(name); }
    QPushButton& button(const char* name) { return part<QPushButton>(name); }

    // Reads the edit role, which holds the text as stored. The display role would turn the
    // carriage return of a two-line template into a blank.
    [[nodiscard]] QStringList shown()
    {
        QStringList texts;
        const QAbstractItemModel* model = list().model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts.append(model->index(row, 0).data(Qt::EditRole).toString());
        return texts;
    }

    // A row of -1 clears the selection.
    void select(int row) { list().setListIndex(row); }

    // The same click enters edit mode, or brings up the prompt, and on the next use leaves edit
    // mode and saves.
    void clickToggle() { QTest::mouseClick(&bevel("bevelEditAdressbook"), Qt::LeftButton); }

    [[nodiscard]] QString message() { return mainControl<TextArea>(QStringLiteral("txtAreaMessageStandard")).text(); }

    // A closed window is deleted through a deferred event, which would otherwise wait for an event
    // loop. Delivering these events here makes the deletion happen at once, so existing() tells
    // whether the window was really closed.
    [[nodiscard]] static bool released()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return winVorlage::existing() == nullptr;
    }

    // The edit mode's four marks, all of them, or none of them; the toggle is pressed in edit mode and
    // while the password is asked.
    void expectEditing(bool editing) { expectEditing(editing, editing); }
    // The two values differ only while the prompt is open: the toggle is already pressed, but
    // editing has not begun. OK is disabled during editing, so it cannot choose a template then.
    void expectEditing(bool editing, bool togglePressed)
    {
        EXPECT_EQ(bevel("bevelAdd").isVisible(), editing);
        EXPECT_EQ(bevel("bevelDelete").isVisible(), editing);
        EXPECT_EQ(button("btnOK").isEnabled(), !editing);
        EXPECT_EQ(bevel("bevelEditAdressbook").isChecked(), togglePressed);
        // The editable flag can only be read from a row, so with an empty list this mark is left
        // out.
        if (list().model()->rowCount() > 0) {
            EXPECT_EQ(list().model()->flags(list().model()->index(0, 0)).testFlag(Qt::ItemIsEditable), editing);
        }
        EXPECT_EQ(winVorlage::existing()->isEditing(), editing);
    }

    // Types into the selected row's cell editor, opened with F2, and leaves it open.
    void typeIntoCell(int row, const QString& text)
    {
        select(row);
        list().setFocus();
        QTest::keyClick(&list(), Qt::Key_F2);
        // An open cell editor is reachable as the widget of its index. If F2 opened none, the
        // result is null and the helper stops here.
        auto* editor = qobject_cast<QLineEdit*>(list().indexWidget(list().model()->index(row, 0)));
        ASSERT_NE(editor, nullptr);
        // With the old text selected, the typed text replaces it and is not added to it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
    }

    // A prompt that exists but is hidden counts as not shown.
    [[nodiscard]] QWidget* promptShown() const
    {
        winTemplatePassword* prompt = winTemplatePassword::existing();
        return prompt != nullptr && prompt->isVisible() ? prompt : nullptr;
    }

    void enterPassword(const QString& password)
    {
        // Field and button are looked up inside the prompt, because the templates window has a
        // btnOK of its own.
        QWidget* prompt = promptShown();
        ASSERT_NE(prompt, nullptr);
        auto* field = prompt->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
        field->clear();
        QTest::keyClicks(field, password);
        QTest::mouseClick(prompt->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    }
};

TEST_F(TemplatesWindow, OpensWithTheStoredTemplatesUnderItsHeadingInBrowsing)
{
    // The empty template in the middle must keep its row, and the carriage return must survive
    // loading; only the display shows it as a blank.
    store({QStringLiteral("Bin gleich da."), QString(), QStringLiteral("Zwei\rZeilen")});
    winVorlage& window = open();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vorlagen"));
    // The window opens at its minimum size, so it can grow but not shrink.
    EXPECT_EQ(window.size(), QSize(480, 340));
    EXPECT_EQ(window.minimumSize(), QSize(480, 340));
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Bin gleich da."), QString(), QStringLiteral("Zwei\rZeilen")}));
    EXPECT_EQ(list().model()->index(2, 0).data().toString(), QStringLiteral("Zwei Zeilen"));
    EXPECT_EQ(list().model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Vorlagentext"));
    EXPECT_EQ(list().ListIndex(), -1);
    EXPECT_EQ(button("btnOK").text(), QStringLiteral("OK"));
    EXPECT_EQ(button("btnCancel").text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(button("btnOK").isDefault());
    EXPECT_TRUE(bevel("bevelEditAdressbook").isVisible());
    for (const char* name : {"bevelAdd", "bevelDelete", "bevelEditAdressbook"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(bevel(name).size(), QSize(28, 28));
        EXPECT_EQ(bevel(name).focusPolicy(), Qt::NoFocus);
        EXPECT_FALSE(bevel(name).icon().isNull());
    }
    expectEditing(false);
}

TEST_F(TemplatesWindow, ControlsKeepTheirEdgesWhenTheWindowGrows)
{
    winVorlage& window = open();
    const QRect listBefore = list().geometry();
    const QRect okBefore = button("btnOK").geometry();
    const QRect toggleBefore = bevel("bevelEditAdressbook").geometry();
    window.resize(600, 400);
    // Lets pending layout events run before the positions are read.
    QTest::qWait(0);
    // The window grows from 480 by 340 to 600 by 400, so by 120 and 60. The list takes up both, OK
    // moves with the lower right corner, and the toggle only moves down with the lower edge.
    EXPECT_EQ(list().geometry(), listBefore.adjusted(0, 0, 120, 60));
    EXPECT_EQ(button("btnOK").geometry(), okBefore.translated(120, 60));
    EXPECT_EQ(bevel("bevelEditAdressbook").geometry(), toggleBefore.translated(0, 60));
    EXPECT_LT(button("btnOK").geometry().right(), button("btnCancel").geometry().left());
}

TEST_F(TemplatesWindow, OkAndDoubleClickPutTheSelectedTemplateIntoTheMessage)
{
    store({QStringLiteral("erste"), QStringLiteral("zweite\rmit Zeile"), QString()});
    struct Case
    {
        const char* name;
        int row;
        bool doubleClick;
        QString expected;
    };
    // An empty template and no selection must not be confused: the first empties the message, the
    // second leaves it as it was. The window closes in either case.
    const Case cases[] = {
        {"OK on the second", 1, false, QStringLiteral("zweite\rmit Zeile")},
        {"double-click on the first", 0, true, QStringLiteral("erste")},
        {"an empty template empties the message", 2, false, QString()},
        {"OK without a selection leaves the message", -1, false, QStringLiteral("vorher")},
        {"double-click below the rows without a selection", -1, true, QStringLiteral("vorher")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A known text before each case makes "emptied" and "left alone" distinguishable.
        mainControl<TextArea>(QStringLiteral("txtAreaMessageStandard")).setText(QStringLiteral("vorher"));
        open();
        if (c.doubleClick) {
            QWidget* viewport = list().viewport();
            // Without a row the click goes near the lower edge of the list, below the three short
            // rows.
            const QPoint at = c.row >= 0 ? list().visualRect(list().model()->index(c.row, 0)).center()
                                         : QPoint(20, viewport->height() - 10);
            QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
            QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        } else {
            select(c.row);
            QTest::mouseClick(&button("btnOK"), Qt::LeftButton);
        }
        EXPECT_TRUE(released());
        EXPECT_EQ(message(), c.expected);
    }
}

// Both halves select the same row and send the key to the list, not to a button, so only the key
// decides whether the template is taken.
TEST_F(TemplatesWindow, ReturnChoosesAndEscapeCancels)
{
    store({QStringLiteral("per Return")});
    mainControl<TextArea>(QStringLiteral("txtAreaMessageStandard")).setText(QStringLiteral("vorher"));
    open();
    select(0);
    list().setFocus();
    QTest::keyClick(&list(), Qt::Key_Escape);
    EXPECT_TRUE(released());
    EXPECT_EQ(message(), QStringLiteral("vorher"));

    open();
    select(0);
    list().setFocus();
    QTest::keyClick(&list(), Qt::Key_Return);
    EXPECT_TRUE(released());
    EXPECT_EQ(message(), QStringLiteral("per Return"));
}

TEST_F(TemplatesWindow, AChosenTemplateReplacesAReadOnlyMessage)
{
    store({QStringLiteral("Vorgegebener Text")});
    // Read-only stops typing into the message, but a chosen template still has to replace it.
    m_windows.mainWindow().setMessageAreasReadOnly(true);
    open();
    select(0);
    QTest::mouseClick(&button("btnOK"), Qt::LeftButton);
    EXPECT_EQ(message(), QStringLiteral("Vorgegebener Text"));
}

TEST_F(TemplatesWindow, OutsideEditModeNoKeyOrClickChangesATemplate)
{
    store({QStringLiteral("fest")});
    open();
    select(0);
    list().setFocus();
    QTest::keyClick(&list(), Qt::Key_F2);
    QTest::keyClicks(&list(), QStringLiteral("abc"));
    const QPoint cell = list().visualRect(list().model()->index(0, 0)).center();
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, cell);
    // In edit mode a click opens the editor only after the double-click time, so the test must
    // wait longer than that before it can say that no editor came.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    EXPECT_FALSE(list().isEditing());
    // The model itself refuses the change too, not just the keys and clicks of the view.
    EXPECT_FALSE(list().model()->setData(list().model()->index(0, 0), QStringLiteral("anders")));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("fest")});
    EXPECT_FALSE(bevel("bevelAdd").isVisible());
}

// Follows the list through one edit, one deletion and one addition: eins, zwei, drei becomes
// EINS..., drei and then gains vier. Quotes and a percent sign in the text show that it is stored
// unchanged.
TEST_F(TemplatesWindow, EditsAreStoredWhenEditModeIsLeftAndSurviveARestart)
{
    store({QStringLiteral("eins"), QStringLiteral("zwei"), QStringLiteral("drei")});
    open();
    clickToggle();
    expectEditing(true);

    typeIntoCell(0, QStringLiteral("EINS 100% \"neu\""));
    list().closeOpenEditor();
    select(1);
    // The reply has to be set before the click, because the question is asked and answered while
    // the click is handled.
    m_test.dialogs.answer(true);
    QTest::mouseClick(&bevel("bevelDelete"), Qt::LeftButton);
    EXPECT_EQ(m_test.dialogs.questions(), QStringList{QStringLiteral("Möchten Sie diesen Eintrag wirklich löschen?")});
    QTest::mouseClick(&bevel("bevelAdd"), Qt::LeftButton);
    // The deletion left two rows, so the new one is row 2; it is selected and its editor is
    // already open.
    EXPECT_EQ(list().ListIndex(), 2);
    EXPECT_TRUE(list().isEditing());
    // Still nothing stored.
    EXPECT_EQ(storedAfterRestart(),
              (QStringList{QStringLiteral("eins"), QStringLiteral("zwei"), QStringLiteral("drei")}));

    // The text still open in the new row's editor belongs to what is stored.
    auto* editor = qobject_cast<QLineEdit*>(list().indexWidget(list().model()->index(2, 0)));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("vier"));
    // The editor for "vier" is still open here. Leaving edit mode has to take over its text before
    // saving, or the last row would be stored empty.
    clickToggle();
    expectEditing(false);
    const QStringList expected = {QStringLiteral("EINS 100% \"neu\""), QStringLiteral("drei"), QStringLiteral("vier")};
    EXPECT_EQ(shown(), expected);
    EXPECT_EQ(storedAfterRestart(), expected);
    // Saving must not leave a transaction open on the program's own connection.
    EXPECT_FALSE(m_app.DBprefs().inTransaction());
}

// The new row's editor is open and untouched when the toggle is clicked. The empty row is kept,
// not discarded.
TEST_F(TemplatesWindow, AnAddedRowLeftEmptyIsStoredAsAnEmptyTemplate)
{
    store({QStringLiteral("eins")});
    open();
    clickToggle();
    QTest::mouseClick(&bevel("bevelAdd"), Qt::LeftButton);
    clickToggle();
    EXPECT_EQ(storedAfterRestart(), (QStringList{QStringLiteral("eins"), QString()}));
}

TEST_F(TemplatesWindow, EditModeOnAndOffWithoutChangesKeepsTheTexts)
{
    store({QStringLiteral("a"), QStringLiteral("b")});
    open();
    clickToggle();
    clickToggle();
    EXPECT_EQ(storedAfterRestart(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(TemplatesWindow, DeleteAnsweredNoOrWithoutSelectionChangesNothing)
{
    store({QStringLiteral("a"), QStringLiteral("b")});
    open();
    clickToggle();
    QTest::mouseClick(&bevel("bevelDelete"), Qt::LeftButton);
    // Without a selection there is nothing to delete, so the question is not even asked. With a
    // row selected it is asked once, and the answer no keeps the row.
    EXPECT_TRUE(m_test.dialogs.questions().isEmpty());
    select(0);
    m_test.dialogs.answer(false);
    QTest::mouseClick(&bevel("bevelDelete"), Qt::LeftButton);
    EXPECT_EQ(m_test.dialogs.questions().size(), 1);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(TemplatesWindow, CancelDropsUnsavedEdits)
{
    store({QStringLiteral("a"), QStringLiteral("b")});
    open();
    clickToggle();
    select(0);
    m_test.dialogs.answer(true);
    QTest::mouseClick(&bevel("bevelDelete"), Qt::LeftButton);
    // The row is gone from the list only; nothing has been saved yet.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("b")});
    QTest::mouseClick(&button("btnCancel"), Qt::LeftButton);
    EXPECT_TRUE(released());
    // The new window reads the stored templates again and starts in browsing, whatever mode the
    // last one was closed in.
    open();
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    expectEditing(false);
}

// The message gets the edited text as the list shows it, "B neu", while the database keeps "b":
// choosing a template is not a save.
TEST_F(TemplatesWindow, ADoubleClickWhileEditingChoosesTheRowAndDropsTheEdits)
{
    store({QStringLiteral("a"), QStringLiteral("b")});
    open();
    clickToggle();
    typeIntoCell(1, QStringLiteral("B neu"));
    list().closeOpenEditor();
    const QPoint cell = list().visualRect(list().model()->index(1, 0)).center();
    QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, cell);
    EXPECT_TRUE(released());
    EXPECT_EQ(message(), QStringLiteral("B neu"));
    EXPECT_EQ(storedAfterRestart(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(TemplatesWindow, InEditModeOneClickOnAnotherTemplateOpensItForEditing)
{
    store({QStringLiteral("eins"), QStringLiteral("zwei"), QStringLiteral("drei")});
    open();
    clickToggle();
    // The click below has to land on a row other than the selected one, since the test is about a
    // single click both selecting and opening.
    select(0);
    const QPoint cell = list().visualRect(list().model()->index(2, 0)).center();
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(list().ListIndex(), 2);
    // The editor does not open with the click but after a delay, so the test waits for it with the
    // event loop running.
    ASSERT_TRUE(QTest::qWaitFor([this] { return list().isEditing(); }));
    EXPECT_EQ(list().editedCell().row(), 2);
    auto* editor = qobject_cast<QLineEdit*>(list().indexWidget(list().model()->index(2, 0)));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("DREI"));
    clickToggle();
    EXPECT_EQ(storedAfterRestart(),
              (QStringList{QStringLiteral("eins"), QStringLiteral("zwei"), QStringLiteral("DREI")}));
}

// The editor a click opens waits out the double-click time: a double-click on a template not selected yet,
// sent where the window system sends it, still reaches the list and chooses it.
TEST_F(TemplatesWindow, ADoubleClickOnAnotherTemplateWhileEditingChoosesIt)
{
    store({QStringLiteral("a"), QStringLiteral("b")});
    winVorlage& window = open();
    // The double-click below is sent to the native window, so that window must be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    clickToggle();
    select(0);
    // The event goes to the window and Qt passes it to the widget under that point, so an editor
    // opened too early would receive it in place of the list. The position therefore has to be
    // converted from the list's viewport to the window.
    const QPoint cell = list().viewport()->mapTo(&window, list().visualRect(list().model()->index(1, 0)).center());
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, cell);
    EXPECT_TRUE(released());
    EXPECT_EQ(message(), QStringLiteral("b"));
}

TEST_F(TemplatesWindow, AFailedSaveKeepsTheOldTemplatesAndTheEditsInEditMode)
{
    store({QStringLiteral("alt")});
    // The trigger refuses just the text "kaputt", so the first save fails in the middle and the
    // second, with "heil", goes through. The 19 in the expected message is SQLite's constraint
    // error, which RAISE(ABORT) causes, and "voll" is the text raised.
    ASSERT_TRUE(m_app.DBprefs().execute(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON drafts WHEN NEW.draft = 'kaputt' BEGIN SELECT RAISE(ABORT, 'voll'); "
        "END")));
    open();
    clickToggle();
    typeIntoCell(0, QStringLiteral("kaputt"));
    clickToggle();
    EXPECT_EQ(m_test.dialogs.messages(), QStringList{QStringLiteral("Database Error: 19\n\nvoll")});
    // After the failed save the window is in edit mode with the toggle pressed and the edit still
    // in the list, so the user can correct it and try again. The file still holds "alt", so the
    // old templates were not lost to the attempt.
    expectEditing(true);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("kaputt")});
    EXPECT_EQ(storedAfterRestart(), QStringList{QStringLiteral("alt")});

    typeIntoCell(0, QStringLiteral("heil"));
    clickToggle();
    expectEditing(false);
    EXPECT_EQ(storedAfterRestart(), QStringList{QStringLiteral("heil")});
}

// Who may edit: the flag alone decides whether the prompt comes; the password decides what it takes.
TEST_F(TemplatesWindow, TheGuardAsksForTheAdministratorPasswordOnlyWhenTheFlagIsOn)
{
    struct Case
    {
        const char* name;
        QString flag;
        QString password;
        bool asks;
    };
    // The flag counts as on for "true" in any case; "yes" and an empty flag count as off, even
    // with a password set. The stored password is tried both as plain text and as a digest.
    const Case cases[] = {
        {"flag true", QStringLiteral("true"), QStringLiteral("Chef"), true},
        {"flag True", QStringLiteral("True"), QStringLiteral("Chef"), true},
        {"flag TRUE, digest", QStringLiteral("TRUE"), PasswordHash::make(QStringLiteral("Chef")), true},
        {"flag false with a password", QStringLiteral("false"), QStringLiteral("Chef"), false},
        {"flag empty with a password", QString(), QStringLiteral("Chef"), false},
        {"flag yes", QStringLiteral("yes"), QStringLiteral("Chef"), false},
    };
    store({QStringLiteral("a")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeSettings({{QStringLiteral("drafts_admin"), c.flag}, {QStringLiteral("admin_password"), c.password}});
        open();
        clickToggle();
        EXPECT_EQ(promptShown() != nullptr, c.asks);
        if (c.asks) {
            expectEditing(false, true);
            // Differs from "Chef" only in upper and lower case, which the comparison ignores for
            // both stored forms.
            enterPassword(QStringLiteral("cHEF"));
        }
        expectEditing(true);
        EXPECT_EQ(promptShown(), nullptr);
        // Leaves the window without saving, so each case starts with a new window in browsing that
        // reads the settings just stored.
        QTest::mouseClick(&button("btnCancel"), Qt::LeftButton);
        EXPECT_TRUE(released());
    }
    // No case enters a wrong password, so there must not have been a single beep.
    EXPECT_EQ(m_test.dialogs.beeps(), 0);
}

TEST_F(TemplatesWindow, WrongPasswordsBeepAndEmptyTheFieldUntilTheRightOne)
{
    storeSettings({{QStringLiteral("drafts_admin"), QStringLiteral("true")},
                   {QStringLiteral("admin_password"), PasswordHash::make(QStringLiteral("Chef"))}});
    open();
    clickToggle();
    for (int i = 1; i <= 3; ++i) {
        enterPassword(QStringLiteral("falsch"));
        // The beeps add up over the loop, one for each wrong entry. The prompt stays open with an
        // emptied field, and the toggle remains pressed while it waits.
        EXPECT_EQ(m_test.dialogs.beeps(), i);
        ASSERT_NE(promptShown(), nullptr);
        EXPECT_EQ(promptShown()->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->text(), QString());
        expectEditing(false, true);
    }
    enterPassword(QStringLiteral("CHEF"));
    expectEditing(true);
}

TEST_F(TemplatesWindow, AnEmptyAdministratorPasswordTakesAnEmptyEntry)
{
    // The flag is on, so the prompt appears even though the password is empty; OK on the untouched
    // field then starts editing.
    storeSettings(
        {{QStringLiteral("drafts_admin"), QStringLiteral("true")}, {QStringLiteral("admin_password"), QString()}});
    open();
    clickToggle();
    ASSERT_NE(promptShown(), nullptr);
    QTest::mouseClick(promptShown()->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    expectEditing(true);
}

TEST_F(TemplatesWindow, CancelOrClosingThePromptReleasesTheToggleAndStoresNothing)
{
    store({QStringLiteral("a")});
    storeSettings({{QStringLiteral("drafts_admin"), QStringLiteral("true")},
                   {QStringLiteral("admin_password"), QStringLiteral("Chef")}});
    // Both ways out of the prompt must end the same: prompt gone, toggle released, still browsing.
    // The second pass finds the trigger of the first already in place, hence IF NOT EXISTS.
    for (const bool byCancelButton : {true, false}) {
        SCOPED_TRACE(byCancelButton ? "Cancel" : "close box");
        open();
        // A trigger that fails any write shows that nothing is written.
        ASSERT_TRUE(m_app.DBprefs().execute(
            QStringLiteral("CREATE TRIGGER IF NOT EXISTS nowrite BEFORE DELETE ON drafts BEGIN SELECT RAISE(ABORT, "
                           "'no write'); END")));
        clickToggle();
        QWidget* prompt = promptShown();
        ASSERT_NE(prompt, nullptr);
        if (byCancelButton)
            QTest::mouseClick(prompt->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
        else
            prompt->close();
        // The closed prompt is deleted by a deferred event; without delivering it, existing()
        // could still return the prompt.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(winTemplatePassword::existing(), nullptr);
        expectEditing(false);
        // An attempted save that ran into the trigger would have brought up a database error
        // message.
        EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
        QTest::mouseClick(&button("btnCancel"), Qt::LeftButton);
        EXPECT_TRUE(released());
    }
    EXPECT_EQ(storedAfterRestart(), QStringList{QStringLiteral("a")});
}

} // namespace
