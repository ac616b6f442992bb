#include "controls/ListBox.h"
#include "controls/TextArea.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QStandardItemModel>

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

} // namespace
