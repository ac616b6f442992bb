#pragma once

#include "gateway/GatewayType.h"

#include <QString>

#include <array>
#include <optional>

struct PriceAnswer;

// What the price answers told of each route: its row in the route menus (Gateway1 ... Gateway21) and its
// latest price in cents for one SMS. Neither is there until the route's first answer.
class RouteBook
{
public:
    RouteBook();

    // Takes a route's price answer: its row always, its price only when the answer is one.
    void take(const GatewayType& route, const PriceAnswer& answer);

    [[nodiscard]] QString row(const GatewayType& route) const;
    // The route's latest price in cents for one SMS; nothing before its first price, or for an unknown route.
    [[nodiscard]] std::optional<double> price(const QString& code) const;
    // A row by its property name: "Gateway10" is route 10's row; empty for any other name.
    [[nodiscard]] QString value(const QString& propertyName) const;

private:
    struct Entry
    {
        QString row;
        std::optional<double> centsPerSms;
    };

    [[nodiscard]] const Entry* entryFor(const QString& code) const;

    // In the order of GatewayType::inPriceOrder().
    std::array<Entry, 8> m_entries;
};
