/*
 * Checks how the gateway's reply to a send becomes a SendAnswer with code, message id, accepted
 * flag and text. A reply is a code, optionally followed by a comma and an id. A listed code is
 * replaced by its fixed text; any other reply is shown as it came, shortened if it is long, and
 * counts as not accepted. When no reply came at all, failureText() builds the message from the
 * network error.
 */
#include "gateway/SendAnswer.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(SendAnswerText, EveryListedCodeShowsItsText)
{
    struct Case
    {
        const char* answer;
        const char* code;
        const char* id;
        const char* text;
    };
    // The id is what follows the comma: "120," has an empty one, and "171,0" has the id 0 although
    // the SMS was refused.
    const Case cases[] = {
        {"100,4711", "100", "4711", "SMS erfolgreich ans Gateway übermittelt"},
        {"110", "110", "", "falscher Benutzer-Key oder User gesperrt"},
        {"120,", "120", "", "Guthaben reicht nicht aus"},
        {"130", "130", "", "Falsche Datenübergabe (z. B. Absender fehlt)"},
        {"131", "131", "", "Empfänger nicht korrekt"},
        {"132", "132", "", "Absender nicht korrekt"},
        {"133", "133", "", "Nachrichtentext nicht korrekt"},
        {"140", "140", "", "Der AppKey ist ungültig."},
        {"150", "150", "",
         "Es wurde versucht eine internationale Nummer an ein DE Gateway zu senden.\r\rAchten Sie darauf, dass bei "
         "den Typen 1,3,10,20 ausschließlich Rufnummern im Format 0049XXXXXX akzeptiert werden."},
        {"170", "170", "", "Datum bei Bulkversand Typ 10,11 fehlt"},
        {"171,0", "171", "0",
         "Eine SMS mit Terminversand darf nicht in die Vergangenheit terminiert werden - Bitte verwenden Sie ein "
         "Datum/ Zeit in der Zukunft oder wählen Sie \"sofort senden\""},
        {"404", "404", "", "Fehler! Bitte dringend an den Support wenden."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const SendAnswer answer = SendAnswer::read(QString::fromUtf8(c.answer));
        EXPECT_EQ(answer.code, QString::fromLatin1(c.code));
        EXPECT_EQ(answer.messageId, QString::fromLatin1(c.id));
        // 100 is the only listed code that means the SMS was accepted.
        EXPECT_EQ(answer.accepted, answer.code == QLatin1String("100"));
        // Ends the test for an unknown code, since the next line dereferences the result.
        ASSERT_TRUE(SendAnswer::statusText(answer.code));
        EXPECT_EQ(answer.text, *SendAnswer::statusText(answer.code));
        // Compared with the written-out text as well, because the line above would also pass if
        // the table itself held a wrong text.
        EXPECT_EQ(answer.text, QString::fromUtf8(c.text));
    }
}

TEST(SendAnswerText, AnyOtherAnswerIsShownWhole)
{
    // Codes are matched exactly, with no trimming and no match on the beginning: " 100", "100\n"
    // and "100 ,4711" are not 100, and neither is "1000,1". Taking one of these for a success
    // would report an SMS as sent.
    const char* const answers[] = {
        "999",
        "100 ,4711",
        "100\n",
        " 100",
        "",
        "<html><head><title>500 Internal Server Error</title></head><body><b>Fehler</b></body></html>",
        "Fehler: Wartung",
        "1000,1",
    };
    for (const char* text : answers) {
        SCOPED_TRACE(text);
        const SendAnswer answer = SendAnswer::read(QString::fromUtf8(text));
        EXPECT_FALSE(answer.accepted);
        EXPECT_EQ(answer.text, QString::fromUtf8(text));
    }
}

// At most 20 lines of 160 UTF-16 units each are shown, and an ellipsis marks each cut: behind a
// line that was shortened, or on a line of its own when lines were dropped.
TEST(SendAnswerText, AnAnswerLongerThanAScreenfulIsCut)
{
    // Puts the line end after the last line too: numbered(2, "\n") is "Zeile 1\nZeile 2\n".
    const auto numbered = [](int n, const QString& end) {
        QString text;
        for (int i = 1; i <= n; ++i)
            text += QStringLiteral("Zeile %1").arg(i) + end;
        return text;
    };
    QStringList twenty;
    for (int i = 1; i <= 20; ++i)
        twenty.append(QStringLiteral("Zeile %1").arg(i));
    // One line of 6 + 1048576 characters, of which "<html>" and 154 x remain.
    const QString page = QStringLiteral("<html>") + QString(1024 * 1024, QLatin1Char('x'));
    // Exactly 160 characters before the line end, so twenty of these sit on both limits and must
    // come back unchanged.
    const QString fullLines = QString(160, QLatin1Char('a')) + QLatin1Char('\n');

    struct Case
    {
        const char* name;
        QString answer;
        QString shown;
    };
    // Shortening to twenty lines joins them with plain line feeds, even if they came with CR LF,
    // while a text within the limits keeps its own line ends. A line end after the twentieth line
    // does not start a twenty-first. In the last case the emoji takes units 160 and 161, so the
    // cut moves back to 159 instead of splitting the pair.
    const Case cases[] = {
        {"one line of a mebibyte", page, page.left(160) + QStringLiteral("…")},
        {"a hundred lines", numbered(100, QStringLiteral("\n")),
         twenty.join(QLatin1Char('\n')) + QStringLiteral("\n…")},
        {"a hundred lines with CR LF", numbered(100, QStringLiteral("\r\n")),
         twenty.join(QLatin1Char('\n')) + QStringLiteral("\n…")},
        {"twenty lines and a line end", numbered(20, QStringLiteral("\r")), numbered(20, QStringLiteral("\r"))},
        {"twenty full lines", fullLines.repeated(20), fullLines.repeated(20)},
        {"a long line among short ones",
         QStringLiteral("Fehler\n") + QString(300, QLatin1Char('b')) + QStringLiteral("\nEnde"),
         QStringLiteral("Fehler\n") + QString(160, QLatin1Char('b')) + QStringLiteral("…\nEnde")},
        {"never half a character", QString(159, QLatin1Char('a')) + QStringLiteral("😀😀"),
         QString(159, QLatin1Char('a')) + QStringLiteral("…")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SendAnswer answer = SendAnswer::read(c.answer);
        EXPECT_FALSE(answer.accepted);
        EXPECT_EQ(answer.text.toStdString(), c.shown.toStdString());
    }
}

// The comma may be missing even on success, so code that uses the id must allow for an empty one.
TEST(SendAnswerText, ASuccessWithoutIdHasAnEmptyId)
{
    const SendAnswer answer = SendAnswer::read(QStringLiteral("100"));
    EXPECT_TRUE(answer.accepted);
    EXPECT_EQ(answer.messageId, QString());
}

TEST(SendAnswerText, ANetworkFailureNamesItsReason)
{
    // The reason is passed on unchanged after two carriage returns, the same break that the text
    // for code 150 uses.
    EXPECT_EQ(SendAnswer::failureText(QStringLiteral("Connection refused")),
              QStringLiteral("Die SMS konnte nicht an das Gateway übermittelt werden.\r\rConnection refused"));
}

} // namespace
