/*
 * Sorts a price answer by whether it holds a "(" and builds the route's menu row from it, setting
 * a price only when there is none.
 */
#include "gateway/PriceAnswer.h"

#include "core/NumberText.h"
#include "core/Translations.h"
#include "gateway/PriceText.h"

#include <QRegularExpression>

PriceAnswer PriceAnswer::read(const GatewayType& route, const QString& answer)
{
    PriceAnswer result;
    const qsizetype open = answer.indexOf(QLatin1Char('('));
    if (open < 0) {
        result.centsPerSms = PriceText::centsPerSms(answer);
        result.rowText = route.label() + NumberText::plain(*result.centsPerSms) + QStringLiteral(" ct / SMS");
        return result;
    }
    QString remaining = answer.mid(open + 1);
    // A parenthesis of either sort ends the text: "790 (250) x" leaves "250". Without one, the
    // rest of the answer stays.
    const qsizetype end = remaining.indexOf(QRegularExpression(QStringLiteral("[()]")));
    if (end >= 0)
        remaining.truncate(end);
    // A menu row holds a count, not a page.
    if (remaining.size() > maxRemainingLength)
        remaining = remaining.left(maxRemainingLength) + QStringLiteral("…");
    result.rowText = route.label() + remaining + Translations::winMainHTTPGetPriceRemainingSMS();
    return result;
}
