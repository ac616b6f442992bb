/*
 * Interprets the gateway's answer to a send and words a failed request. read() splits the answer
 * at its commas into a status code and a message id; the text comes from statusText(), or from
 * screenful() when the code is unknown.
 */
#include "gateway/SendAnswer.h"

#include "core/Translations.h"

#include <QStringList>

SendAnswer SendAnswer::read(const QString& answer)
{
    SendAnswer result;
    const QStringList fields = answer.split(QLatin1Char(','));
    // split() gives at least one field, even for an empty answer, so at(0) exists.
    result.code = fields.at(0);
    result.messageId = fields.size() > 1 ? fields.at(1) : QString();
    result.accepted = result.code == QLatin1String("100");
    // value_or() has its argument computed in any case, so screenful() runs for known codes too.
    result.text = statusText(result.code).value_or(screenful(answer));
    return result;
}

std::optional<QString> SendAnswer::statusText(const QString& code)
{
    struct Status
    {
        const char* code;
        // A function instead of a finished text, so that the static table does not fix the wording
        // at its first use.
        QString (*text)();
    };
    static const Status statuses[] = {
        {"100", &Translations::winMainHTTPSendSMSStatus100}, {"110", &Translations::winMainHTTPSendSMSStatus110},
        {"120", &Translations::winMainHTTPSendSMSStatus120}, {"130", &Translations::winMainHTTPSendSMSStatus130},
        {"131", &Translations::winMainHTTPSendSMSStatus131}, {"132", &Translations::winMainHTTPSendSMSStatus132},
        {"133", &Translations::winMainHTTPSendSMSStatus133}, {"140", &Translations::winMainHTTPSendSMSStatus140},
        {"150", &Translations::winMainHTTPSendSMSStatus150}, {"170", &Translations::winMainHTTPSendSMSStatus170},
        {"171", &Translations::winMainHTTPSendSMSStatus171}, {"404", &Translations::winMainHTTPSendSMSStatus404},
    };
    for (const Status& status : statuses) {
        if (code == QLatin1String(status.code))
            return status.text();
    }
    return std::nullopt;
}

QString SendAnswer::screenful(const QString& answer)
{
    QStringList lines;
    bool shortened = false;
    qsizetype at = 0;
    // Each turn takes one line from at up to end, which stops on a line end or behind the last
    // character. An empty answer makes one empty line.
    for (;;) {
        qsizetype end = at;
        while (end < answer.size() && answer[end] != QLatin1Char('\r') && answer[end] != QLatin1Char('\n'))
            ++end;
        if (end - at > maxLineLength) {
            QString line = answer.mid(at, maxLineLength);
            // Never half of a character that takes two UTF-16 units.
            if (line.back().isHighSurrogate())
                line.chop(1);
            lines.append(line + QStringLiteral("…"));
            shortened = true;
        } else {
            lines.append(answer.mid(at, end - at));
        }
        if (end == answer.size())
            break;
        // A CR LF pair is one line end; taken singly, its two characters would add an empty line
        // to the list.
        const bool crlf =
            answer[end] == QLatin1Char('\r') && end + 1 < answer.size() && answer[end + 1] == QLatin1Char('\n');
        at = end + (crlf ? 2 : 1);
        if (lines.size() == maxLines) {
            // Only an empty last line left is nothing left out.
            if (at < answer.size()) {
                lines.append(QStringLiteral("…"));
                shortened = true;
            }
            break;
        }
    }
    // An answer that fits goes back with its own line ends; a shortened one gets LF between its
    // lines.
    return shortened ? lines.join(QLatin1Char('\n')) : answer;
}

QString SendAnswer::failureText(const QString& errorText)
{
    return QStringLiteral("Die SMS konnte nicht an das Gateway übermittelt werden.\r\r") + errorText;
}
