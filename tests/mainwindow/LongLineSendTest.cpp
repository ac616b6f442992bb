#include "controls/ListBox.h"
#include "controls/TextArea.h"
#include "core/AppWindows.h"
#include "core/MessageTemplates.h"
#include "gateway/GatewayRequestKind.h"
#include "mainwindow/winMain.h"
#include "messages/winVorlage.h"

#include "testkit/FakeGateway.h"
#include "testkit/GatewayFixture.h"
#include "testkit/MainControls.h"
#include "testkit/TestPlatform.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include <functional>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

namespace {

const QString success = QStringLiteral("SMS erfolgreich ans Gateway übermittelt");

// 400 numbers joined by commas without a blank: the area holds them with soft breaks inside two numbers.
QStringList massNumbers()
{
    QStringList numbers;
    for (int i = 0; i < 400; ++i)
        numbers.append(QStringLiteral("0049100000%1").arg(i, 3, 10, QLatin1Char('0')));
    return numbers;
}

// A template of 2,001 characters, one more than the area lays out as one piece.
QString longTemplate()
{
    return QStringLiteral("0123456789").repeated(200) + QStringLiteral("!");
}

void key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(widget, key, modifiers);
}

void toBreakStart(TextArea* area)
{
    area->setTextCursor(QTextCursor(area->document()->findBlockByNumber(1)));
}

void toBreakEnd(TextArea* area)
{
    const QTextBlock first = area->document()->firstBlock();
    QTextCursor cursor(first);
    cursor.setPosition(first.position() + first.length() - 1);
    area->setTextCursor(cursor);
}

struct Edit
{
    const char* name;
    std::function<void(TextArea*)> run;
    // The text that goes out after the edit; none: the text as it was.
    std::function<QString(const QString&)> expected = {};
};

// What a user does with a long line through the clipboard and the undo stack: each leaves the text as it was.
const Edit clipboardEdits[] = {
    {"copied and pasted in place",
     [](TextArea* area) {
         key(area, Qt::Key_A, Qt::ControlModifier);
         key(area, Qt::Key_C, Qt::ControlModifier);
         key(area, Qt::Key_V, Qt::ControlModifier);
     }},
    {"undone and redone",
     [](TextArea* area) {
         key(area, Qt::Key_Z, Qt::ControlModifier);
         key(area, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
     }},
    {"cut and pasted",
     [](TextArea* area) {
         key(area, Qt::Key_A, Qt::ControlModifier);
         key(area, Qt::Key_X, Qt::ControlModifier);
         key(area, Qt::Key_V, Qt::ControlModifier);
     }},
};

// Edits at a soft break, each undone.
const Edit breakEdits[] = {
    {"Backspace at a break, undone",
     [](TextArea* area) {
         toBreakStart(area);
         key(area, Qt::Key_Backspace);
         key(area, Qt::Key_Z, Qt::ControlModifier);
     }},
    {"Delete at a break, undone",
     [](TextArea* area) {
         toBreakEnd(area);
         key(area, Qt::Key_Delete);
         key(area, Qt::Key_Z, Qt::ControlModifier);
     }},
    {"Return at a break, undone",
     [](TextArea* area) {
         toBreakStart(area);
         key(area, Qt::Key_Return);
         key(area, Qt::Key_Z, Qt::ControlModifier);
     }},
};

class LongLineSend : public GatewayFixture
{
protected:
    void TearDown() override
    {
        QApplication::clipboard()->clear();
        GatewayFixture::TearDown();
    }

    // Presses the button and returns the request of the given kind that it sent.
    FakeGatewayRequest send(QPushButton* button, QLabel* status, GatewayRequestKind kind)
    {
        const int before = m_gateway.requestCount();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return status->text() == success && button->isEnabled(); }, 5000));
        const QList<FakeGatewayRequest> requests = m_gateway.requests();
        for (int i = before; i < requests.size(); ++i) {
            if (requests.at(i).kind == kind)
                return requests.at(i);
        }
        ADD_FAILURE() << "no send";
        return {};
    }

    // Chooses the stored template in the given row of the templates window, as the user does with OK.
    void chooseTemplate(int row)
    {
        m_windows.show(AppWindows::Window::Templates);
        openControl<winVorlage, ListBox>("listboxVorlage").setListIndex(row);
        QTest::mouseClick(&openControl<winVorlage, QPushButton>("btnOK"), Qt::LeftButton);
    }

    [[nodiscard]] static QByteArray valueOf(const FakeGatewayRequest& request, const QByteArray& name)
    {
        for (const auto& [key, value] : request.query) {
            if (key == name)
                return value;
        }
        return {};
    }
};

TEST_F(LongLineSend, AMassListEditedAsAUserDoesGoesToEveryNumberWhole)
{
    start();
    const MainControls ui(window());
    const QStringList numbers = massNumbers();
    ui.txtAreaMessageMass->setText(QStringLiteral("An alle"));
    std::vector<Edit> edits(std::begin(clipboardEdits), std::end(clipboardEdits));
    edits.insert(edits.end(), std::begin(breakEdits), std::end(breakEdits));
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        // Pasted as the user brings such a list in, which is one step to undo.
        ui.txtAreaReceiverMass->setFocus();
        ui.txtAreaReceiverMass->setText(QString());
        QApplication::clipboard()->setText(numbers.join(QLatin1Char(',')));
        key(ui.txtAreaReceiverMass, Qt::Key_V, Qt::ControlModifier);
        ASSERT_GT(ui.txtAreaReceiverMass->document()->blockCount(), 2);
        edit.run(ui.txtAreaReceiverMass);
        ui.lblStatusMass->clear();
        if (ui.txtAreaMessageMass->text().isEmpty())
            ui.txtAreaMessageMass->setText(QStringLiteral("An alle"));

        m_test.dialogs.answer(true);
        const FakeGatewayRequest bulk = send(ui.btnSendMass, ui.lblStatusMass, GatewayRequestKind::SendBulk);
        const QList<QByteArray> receivers = valueOf(bulk, "to").split(';');
        EXPECT_EQ(receivers.size(), 400);
        EXPECT_TRUE(QString::fromLatin1(valueOf(bulk, "to")) == numbers.join(QLatin1Char(';')));
    }
}

