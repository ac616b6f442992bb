// The gateway's answers to the credit, price and send requests, whatever a server or someone between sends:
// each becomes a short text for a label, a menu row or a message box.

#include "FuzzText.h"

#include "gateway/AnswerNumber.h"
#include "gateway/CreditAnswer.h"
#include "gateway/GatewayType.h"
#include "gateway/PriceAnswer.h"
#include "gateway/SendAnswer.h"

#include <QStringList>

#include <cmath>

namespace {

using FuzzText::check;

// "0,00 Euro" for a number of up to 15 digits in ten-thousandths, with a sign: far below this.
constexpr qsizetype longestCredit = 40;
// The longest price row beyond its label: "-" does not occur, 15 digits, a point and " ct / SMS".
constexpr qsizetype longestPrice = 40;

void checkNumber(const QString& answer)
{
    for (const AnswerNumber::Sign sign : {AnswerNumber::Sign::Any, AnswerNumber::Sign::NotNegative}) {
        const std::optional<double> number = AnswerNumber::read(answer, sign);
        if (!number)
            continue;
        check(std::isfinite(*number), "a number that is not finite", answer.left(100));
        check(std::fabs(*number) < 1e16, "a number of more digits than allowed", answer.left(100));
        if (sign == AnswerNumber::Sign::NotNegative)
            check(*number >= 0, "a negative number where none is allowed", answer.left(100));
    }
}

void checkCredit(const QString& answer)
{
    const QString label = CreditAnswer::labelText(answer);
    check(label.endsWith(QLatin1String(" Euro")), "a credit without its unit", label);
    check(label.size() <= longestCredit, "a credit too long for its label", label);
}

void checkPrice(const QString& answer)
{
    for (const GatewayType& route : GatewayType::inPriceOrder()) {
        const PriceAnswer price = PriceAnswer::read(route, answer);
        const QString label = route.label();
        check(price.rowText.startsWith(label), "a menu row without its route", price.rowText);
        const qsizetype open = answer.indexOf(u'(');
        if (open < 0) {
            check(price.centsPerSms.has_value() && *price.centsPerSms >= 0.0, "a price that is no price");
            check(price.rowText.size() <= label.size() + longestPrice, "a price row too long", price.rowText);
            check(!price.rowText.sliced(label.size()).contains(u'-'), "a negative price", price.rowText);
        } else {
            check(!price.centsPerSms.has_value(), "remaining SMS taken for a price");
            check(price.rowText.size() <= label.size() + PriceAnswer::maxRemainingLength + 1 + 40,
                  "a remaining-SMS row too long", price.rowText);
        }
    }
}

// The answer's lines as a message box shows them: split at CR LF, CR and LF. (A regular expression finds
// nothing in a text that holds half of a character.)
QStringList linesOf(const QString& answer)
{
    QStringList lines(1);
    for (qsizetype i = 0; i < answer.size(); ++i) {
        const QChar c = answer[i];
        if (c != u'\r' && c != u'\n') {
            lines.back().append(c);
            continue;
        }
        if (c == u'\r' && i + 1 < answer.size() && answer[i + 1] == u'\n')
            ++i;
        lines.append(QString());
    }
    return lines;
}

void checkSend(const QString& answer)
{
    const SendAnswer send = SendAnswer::read(answer);
    check(answer.left(send.code.size()) == send.code, "a code that the answer does not begin with");
    check(send.accepted == (send.code == QLatin1String("100")), "accepted without code 100");
    const QStringList lines = linesOf(answer);
    const QString screen = SendAnswer::screenful(answer);
    if (screen == answer) {
        // Unchanged only when it fits: few lines (an empty one after the last line end aside), none of them long.
        for (const QString& line : lines)
            check(line.size() <= SendAnswer::maxLineLength, "a long line shown whole", line.left(200));
        check(lines.size() <= SendAnswer::maxLines ||
                  (lines.size() == SendAnswer::maxLines + 1 && lines.back().isEmpty()),
              "too many lines shown whole", answer.left(200));
    } else {
        // The answer's first lines, each as it is or its beginning cut at the line length and marked, and a mark
        // for the lines left out.
        const QStringList shown = screen.split(u'\n');
        check(shown.size() <= SendAnswer::maxLines + 1, "a message with too many lines", screen.left(200));
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const QString& line = shown[i];
            if (i == SendAnswer::maxLines) {
                check(line == QStringLiteral("…") && lines.size() > SendAnswer::maxLines, "lines left out unmarked");
                break;
            }
            check(i < lines.size(), "a line the answer does not have", line);
            const QString& whole = lines[i];
            if (line == whole) {
                check(whole.size() <= SendAnswer::maxLineLength, "a long line shown whole", line);
                continue;
            }
            check(line.endsWith(u'…'), "a line changed without being marked", line);
            const QString kept = line.chopped(1);
            check(whole.startsWith(kept) && kept.size() >= SendAnswer::maxLineLength - 1 &&
                      kept.size() <= SendAnswer::maxLineLength,
                  "a line not cut at the line length", line);
            check(!kept.back().isHighSurrogate() || !whole[kept.size()].isLowSurrogate(),
                  "a line cut in the middle of a character", line);
        }
    }
    if (!SendAnswer::statusText(send.code))
        check(send.text == screen, "an unknown answer not shown as received");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString answer = FuzzText::fromBytes(data, size);
    checkNumber(answer);
    checkCredit(answer);
    checkPrice(answer);
    checkSend(answer);
    return 0;
}
