#include "mainwindow/MessageCounter.h"

#include "gateway/PriceText.h"
#include "mainwindow/TextLength.h"

#include <array>

namespace MessageCounter {

namespace {

constexpr int singlePart = 160;
// Beyond one part every part carries 153 characters, for at most seven parts.
constexpr int concatenatedPart = 153;
constexpr int maxParts = 7;
constexpr int longest = concatenatedPart * maxParts;

struct Route
{
    const char* code;
    int standardLimit;
    int massLimit; // 0: the mass tab does not offer the route
};

constexpr std::array<Route, 8> routes{{
    {"1", longest, singlePart},
    {"2", longest, singlePart},
    {"3", singlePart, singlePart},
    {"4", singlePart, singlePart},
    {"10", longest, singlePart},
    {"11", longest, singlePart},
    {"20", longest, singlePart},
    {"21", singlePart, 0},
}};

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
    for (const Route& r : routes) {
        if (route == QLatin1String(r.code)) {
            const int characters = tab == Tab::Standard ? r.standardLimit : r.massLimit;
            if (characters == 0)
                return std::nullopt;
            return characters;
        }
    }
    return std::nullopt;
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
