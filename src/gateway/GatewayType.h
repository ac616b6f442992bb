#pragma once

#include "core/SettingsValues.h"

#include <QString>
#include <QStringView>

#include <vector>

// The service's routes. The code travels as text: the query value "type" and the column "gateway" of
// sent. A route's label begins with its code (a one-digit code followed by a blank); the route menus
// recognise a row by those two characters alone.
struct GatewayType
{
    // Which composer's menu a row belongs to.
    enum class Menu
    {
        Standard,
        Mass
    };

    QString code;
    // Position of the route's price socket, 1 to 8.
    int priceSocketIndex;
    // The localizable label, looked up at each use.
    QString (*label)();
    // The settings flag that enables the route.
    RouteFlag flag;
    // Longest message in characters; 0 where the composer does not offer the route.
    int standardLimit;
    int massLimit;
    // Only these routes accept a send time.
    bool schedulable;

    [[nodiscard]] bool isEnabled(const SettingsValues& settings) const { return settings.useGateway(flag); }
    [[nodiscard]] bool isOffered(Menu menu) const { return limit(menu) > 0; }
    [[nodiscard]] int limit(Menu menu) const { return menu == Menu::Standard ? standardLimit : massLimit; }

    // Every route in the order of the price sockets: 1, 2, 3, 4, 20, 21, 10, 11.
    [[nodiscard]] static const std::vector<GatewayType>& inPriceOrder();
    // Every route in the order the menus list them: 1, 2, 3, 4, 10, 11, 20, 21.
    [[nodiscard]] static const std::vector<const GatewayType*>& inMenuOrder();
    [[nodiscard]] static const GatewayType* byCode(const QString& code);
    [[nodiscard]] static const GatewayType* byPriceSocketIndex(int index);
    // The route a menu row names by its first two characters, or nullptr (an empty row, another text, or
    // a route that this menu does not offer).
    [[nodiscard]] static const GatewayType* byMenuRow(const QString& row, Menu menu);
    // Whether a route code accepts a send time ("10" and "11").
    [[nodiscard]] static bool isSchedulable(const QString& code);
};
