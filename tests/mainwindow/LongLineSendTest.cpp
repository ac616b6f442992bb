#include "controls/TextArea.h"
#include "gateway/GatewayRequestKind.h"
#include "mainwindow/winMain.h"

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
    ui.txtAreaMessageMass->setPlainText(QStringLiteral("An alle"));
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
            ui.txtAreaMessageMass->setPlainText(QStringLiteral("An alle"));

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

} // namespace
