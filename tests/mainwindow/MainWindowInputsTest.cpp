#include "controls/HelpButton.h"
#include "core/App.h"
#include "core/Database.h"
#include "controls/MaskedField.h"
#include "controls/MenuBar1.h"
#include "controls/TextArea.h"
#include "mainwindow/winMain.h"

#include "testkit/AppFixture.h"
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
    void SetUp() override
    {
        ASSERT_TRUE(m_app.CreateDBprefs());
        // Opening on 5 March 2012 at 09:07.
        m_test.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(9, 7, 41)));
    }

    [[nodiscard]] winMain& window() { return winMain::instance(m_app); }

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
        ASSERT_TRUE(QTest::qWaitFor([control] { return control->hasFocus(); }));
    }

};

// ---------------------------------------------------------------------------------------------------------------

using MainWindowSendTime = MainWindowInputFixture;

TEST_F(MainWindowSendTime, FieldsStartWithTheOpeningDateAndTime)
{
    winMain& w = window();
    EXPECT_EQ(w.txtDateStandard->text(), QStringLiteral("05.03.2012"));
    EXPECT_EQ(w.txtTimeStandard->text(), QStringLiteral("09:07"));
    EXPECT_EQ(w.txtDateMass->text(), QString());
    EXPECT_EQ(w.txtDateMass->cueText(), QStringLiteral("05.03.2012"));
    EXPECT_EQ(w.txtTimeMass->text(), QString());
    EXPECT_EQ(w.txtTimeMass->cueText(), QString());
    EXPECT_TRUE(w.txtDateStandard->cueText().isEmpty());

    // The values are never refreshed.
    m_test.clock.setNow(QDateTime(QDate(2012, 3, 6), QTime(10, 0)));
    w.radioSMSScheduleStandard->click();
    EXPECT_EQ(w.txtDateStandard->text(), QStringLiteral("05.03.2012"));
    EXPECT_EQ(w.txtTimeStandard->text(), QStringLiteral("09:07"));
}

TEST_F(MainWindowSendTime, MidnightAndTheFirstOfJanuaryKeepTheirZeros)
{
    m_test.clock.setNow(QDateTime(QDate(2013, 1, 1), QTime(0, 5)));
    winMain& w = window();
    EXPECT_EQ(w.txtDateStandard->text(), QStringLiteral("01.01.2013"));
    EXPECT_EQ(w.txtTimeStandard->text(), QStringLiteral("00:05"));
}

TEST_F(MainWindowSendTime, AKeyInTheMassTimeFieldRenewsItsCueAndReachesTheField)
{
    winMain& w = window();
    w.txtAreaMessageMass->setFocus();
    m_test.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(14, 3)));
    QTest::keyClicks(w.txtTimeMass, QStringLiteral("1"));
    EXPECT_EQ(w.txtTimeMass->cueText(), QStringLiteral("14.03"));
    EXPECT_EQ(w.txtTimeMass->text(), QStringLiteral("1:"));
    m_test.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(14, 4)));
    QTest::keyClick(w.txtTimeMass, Qt::Key_Backspace);
    EXPECT_EQ(w.txtTimeMass->text(), QString());
    EXPECT_EQ(w.txtTimeMass->cueText(), QStringLiteral("14.04"));
}

