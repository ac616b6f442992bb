// The gateway's answers to the credit, price and send requests, whatever a server or someone between sends:
// each becomes a short text for a label, a menu row or a message box.

#include "FuzzText.h"

#include "gateway/AnswerNumber.h"
#include "gateway/CreditAnswer.h"
#include "gateway/GatewayType.h"
#include "gateway/PriceAnswer.h"
#include "gateway/SendAnswer.h"

#include <QStringList>

#include <algorithm>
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
            check(price.price == answer, "a price that is not the answer as received");
            check(price.rowText.size() <= label.size() + longestPrice, "a price row too long", price.rowText);
            check(!price.rowText.sliced(label.size()).contains(u'-'), "a negative price", price.rowText);
        } else {
            check(!price.price.has_value(), "remaining SMS taken for a price");
            check(price.rowText.size() <= label.size() + PriceAnswer::maxRemainingLength + 1 + 40,
                  "a remaining-SMS row too long", price.rowText);
        }
    }
}

void checkSend(const QString& answer)
{
    const SendAnswer send = SendAnswer::read(answer);
    check(answer.left(send.code.size()) == send.code, "a code that the answer does not begin with");
    check(send.accepted == (send.code == QLatin1String("100")), "accepted without code 100");
    const QString screen = SendAnswer::screenful(answer);
    const QStringList lines = screen.split(u'\n');
    if (screen != answer) {
        check(lines.size() <= SendAnswer::maxLines + 1, "a message with too many lines", screen.left(200));
        for (const QString& line : lines)
            check(line.size() <= SendAnswer::maxLineLength + 1, "a message line too long", line);
        for (const QString& line : lines) {
            if (!line.isEmpty() && line.back().isHighSurrogate())
                FuzzText::fail("a line cut in the middle of a character", line);
        }
    } else {
        // Unchanged only when it fits: few lines, none of them long.
        qsizetype longest = 0;
        qsizetype count = 1;
        qsizetype current = 0;
        for (qsizetype i = 0; i < answer.size(); ++i) {
            const QChar c = answer[i];
            if (c == u'\r' || c == u'\n') {
                if (c == u'\r' && i + 1 < answer.size() && answer[i + 1] == u'\n')
                    ++i;
                ++count;
                current = 0;
                continue;
            }
            longest = std::max(longest, ++current);
        }
        check(longest <= SendAnswer::maxLineLength, "a long line shown whole", answer.left(200));
        check(count <= SendAnswer::maxLines + 1, "too many lines shown whole", answer.left(200));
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
