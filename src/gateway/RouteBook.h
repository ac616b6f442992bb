#pragma once

#include "gateway/GatewayType.h"

#include <QString>

#include <array>

struct PriceAnswer;

// What the price answers told of each route: its row in the route menus (Gateway1 ... Gateway21) and its
// latest price answer (Gateway1Price ... Gateway21Price). Both are empty until the route's first answer.
class RouteBook
{
public:
    RouteBook();

    // Takes a route's price answer: its row always, its price only when the answer is one.
    void take(const GatewayType& route, const PriceAnswer& answer);

    [[nodiscard]] QString row(const GatewayType& route) const;
    // The route's latest price answer, exactly as the gateway sent it; empty for an unknown route.
    [[nodiscard]] QString price(const QString& code) const;
    // A value by its property name: "Gateway10" is route 10's row, "Gateway10Price" its price; empty for
    // any other name.
    [[nodiscard]] QString value(const QString& propertyName) const;

private:
    struct Entry
    {
        QString row;
        QString price;
    };

    [[nodiscard]] const Entry* entryFor(const QString& code) const;

    // In the order of GatewayType::inPriceOrder().
    std::array<Entry, 8> m_entries;
};