TEST_F(MainWindowSendTime, TheRadioButtonsSwitchTheirOwnPanelsInputs)
{
    winMain& w = window();
    const auto enabled = [](std::initializer_list<QWidget*> controls) {
        QString states;
        for (QWidget* control : controls)
            states += control->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return states;
    };
    const auto standard = [&] { return enabled({w.lblDate, w.lblTime, w.txtDateStandard, w.txtTimeStandard}); };
    const auto mass = [&] { return enabled({w.lblDate1, w.lblTime1, w.txtDateMass, w.txtTimeMass}); };
    EXPECT_EQ(standard(), QStringLiteral("0000"));
    // The mass fields start enabled beside disabled labels.
    EXPECT_EQ(mass(), QStringLiteral("0011"));

    w.radioSMSScheduleStandard->click();
    EXPECT_EQ(standard(), QStringLiteral("1111"));
    EXPECT_EQ(mass(), QStringLiteral("0011"));
    w.txtTimeStandard->setText(QStringLiteral("18:30"));
    w.radioSMSNowStandard->click();
    EXPECT_EQ(standard(), QStringLiteral("0000"));
    w.radioSMSScheduleStandard->click();
    EXPECT_EQ(w.txtTimeStandard->text(), QStringLiteral("18:30"));
    EXPECT_EQ(w.txtDateStandard->text(), QStringLiteral("05.03.2012"));

    w.radioSMSScheduleMass->click();
    EXPECT_EQ(mass(), QStringLiteral("1111"));
    w.radioSMSNowMass->click();
    EXPECT_EQ(mass(), QStringLiteral("0000"));
    EXPECT_EQ(standard(), QStringLiteral("1111"));
    EXPECT_TRUE(w.radioSMSScheduleStandard->isChecked());
}

// ---------------------------------------------------------------------------------------------------------------

using MainWindowReceiverBox = MainWindowInputFixture;

TEST_F(MainWindowReceiverBox, OpensWithOneRowPerContact)
{
    addContact(QStringLiteral("Muster"), QStringLiteral("0049111222333"));
    addContact(QVariant(), QVariant());
    addContact(QStringLiteral("Albers"), QStringLiteral("0049222333444"));
    winMain& w = window();
    ASSERT_EQ(w.cmbReceiver->count(), 3);
    EXPECT_EQ(w.cmbReceiver->itemText(0), QStringLiteral("Muster #0049111222333#"));
    EXPECT_EQ(w.cmbReceiver->itemText(1), QStringLiteral(" ##"));
    EXPECT_EQ(w.cmbReceiver->itemText(2), QStringLiteral("Albers #0049222333444#"));
    EXPECT_EQ(w.cmbReceiver->currentText(), QString());
    EXPECT_EQ(w.cmbReceiver->currentIndex(), -1);
}

TEST_F(MainWindowReceiverBox, ReadAddressbookKeepsTheTypedTextAndTheStatus)
{
    addContact(QStringLiteral("Muster"), QStringLiteral("0049111222333"));
    winMain& w = window();
    w.cmbReceiver->setEditText(QStringLiteral("0049555"));
    w.lblStatusStandard->setText(QStringLiteral("SMS erfolgreich ans Gateway übermittelt"));
    addContact(QStringLiteral("Albers"), QStringLiteral("0049222333444"));

    w.ReadAddressbook();

    EXPECT_EQ(w.cmbReceiver->count(), 2);
    EXPECT_EQ(w.cmbReceiver->itemText(1), QStringLiteral("Albers #0049222333444#"));
    EXPECT_EQ(w.cmbReceiver->currentText(), QStringLiteral("0049555"));
    EXPECT_EQ(w.lblStatusStandard->text(), QStringLiteral("SMS erfolgreich ans Gateway übermittelt"));
}

TEST_F(MainWindowReceiverBox, AFailingReadLeavesNoRowsAndReportsNothing)
{
    addContact(QStringLiteral("Muster"), QStringLiteral("0049111222333"));
    winMain& w = window();
    w.cmbReceiver->setEditText(QStringLiteral("0049555"));
    ASSERT_TRUE(m_app.DBprefs().execute(QStringLiteral("DROP TABLE addressbook")));
    w.ReadAddressbook();
    EXPECT_EQ(w.cmbReceiver->count(), 0);
    EXPECT_EQ(w.cmbReceiver->currentText(), QStringLiteral("0049555"));
    EXPECT_TRUE(m_test.dialogs.messages().isEmpty());
}