TEST_F(LongLineSend, ATemplateEditedAtItsBreakAndUndoneGoesOutAsItWas)
{
    start();
    const MainControls ui(window());
    const QString text = longTemplate();
    // Beyond the route's limit the user can take away but not add: a paste or a letter is refused.
    std::vector<Edit> edits(std::begin(breakEdits), std::end(breakEdits));
    edits.push_back({"a letter typed at a break", [](TextArea* area) {
                         toBreakStart(area);
                         key(area, Qt::Key_A);
                     }});
    edits.push_back({"Backspace at a break",
                     [](TextArea* area) {
                         toBreakStart(area);
                         key(area, Qt::Key_Backspace);
                     },
                     [](const QString& sent) { return QString(sent).remove(1999, 1); }});
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        ui.cmbReceiver->setEditText(QStringLiteral("0049111222333"));
        // As a chosen template arrives: set by the program, beyond the route's limit and kept whole.
        ui.txtAreaMessageStandard->setText(text);
        const QString counter = ui.lblSMSStatusStandard->text();
        ui.txtAreaMessageStandard->setFocus();
        edit.run(ui.txtAreaMessageStandard);
        const QString expected = edit.expected ? edit.expected(text) : text;
        EXPECT_EQ(ui.lblSMSStatusStandard->text() == counter, expected == text);
        ui.lblStatusStandard->clear();

        const FakeGatewayRequest single =
            send(ui.btnSendStandard, ui.lblStatusStandard, GatewayRequestKind::SendSingle);
        EXPECT_TRUE(valueOf(single, "text") == expected.toLatin1());
        EXPECT_FALSE(single.rawQuery.contains("%0D"));
    }
}

// A no-break space and a line separator go out as the characters they are, whatever the length of their line.
TEST_F(LongLineSend, NoBreakSpaceAndLineSeparatorGoOutAsPutIn)
{
    start();
    const MainControls ui(window());
    const struct
    {
        const char* name;
        QString text;
    } cases[] = {
        {"short line", QStringLiteral("a\u00A0b\u2028c")},
        {"long line",
         QString(1000, QLatin1Char('x')) + QString(1200, QLatin1Char('y')) + QStringLiteral("a\u00A0b\u2028c")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.cmbReceiver->setEditText(QStringLiteral("0049111222333"));
        ui.txtAreaMessageStandard->setText(c.text);
        ui.lblStatusStandard->clear();
        const FakeGatewayRequest single =
            send(ui.btnSendStandard, ui.lblStatusStandard, GatewayRequestKind::SendSingle);
        EXPECT_TRUE(valueOf(single, "text") == c.text.toUtf8());
        EXPECT_TRUE(single.rawQuery.contains("a%C2%A0b%E2%80%A8c"));
    }
}

// A template of several lines chosen after the user emptied a soft-broken piece of a long template goes out with
// its line ends, and so does every later one: the piece's cursor stood right after the soft break.
TEST_F(LongLineSend, ATemplateChosenAfterAPieceOfALongLineWasDeletedKeepsItsLineEnds)
{
    start();
    const MainControls ui(window());
    // 250 numbers without a blank: a first piece of 2,000 characters and a second shown line of 1,499.
    const QString numbers = massNumbers().mid(0, 250).join(QLatin1Char(','));
    const QString letter = QStringLiteral("Hallo Anna,\rbis morgen\r\rGruss");
    ASSERT_TRUE(MessageTemplates(m_app.DBprefs()).save({numbers, letter}));
    TextArea* area = ui.txtAreaMessageStandard;
    chooseTemplate(0);
    ASSERT_EQ(area->text(), numbers);
    ASSERT_EQ(area->document()->blockCount(), 2);

    // A triple click on the second shown line selects it; Delete takes it away.
    area->setFocus();
    const QPoint line = area->cursorRect(QTextCursor(area->document()->findBlockByNumber(1))).center();
    QTest::mouseDClick(area->viewport(), Qt::LeftButton, {}, line);
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, line);
    key(area, Qt::Key_Delete);
    ASSERT_EQ(area->text(), numbers.left(2000));

    for (const char* round : {"the first send", "a send after the area was emptied by the one before"}) {
        SCOPED_TRACE(round);
        chooseTemplate(1);
        EXPECT_EQ(area->text(), letter);
        ui.cmbReceiver->setEditText(QStringLiteral("0049111222333"));
        ui.lblStatusStandard->clear();
        const FakeGatewayRequest single =
            send(ui.btnSendStandard, ui.lblStatusStandard, GatewayRequestKind::SendSingle);
        EXPECT_TRUE(single.rawQuery.split('&').contains("text=Hallo%20Anna%2C%0Dbis%20morgen%0D%0DGruss"))
            << single.rawQuery.constData();
        EXPECT_EQ(area->text(), QString());
    }
}

} // namespace
