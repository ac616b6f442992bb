#include "mainwindow/MessageCounter.h"

#include "core/TextLength.h"
#include "gateway/GatewayType.h"
#include "gateway/PriceText.h"

namespace MessageCounter {

namespace {

constexpr int singlePart = 160;
// Beyond one part every part carries 153 characters, for at most seven parts.
constexpr int concatenatedPart = 153;
constexpr int maxParts = 7;
constexpr int longest = concatenatedPart * maxParts;

QString left(int characters)
{
    return QString::number(characters) + QStringLiteral(" Zeichen");
}

QString cost(const QString& priceAnswer, int parts)
{
    return QStringLiteral(" - Kosten: ") + PriceText::cents(priceAnswer, parts);
}

QString onePart(const QString& priceAnswer, qsizetype n)
{
    return QStringLiteral("SMS 1/1 - Noch ") + left(singlePart - static_cast<int>(n)) + cost(priceAnswer, 1);
}

QString sevenParts(const QString& priceAnswer, qsizetype n)
{
    if (n >= longest)
        return QStringLiteral("SMS %1/%1 - Noch ").arg(maxParts) + left(longest - static_cast<int>(n));
    const int parts = n <= singlePart ? 1 : static_cast<int>((n + concatenatedPart - 1) / concatenatedPart);
    const int end = parts == 1 ? singlePart : parts * concatenatedPart;
    return QStringLiteral("SMS %1/%2 - Noch ").arg(parts).arg(maxParts) + left(end - static_cast<int>(n)) +
           cost(priceAnswer, parts) + QStringLiteral(" ct");
}

} // namespace

std::optional<int> limit(Tab tab, const QString& route)
{
    const GatewayType* type = GatewayType::byCode(route);
    if (type == nullptr)
        return std::nullopt;
    const int characters = type->limit(tab == Tab::Standard ? GatewayType::Menu::Standard : GatewayType::Menu::Mass);
    if (characters == 0)
        return std::nullopt;
    return characters;
}

std::optional<QString> label(Tab tab, const QString& route, const QString& priceAnswer, QStringView text)
{
    const std::optional<int> characters = limit(tab, route);
    if (!characters)
        return std::nullopt;
    const qsizetype n = TextLength::characters(text);
    if (tab == Tab::Mass)
        return onePart(priceAnswer, n) + QStringLiteral(" ct / SMS");
    if (*characters == longest)
        return sevenParts(priceAnswer, n);
    return onePart(priceAnswer, n) + QStringLiteral(" ct");
}

} // namespace MessageCounter
