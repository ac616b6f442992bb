/*
 * Drives the inputs of the main window through their real widgets: the send-time fields, the
 * receiver box, the mass help text and the edit menu. The fixture creates the database and sets
 * the test clock, then a test adds contacts or settings and calls window(), which opens the window
 * on whatever is there by then. Preparation therefore comes before the first window() call, except
 * where a test changes the clock or the data afterwards to see whether the open window follows.
 * Dialogs are recorded by the test platform, so a test compares their texts as lists.
 */
#include "controls/HelpButton.h"
#include "controls/MaskedField.h"
#include "controls/MenuBar1.h"
#include "controls/TextArea.h"
#include "core/App.h"
#include "core/Database.h"
#include "mainwindow/winMain.h"

#include "testkit/AppFixture.h"
#include "testkit/MainControls.h"
#include "testkit/TestPlatform.h"
#include "testkit/Windows.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MainWindowInputFixture : public AppFixture
{
protected:
    // Both steps must precede window(): opening needs the database, and it copies the clock into
    // the send-time fields. If the assertion fails here, gtest skips the test body, so no test
    // runs on a half-prepared fixture.
    void SetUp() override
    {
        ASSERT_TRUE(m_app.CreateDBprefs());
        // Opening on 5 March 2012 at 09:07.
        m_test.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(9, 7, 41)));
    }

    // The first call opens the window and later calls return the same one. Tests use this to
    // choose the moment of opening, after their contacts, settings or clock are in place.
    [[nodiscard]] winMain& window() { return winMain::instance(m_app); }

    // Takes QVariant so that a test can pass an empty one for a contact without a name or phone.
    // The assertion leaves just this helper when it fails; the calling test is marked failed but
    // runs on.
    void addContact(const QVariant& name, const QVariant& phone)
    {
        ASSERT_TRUE(m_app.DBprefs().execute(
            QStringLiteral("INSERT INTO addressbook (first_name, name, company, phone, group_id) VALUES (?,?,?,?,?)"),
            {QStringLiteral("Erika"), name, QString(), phone, QStringLiteral("1")}));
    }

    // Activates the window and moves the focus into the control, as a click of the user would.
    void focus(QWidget* control)
    {
        QApplication::setActiveWindow(control->window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(control->window()));
        control->setFocus();
        // Focus can arrive some events after setFocus(), and the edit commands and the completion
        // depend on it, so the helper runs the event loop until the control really has it.
        ASSERT_TRUE(QTest::qWaitFor([control] { return control->hasFocus(); }));
    }
};

// ---------------------------------------------------------------------------------------------------------------

using MainWindowSendTime = MainWindowInputFixture;

// The two tabs present the opening time differently. The standard fields hold it as real text,
// while the mass date shows it as a cue beside an empty text and the mass time starts with
// neither. The clock's 41 seconds appear nowhere.
TEST_F(MainWindowSendTime, FieldsStartWithTheOpeningDateAndTime)
{
    winMain& w = window();
    const MainControls ui(w);
    EXPECT_EQ(ui.txtDateStandard->text(), QStringLiteral("05.03.2012"));
    EXPECT_EQ(ui.txtTimeStandard->text(), QStringLiteral("09:07"));
    EXPECT_EQ(ui.txtDateMass->text(), QString());
    EXPECT_EQ(ui.txtDateMass->cueText(), QStringLiteral("05.03.2012"));
    EXPECT_EQ(ui.txtTimeMass->text(), QString());
    EXPECT_EQ(ui.txtTimeMass->cueText(), QString());
    EXPECT_TRUE(ui.txtDateStandard->cueText().isEmpty());

    // The values are never refreshed.
    m_test.clock.setNow(QDateTime(QDate(2012, 3, 6), QTime(10, 0)));
    // The clock now stands on the next day, so a refresh on switching to scheduled sending would
    // show as 06.03.2012 and 10:00.
    ui.radioSMSScheduleStandard->click();
    EXPECT_EQ(ui.txtDateStandard->text(), QStringLiteral("05.03.2012"));
    EXPECT_EQ(ui.txtTimeStandard->text(), QStringLiteral("09:07"));
}

TEST_F(MainWindowSendTime, MidnightAndTheFirstOfJanuaryKeepTheirZeros)
{
    m_test.clock.setNow(QDateTime(QDate(2013, 1, 1), QTime(0, 5)));
    winMain& w = window();
    const MainControls ui(w);
    EXPECT_EQ(ui.txtDateStandard->text(), QStringLiteral("01.01.2013"));
    EXPECT_EQ(ui.txtTimeStandard->text(), QStringLiteral("00:05"));
}

