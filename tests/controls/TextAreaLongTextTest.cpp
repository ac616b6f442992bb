#include "controls/ListBox.h"
#include "controls/TextArea.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QTest>
#include <QTextBlock>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Several megabytes without a blank, the worst a paragraph can be for Qt's text layout.
QString longWord()
{
    return QString(4 * 1024 * 1024, QLatin1Char('x')) + QStringLiteral("ü😀");
}

// Text of any size put into a message area shows within a fraction of a second, and is the area's text whole:
// what is counted and sent is what was put in, however it is shown.
TEST(TextAreaLongText, ATextOfMegabytesShowsPromptlyAndStaysWhole)
{
    const QString word = longWord();
    const struct
    {
        const char* name;
        QString text;
    } cases[] = {
        {"one word", word},
        {"lines around it", QStringLiteral("Hallo\r") + word + QStringLiteral("\r\rTschüss ") + word.left(5000)},
        {"a long line of words", QStringLiteral("Wort ").repeated(500000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextArea area;
        area.resize(300, 150);
        area.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        area.show();
        int changes = 0;
        QString seen;
        QObject::connect(&area, &QPlainTextEdit::textChanged, &area, [&] {
            ++changes;
            seen = area.text();
        });
        QElapsedTimer clock;
        clock.start();
        area.setText(c.text);
        area.repaint();
        // Several times the release build's time, for the sanitizers and a busy machine; unbroken it takes minutes.
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_EQ(changes, 1);
        EXPECT_TRUE(seen == c.text);
        EXPECT_TRUE(area.text() == c.text);
        // What the counters count and a send takes, in the area's own line ends.
        EXPECT_TRUE(area.plainText() == QString(c.text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    }
}

TEST(TextAreaLongText, APasteOfMegabytesShowsPromptlyAndStaysWhole)
{
    TextArea area;
    area.resize(300, 150);
    area.show();
    area.setText(QStringLiteral("Vorher  nachher"));
    QTextCursor cursor = area.textCursor();
    cursor.setPosition(7);
    area.setTextCursor(cursor);
    const QString word = longWord();
    QApplication::clipboard()->setText(word);
    QElapsedTimer clock;
    clock.start();
    area.paste();
    area.repaint();
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(area.text() == QStringLiteral("Vorher ") + word + QStringLiteral(" nachher"));
}

// A list whose row holds megabytes paints promptly: it shows only what fits.
TEST(TextAreaLongText, AListWithARowOfMegabytesPaintsPromptly)
{
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("Kurz")));
    model.appendRow(new QStandardItem(longWord()));
    ListBox list;
    list.setModel(&model);
    list.resize(440, 260);
    QElapsedTimer clock;
    clock.start();
    list.show();
    list.repaint();
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(model.item(1)->text(), longWord());
}

// A template of 2,001 characters and a mass list of 400 numbers without a blank: each is held with a soft break at
// character 2,000, the first between two characters of the template, the second inside a number.
QString longTemplate()
{
    return QStringLiteral("0123456789").repeated(200) + QStringLiteral("!");
}

QString massList()
{
    QStringList numbers;
    for (int i = 0; i < 400; ++i)
        numbers.append(QStringLiteral("0049100000%1").arg(i, 3, 10, QLatin1Char('0')));
    return numbers.join(QLatin1Char(','));
}

class TextAreaSoftBreaks : public ::testing::Test
{
public:
    void SetUp() override
    {
        m_area.resize(300, 150);
        m_area.show();
        QApplication::clipboard()->clear();
    }

    void TearDown() override { QApplication::clipboard()->clear(); }

    // The cursor where the first soft break is: at the start of the piece it begins, as Ctrl+End and Home put it
    // in the template of 2,001 characters.
    void toBreakStart()
    {
        QTextCursor cursor(m_area.document()->findBlockByNumber(1));
        m_area.setTextCursor(cursor);
    }

    // The cursor at the end of the piece before the first soft break.
    void toBreakEnd()
    {
        const QTextBlock first = m_area.document()->firstBlock();
        QTextCursor cursor(first);
        cursor.setPosition(first.position() + first.length() - 1);
        m_area.setTextCursor(cursor);
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&m_area, key, modifiers);
    }

    TextArea m_area;
};

// Every way the text is edited at a soft break or moved through the clipboard keeps the text as it was put in: no
// line end appears where none was typed and no character is lost.
TEST_F(TextAreaSoftBreaks, EditingAndTheClipboardKeepTheTextAsPutIn)
{
    struct Case
    {
        const char* name;
        // Edits the area that holds the text; returns what the clipboard must hold afterwards, or a null string.
        std::function<QString(TextAreaSoftBreaks&, const QString&)> edit;
        // The text the area must hold afterwards.
        std::function<QString(const QString&)> expected;
    };
    const auto same = [](const QString& text) { return text; };
    const Case cases[] = {
        {"paste into an empty area, undo, redo",
         [](TextAreaSoftBreaks& t, const QString& text) {
             t.m_area.setText(QString());
             QApplication::clipboard()->setText(text);
             t.key(Qt::Key_V, Qt::ControlModifier);
             EXPECT_TRUE(t.m_area.plainText() == text);
             t.key(Qt::Key_Z, Qt::ControlModifier);
             EXPECT_TRUE(t.m_area.plainText().isEmpty());
             t.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
             return QString();
         },
         same},
        {"select all, copy, paste in place",
         [](TextAreaSoftBreaks& t, const QString& text) {
             t.key(Qt::Key_A, Qt::ControlModifier);
             t.key(Qt::Key_C, Qt::ControlModifier);
             t.key(Qt::Key_V, Qt::ControlModifier);
             return text;
         },
         same},
        {"select all, paste in place, undo, redo",
         [](TextAreaSoftBreaks& t, const QString& text) {
             QApplication::clipboard()->setText(text);
             t.key(Qt::Key_A, Qt::ControlModifier);
             t.key(Qt::Key_V, Qt::ControlModifier);
             t.key(Qt::Key_Z, Qt::ControlModifier);
             EXPECT_TRUE(t.m_area.plainText() == text);
             t.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
             return text;
         },
         same},
        {"cut and paste",
         [](TextAreaSoftBreaks& t, const QString& text) {
             t.key(Qt::Key_A, Qt::ControlModifier);
             t.key(Qt::Key_X, Qt::ControlModifier);
             EXPECT_TRUE(t.m_area.plainText().isEmpty());
             t.key(Qt::Key_V, Qt::ControlModifier);
             return text;
         },
         same},
        {"copy across a break",
         [](TextAreaSoftBreaks& t, const QString& text) {
             QTextCursor cursor = t.m_area.textCursor();
             cursor.setPosition(1995);
             // Six characters and the soft break between them.
             cursor.setPosition(2002, QTextCursor::KeepAnchor);
             t.m_area.setTextCursor(cursor);
             t.key(Qt::Key_C, Qt::ControlModifier);
             return text.mid(1995, 6);
         },
         same},
        {"Backspace at a break",
         [](TextAreaSoftBreaks& t, const QString&) {
             t.toBreakStart();
             t.key(Qt::Key_Backspace);
             return QString();
         },
         [](const QString& text) { return QString(text).remove(1999, 1); }},
        {"Backspace at a break, undo",
         [](TextAreaSoftBreaks& t, const QString&) {
             t.toBreakStart();
             t.key(Qt::Key_Backspace);
             t.key(Qt::Key_Z, Qt::ControlModifier);
             return QString();
         },
         same},
        {"Delete at a break",
         [](TextAreaSoftBreaks& t, const QString&) {
             t.toBreakEnd();
             t.key(Qt::Key_Delete);
             return QString();
         },
         [](const QString& text) { return QString(text).remove(2000, 1); }},
        {"Delete at a break, undo",
         [](TextAreaSoftBreaks& t, const QString&) {
             t.toBreakEnd();
             t.key(Qt::Key_Delete);
             t.key(Qt::Key_Z, Qt::ControlModifier);
             return QString();
         },
         same},
        {"Return at a break",
         [](TextAreaSoftBreaks& t, const QString&) {
             t.toBreakStart();
             t.key(Qt::Key_Return);
             return QString();
         },
         [](const QString& text) { return QString(text).insert(2000, QLatin1Char('\n')); }},
        {"Return at the end of a piece",
         [](TextAreaSoftBreaks& t, const QString&) {
             t.toBreakEnd();
             t.key(Qt::Key_Return);
             return QString();
         },
         [](const QString& text) { return QString(text).insert(2000, QLatin1Char('\n')); }},
        {"Shift+Return at a break",
         [](TextAreaSoftBreaks& t, const QString&) {
             t.toBreakStart();
             t.key(Qt::Key_Return, Qt::ShiftModifier);
             return QString();
         },
         [](const QString& text) { return QString(text).insert(2000, QLatin1Char('\n')); }},
        {"Return at a break, undo",
         [](TextAreaSoftBreaks& t, const QString&) {
             t.toBreakStart();
             t.key(Qt::Key_Return);
             t.key(Qt::Key_Z, Qt::ControlModifier);
             return QString();
         },
         same},
        {"Return and Backspace at a break",
         [](TextAreaSoftBreaks& t, const QString&) {
             t.toBreakStart();
             t.key(Qt::Key_Return);
             t.key(Qt::Key_Backspace);
             return QString();
         },
         same},
        {"typing at a break",
         [](TextAreaSoftBreaks& t, const QString&) {
             t.toBreakStart();
             t.key(Qt::Key_7);
             t.toBreakEnd();
             t.key(Qt::Key_8);
             return QString();
         },
         [](const QString& text) { return QString(text).insert(2000, QStringLiteral("87")); }},
        {"a selection across a break typed over, undo",
         [](TextAreaSoftBreaks& t, const QString&) {
             QTextCursor cursor = t.m_area.textCursor();
             cursor.setPosition(1995);
             cursor.setPosition(2002, QTextCursor::KeepAnchor);
             t.m_area.setTextCursor(cursor);
             t.key(Qt::Key_5);
             t.key(Qt::Key_Z, Qt::ControlModifier);
             return QString();
         },
         same},
    };
    for (const QString& text : {longTemplate(), massList()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (text.size() > 3000 ? " in the mass list" : " in the template"));
            m_area.setText(text);
            ASSERT_GT(m_area.document()->blockCount(), 1);
            QApplication::clipboard()->clear();
            const QString clipboard = c.edit(*this, text);
            const QString expected = c.expected(text);
            EXPECT_EQ(m_area.plainText().size(), expected.size());
            EXPECT_TRUE(m_area.plainText() == expected);
            EXPECT_TRUE(m_area.text() == QString(expected).replace(QLatin1Char('\n'), QLatin1Char('\r')));
            if (!clipboard.isNull()) {
                EXPECT_TRUE(QApplication::clipboard()->text() == clipboard);
            }
        }
    }
}

// A no-break space and a line separator are characters like any other, in a short line as in one held in pieces.
TEST_F(TextAreaSoftBreaks, NoBreakSpaceAndLineSeparatorStayAsPutIn)
{
    const QString marks = QStringLiteral("a\u00A0b\u2028c");
    const struct
    {
        const char* name;
        QString text;
    } cases[] = {
        {"short line", marks},
        {"long line", QString(2500, QLatin1Char('x')) + marks},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_area.setText(c.text);
        EXPECT_TRUE(m_area.text() == c.text);
        m_area.setText(QString());
        QApplication::clipboard()->setText(c.text);
        key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(m_area.text() == c.text);
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(QApplication::clipboard()->text() == c.text);
    }
}

} // namespace
