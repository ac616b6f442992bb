/*
 * Holds the fixed table of routes and the lookups over it. inPriceOrder() owns the table for the
 * whole run; the menu list and the lookups hand out pointers into it, so nobody may delete them. A
 * lookup walks the table from the start and gives nullptr when nothing matches.
 */
#include "gateway/GatewayType.h"

#include "core/Translations.h"

const std::vector<GatewayType>& GatewayType::inPriceOrder()
{
    // Built on first use and constant afterwards, which keeps the pointers into it valid. The two
    // numbers before the last column are the standard and the mass limit: the 0 of route 21 takes
    // it out of the mass menu.
    static const std::vector<GatewayType> routes = {
        {QStringLiteral("1"), 1, &Translations::winMainHTTPGetPriceGateway1, RouteFlag::Gateway1, 1071, 160, false},
        {QStringLiteral("2"), 2, &Translations::winMainHTTPGetPriceGateway2, RouteFlag::Gateway2, 1071, 160, false},
        {QStringLiteral("3"), 3, &Translations::winMainHTTPGetPriceGateway3, RouteFlag::Gateway3, 160, 160, false},
        {QStringLiteral("4"), 4, &Translations::winMainHTTPGetPriceGateway4, RouteFlag::Gateway4, 160, 160, false},
        {QStringLiteral("20"), 5, &Translations::winMainHTTPGetPriceGateway20, RouteFlag::Gateway20, 1071, 160, false},
        {QStringLiteral("21"), 6, &Translations::winMainHTTPGetPriceGateway21, RouteFlag::Gateway21, 160, 0, false},
        {QStringLiteral("10"), 7, &Translations::winMainHTTPGetPriceGateway10, RouteFlag::Gateway10, 1071, 160, true},
        {QStringLiteral("11"), 8, &Translations::winMainHTTPGetPriceGateway11, RouteFlag::Gateway11, 1071, 160, true},
    };
    return routes;
}

const std::vector<const GatewayType*>& GatewayType::inMenuOrder()
{
    static const std::vector<const GatewayType*> routes = [] {
        std::vector<const GatewayType*> list;
        // Each of these codes has a row in the table, so byCode() puts no null pointer into the
        // list.
        for (const char* code : {"1", "2", "3", "4", "10", "11", "20", "21"})
            list.push_back(byCode(QString::fromLatin1(code)));
        return list;
    }();
    return routes;
}

const GatewayType* GatewayType::byCode(const QString& code)
{
    for (const GatewayType& route : inPriceOrder()) {
        if (route.code == code)
            return &route;
    }
    return nullptr;
}

const GatewayType* GatewayType::byPriceSocketIndex(int index)
{
    for (const GatewayType& route : inPriceOrder()) {
        if (route.priceSocketIndex == index)
            return &route;
    }
    return nullptr;
}

const GatewayType* GatewayType::byMenuRow(const QString& row, Menu menu)
{
    const QStringView prefix = QStringView(row).left(2);
    for (const GatewayType& route : inPriceOrder()) {
        // "1 " for a one-digit code, the two digits otherwise.
        const QString routePrefix = route.code.size() == 1 ? route.code + QLatin1Char(' ') : route.code;
        // The blank keeps route 1 from matching a row that begins with "10" or "11". No two
        // prefixes are equal, so the first match decides, even when this menu does not offer the
        // route.
        if (prefix == routePrefix)
            return route.isOffered(menu) ? &route : nullptr;
    }
    return nullptr;
}

bool GatewayType::isSchedulable(const QString& code)
{
    const GatewayType* route = byCode(code);
    return route != nullptr && route->schedulable;
}