// The mass time cue is empty at opening, so a cue of 14.03 can come only from the key press made
// after the clock was moved. The cue separates with a dot, the typed text with the colon of the
// mask: one digit reads back as "1:". Deleting is a key press too and moves the cue on to 14.04,
// and the emptied field reads back as an empty string, not as a bare colon.
TEST_F(MainWindowSendTime, AKeyInTheMassTimeFieldRenewsItsCueAndReachesTheField)
{
    winMain& w = window();
    const MainControls ui(w);
    ui.txtAreaMessageMass->setFocus();
    m_test.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(14, 3)));
    QTest::keyClicks(ui.txtTimeMass, QStringLiteral("1"));
    EXPECT_EQ(ui.txtTimeMass->cueText(), QStringLiteral("14.03"));
    EXPECT_EQ(ui.txtTimeMass->text(), QStringLiteral("1:"));
    m_test.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(14, 4)));
    QTest::keyClick(ui.txtTimeMass, Qt::Key_Backspace);
    EXPECT_EQ(ui.txtTimeMass->text(), QString());
    EXPECT_EQ(ui.txtTimeMass->cueText(), QStringLiteral("14.04"));
}

TEST_F(MainWindowSendTime, TheRadioButtonsSwitchTheirOwnPanelsInputs)
{
    winMain& w = window();
    const MainControls ui(w);
    // Gives one digit per control in the order listed, so "0011" means both labels disabled and
    // both fields enabled. A failure then shows the state of the whole panel at once.
    const auto enabled = [](std::initializer_list<QWidget*> controls) {
        QString states;
        for (QWidget* control : controls)
            states += control->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return states;
    };
    const auto standard = [&] { return enabled({ui.lblDate, ui.lblTime, ui.txtDateStandard, ui.txtTimeStandard}); };
    const auto mass = [&] { return enabled({ui.lblDate1, ui.lblTime1, ui.txtDateMass, ui.txtTimeMass}); };
    EXPECT_EQ(standard(), QStringLiteral("0000"));
    // The mass fields start enabled beside disabled labels.
    EXPECT_EQ(mass(), QStringLiteral("0011"));

    ui.radioSMSScheduleStandard->click();
    EXPECT_EQ(standard(), QStringLiteral("1111"));
    EXPECT_EQ(mass(), QStringLiteral("0011"));
    ui.txtTimeStandard->setText(QStringLiteral("18:30"));
    ui.radioSMSNowStandard->click();
    EXPECT_EQ(standard(), QStringLiteral("0000"));
    // Switching to immediate sending and back only disables the fields; the typed 18:30 and the
    // opening date survive.
    ui.radioSMSScheduleStandard->click();
    EXPECT_EQ(ui.txtTimeStandard->text(), QStringLiteral("18:30"));
    EXPECT_EQ(ui.txtDateStandard->text(), QStringLiteral("05.03.2012"));

    ui.radioSMSScheduleMass->click();
    EXPECT_EQ(mass(), QStringLiteral("1111"));
    ui.radioSMSNowMass->click();
    // Going back to immediate sending disables all four mass controls, so the mixed "0011" of the
    // opening does not come back. The standard panel stays at "1111" throughout, which shows that
    // the tabs do not share this state.
    EXPECT_EQ(mass(), QStringLiteral("0000"));
    EXPECT_EQ(standard(), QStringLiteral("1111"));
    EXPECT_TRUE(ui.radioSMSScheduleStandard->isChecked());
}

// ---------------------------------------------------------------------------------------------------------------

using MainWindowReceiverBox = MainWindowInputFixture;

// A row is the name, a space and the phone between two # signs, so a contact with neither gives "
// ##". The first name is left out, and rows keep the order of insertion: Muster stays ahead of
// Albers. Filling selects nothing, hence index -1 and an empty edit text.
TEST_F(MainWindowReceiverBox, OpensWithOneRowPerContact)
{
    addContact(QStringLiteral("Muster"), QStringLiteral("0049111222333"));
    addContact(QVariant(), QVariant());
    addContact(QStringLiteral("Albers"), QStringLiteral("0049222333444"));
    winMain& w = window();
    const MainControls ui(w);
    // The window shows first; the rows come right after its first frame.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(ui.cmbReceiver->count(), 0);
    // The rows are added from the event loop, so the count is still 0 right after opening and the
    // test has to let events run before it looks at them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.cmbReceiver->count() == 3; }));
    ASSERT_EQ(ui.cmbReceiver->count(), 3);
    EXPECT_EQ(ui.cmbReceiver->itemText(0), QStringLiteral("Muster #0049111222333#"));
    EXPECT_EQ(ui.cmbReceiver->itemText(1), QStringLiteral(" ##"));
    EXPECT_EQ(ui.cmbReceiver->itemText(2), QStringLiteral("Albers #0049222333444#"));
    EXPECT_EQ(ui.cmbReceiver->currentText(), QString());
    EXPECT_EQ(ui.cmbReceiver->currentIndex(), -1);
}