TEST_F(MainWindowReceiverBox, TypingCompletesAndEmptiesTheStatusLabel)
{
    addContact(QStringLiteral("Albers"), QStringLiteral("0049222333444"));
    addContact(QStringLiteral("Muster"), QStringLiteral("0049111222333"));
    addContact(QStringLiteral("Mustermann"), QStringLiteral("0049333444555"));
    winMain& w = window();
    w.lblStatusStandard->setText(QStringLiteral("SMS erfolgreich ans Gateway übermittelt"));
    focus(w.cmbReceiver);
    QTest::keyClicks(w.cmbReceiver->lineEdit(), QStringLiteral("Mus"));
    EXPECT_EQ(w.cmbReceiver->currentText(), QStringLiteral("Muster #0049111222333#"));
    EXPECT_EQ(w.lblStatusStandard->text(), QString());
    QTest::keyClick(w.cmbReceiver->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(w.cmbReceiver->count(), 3);
    EXPECT_EQ(w.cmbReceiver->currentText(), QStringLiteral("Muster #0049111222333#"));
}

TEST_F(MainWindowReceiverBox, ChoosingARowEmptiesTheStatusLabel)
{
    addContact(QStringLiteral("Muster"), QStringLiteral("0049111222333"));
    winMain& w = window();
    w.lblStatusStandard->setText(QStringLiteral("SMS erfolgreich ans Gateway übermittelt"));
    w.cmbReceiver->setCurrentIndex(0);
    EXPECT_EQ(w.cmbReceiver->currentText(), QStringLiteral("Muster #0049111222333#"));
    EXPECT_EQ(w.lblStatusStandard->text(), QString());
}

TEST_F(MainWindowReceiverBox, TheMassHelpButtonExplainsHowToSeparateReceivers)
{
    winMain& w = window();
    w.TabPanelMain->setCurrentIndex(1);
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
    emit help->Action();
    emit help->Action();
    EXPECT_EQ(m_test.dialogs.messages(), (QStringList{text, text}));
    EXPECT_EQ(w.txtAreaReceiverMass->toPlainText(), QString());
}

// ---------------------------------------------------------------------------------------------------------------

using MainWindowEditMenu = MainWindowInputFixture;

TEST_F(MainWindowEditMenu, CommandsActOnTheFocusedControl)
{
    winMain& w = window();
    auto* bar = qobject_cast<MenuBar1*>(w.menuBar());
    ASSERT_NE(bar, nullptr);
    const auto run = [bar](const char* entry) { bar->entry(QLatin1String(entry))->trigger(); };

    w.txtAreaMessageStandard->setText(QStringLiteral("Hallo Welt"));
    focus(w.txtAreaMessageStandard);
    run("EditSelectAll");
    run("EditCut");
    EXPECT_EQ(w.txtAreaMessageStandard->text(), QString());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Hallo Welt"));
    run("EditUndo");
    EXPECT_EQ(w.txtAreaMessageStandard->text(), QStringLiteral("Hallo Welt"));

    focus(w.cmbReceiver);
    QApplication::clipboard()->setText(QStringLiteral("0049111222333"));
    run("EditPaste");
    EXPECT_EQ(w.cmbReceiver->currentText(), QStringLiteral("0049111222333"));
    EXPECT_EQ(w.txtAreaMessageStandard->text(), QStringLiteral("Hallo Welt"));
    run("EditSelectAll");
    run("EditClear");
    EXPECT_EQ(w.cmbReceiver->currentText(), QString());
}

TEST_F(MainWindowEditMenu, ALockedMessageAreaIsNotChanged)
{
    m_app.disable_text = QStringLiteral("True");
    winMain& w = window();
    auto* bar = qobject_cast<MenuBar1*>(w.menuBar());
    w.txtAreaMessageStandard->setText(QStringLiteral("Vorlage"));
    QApplication::clipboard()->setText(QStringLiteral("Neu"));
    focus(w.txtAreaMessageStandard);
    bar->entry(QStringLiteral("EditSelectAll"))->trigger();
    for (const char* entry : {"EditCut", "EditPaste", "EditClear"})
        bar->entry(QLatin1String(entry))->trigger();
    EXPECT_EQ(w.txtAreaMessageStandard->text(), QStringLiteral("Vorlage"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Neu"));
    bar->entry(QStringLiteral("EditCopy"))->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Vorlage"));
}

} // namespace