// A direct call to ReadAddressbook() fills the box at once, without the event loop, and picks up
// the contact added after the window opened. Refilling a combo box can easily overwrite its edit
// text or trigger its change handlers, so both the typed number and the status line are checked.
TEST_F(MainWindowReceiverBox, ReadAddressbookKeepsTheTypedTextAndTheStatus)
{
    addContact(QStringLiteral("Muster"), QStringLiteral("0049111222333"));
    winMain& w = window();
    const MainControls ui(w);
    ui.cmbReceiver->setEditText(QStringLiteral("0049555"));
    ui.lblStatusStandard->setText(QStringLiteral("SMS erfolgreich ans Gateway übermittelt"));
    addContact(QStringLiteral("Albers"), QStringLiteral("0049222333444"));

    w.ReadAddressbook();

    EXPECT_EQ(ui.cmbReceiver->count(), 2);
    EXPECT_EQ(ui.cmbReceiver->itemText(1), QStringLiteral("Albers #0049222333444#"));
    EXPECT_EQ(ui.cmbReceiver->currentText(), QStringLiteral("0049555"));
    EXPECT_EQ(ui.lblStatusStandard->text(), QStringLiteral("SMS erfolgreich ans Gateway übermittelt"));
}

TEST_F(MainWindowReceiverBox, AFailingReadLeavesNoRowsAndReportsNothing)
{
    addContact(QStringLiteral("Muster"), QStringLiteral("0049111222333"));
    winMain& w = window();
    const MainControls ui(w);
    ui.cmbReceiver->setEditText(QStringLiteral("0049555"));
    // With the table gone the query itself fails. The result must look like an empty address book:
    // no rows, no dialog, and the number the user typed still in place.
    ASSERT_TRUE(m_app.DBprefs().execute(QStringLiteral("DROP TABLE addressbook")));
    w.ReadAddressbook();
    EXPECT_EQ(ui.cmbReceiver->count(), 0);
    EXPECT_EQ(ui.cmbReceiver->currentText(), QStringLiteral("0049555"));
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
}

TEST_F(MainWindowReceiverBox, TypingCompletesAndEmptiesTheStatusLabel)
{
    addContact(QStringLiteral("Albers"), QStringLiteral("0049222333444"));
    addContact(QStringLiteral("Muster"), QStringLiteral("0049111222333"));
    addContact(QStringLiteral("Mustermann"), QStringLiteral("0049333444555"));
    winMain& w = window();
    const MainControls ui(w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.cmbReceiver->count() == 3; }));
    ui.lblStatusStandard->setText(QStringLiteral("SMS erfolgreich ans Gateway übermittelt"));
    focus(ui.cmbReceiver);
    // "Mus" fits both Muster and Mustermann; the completion takes the earlier row. The typing also
    // clears the status line, which belongs to the message sent before.
    QTest::keyClicks(ui.cmbReceiver->lineEdit(), QStringLiteral("Mus"));
    EXPECT_EQ(ui.cmbReceiver->currentText(), QStringLiteral("Muster #0049111222333#"));
    EXPECT_EQ(ui.lblStatusStandard->text(), QString());
    // Return on a text that matches a row must not append it as a new one, so the count stays at
    // 3.
    QTest::keyClick(ui.cmbReceiver->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(ui.cmbReceiver->count(), 3);
    EXPECT_EQ(ui.cmbReceiver->currentText(), QStringLiteral("Muster #0049111222333#"));
}

TEST_F(MainWindowReceiverBox, ChoosingARowEmptiesTheStatusLabel)
{
    addContact(QStringLiteral("Muster"), QStringLiteral("0049111222333"));
    winMain& w = window();
    const MainControls ui(w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.cmbReceiver->count() == 1; }));
    ui.lblStatusStandard->setText(QStringLiteral("SMS erfolgreich ans Gateway übermittelt"));
    // After filling, the index is -1, so setting 0 is a real change and the box reports it as it
    // would a choice by the user.
    ui.cmbReceiver->setCurrentIndex(0);
    EXPECT_EQ(ui.cmbReceiver->currentText(), QStringLiteral("Muster #0049111222333#"));
    EXPECT_EQ(ui.lblStatusStandard->text(), QString());
}

TEST_F(MainWindowReceiverBox, TheMassHelpButtonExplainsHowToSeparateReceivers)
{
    winMain& w = window();
    const MainControls ui(w);
    ui.TabPanelMain->setCurrentIndex(1);
    auto* help = w.findChild<HelpButton*>(QStringLiteral("HelpButtonMassSMS"));
    ASSERT_NE(help, nullptr);
    const QString text = QStringLiteral(
        "Hier können Sie SMS an mehrere Empfänger gleichzeit schicken. Tragen Sie dazu die Handynummern in das "
        "vorgesehene Empfangsfeld ein. Sie können die Nummern mit Leerzeichen, Strichpunkt (;) oder Zeilenumbruch "
        "(eine Rufnummer pro Zeile) trennen.\n"
        "\n"
        "Beispiel mit Leerzeichen:\n"
        "0049111222333 0049222333444 0049333444555\n"
        "\n"
        "Beispiel mit Semikolon (Strichpunkt - ;):\n"
        "0049111222333;0049222333444;0049333444555\n"
        "\n"
        "Beispiel mit Zeilenumbruch:\n"
        "0049111222333\n"
        "0049222333444\n"
        "0049333444555");
    // Emitting the signal stands in for a click. Doing it twice shows that the help opens again
    // after the first time, with the same text and without writing into the receiver field.
    emit help->Action();
    emit help->Action();
    EXPECT_EQ(m_test.dialogs.messages(), (QStringList{text, text}));
    // An information box, as the help it is.
    EXPECT_EQ(m_test.dialogs.informations(), (QStringList{text, text}));
    EXPECT_EQ(ui.txtAreaReceiverMass->plainText(), QString());
}

// ---------------------------------------------------------------------------------------------------------------

using MainWindowEditMenu = MainWindowInputFixture;

// The menu entries have no target of their own; the focus decides. Cut and undo run in the message
// area first, then the focus moves to the receiver box, and the message must stay "Hallo Welt"
// while paste and clear work there.
TEST_F(MainWindowEditMenu, CommandsActOnTheFocusedControl)
{
    winMain& w = window();
    const MainControls ui(w);
    auto* bar = qobject_cast<MenuBar1*>(w.menuBar());
    ASSERT_NE(bar, nullptr);
    const auto run = [bar](const char* entry) { bar->entry(QLatin1String(entry))->trigger(); };

    ui.txtAreaMessageStandard->setText(QStringLiteral("Hallo Welt"));
    focus(ui.txtAreaMessageStandard);
    run("EditSelectAll");
    run("EditCut");
    EXPECT_EQ(ui.txtAreaMessageStandard->text(), QString());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Hallo Welt"));
    run("EditUndo");
    EXPECT_EQ(ui.txtAreaMessageStandard->text(), QStringLiteral("Hallo Welt"));

    focus(ui.cmbReceiver);
    QApplication::clipboard()->setText(QStringLiteral("0049111222333"));
    run("EditPaste");
    EXPECT_EQ(ui.cmbReceiver->currentText(), QStringLiteral("0049111222333"));
    EXPECT_EQ(ui.txtAreaMessageStandard->text(), QStringLiteral("Hallo Welt"));
    run("EditSelectAll");
    run("EditClear");
    EXPECT_EQ(ui.cmbReceiver->currentText(), QString());
}

TEST_F(MainWindowEditMenu, ALockedMessageAreaIsNotChanged)
{
    // The setting has to be stored before window(), since the message areas are locked from it
    // when the window opens. Text set by the program still gets into a locked area.
    storeSettings({{QStringLiteral("disable_text"), QStringLiteral("True")}});
    winMain& w = window();
    const MainControls ui(w);
    auto* bar = qobject_cast<MenuBar1*>(w.menuBar());
    ui.txtAreaMessageStandard->setText(QStringLiteral("Vorlage"));
    QApplication::clipboard()->setText(QStringLiteral("Neu"));
    focus(ui.txtAreaMessageStandard);
    bar->entry(QStringLiteral("EditSelectAll"))->trigger();
    for (const char* entry : {"EditCut", "EditPaste", "EditClear"})
        bar->entry(QLatin1String(entry))->trigger();
    EXPECT_EQ(ui.txtAreaMessageStandard->text(), QStringLiteral("Vorlage"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Neu"));
    // Copy stays allowed in a locked area. That it yields "Vorlage" also proves that the text was
    // selected all along, so cut, paste and clear above had something to act on and still changed
    // neither the text nor the clipboard.
    bar->entry(QStringLiteral("EditCopy"))->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Vorlage"));
}

} // namespace
