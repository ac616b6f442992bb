/*
 * Keeps the latest menu row and price of each route in an array parallel to the price table.
 * take() writes an entry; the readers reach it by a route of that table, or by its code through
 * entryFor().
 */
#include "gateway/RouteBook.h"

#include "gateway/PriceAnswer.h"

namespace {

// The distance from the table's start is the index, so the route must be an element of that very
// table, not a copy.
size_t indexOf(const GatewayType& route)
{
    return static_cast<size_t>(&route - GatewayType::inPriceOrder().data());
}

} // namespace

RouteBook::RouteBook()
{
    // The array's size is fixed, so a new route in the table needs a larger array too.
    Q_ASSERT(GatewayType::inPriceOrder().size() == m_entries.size());
}

void RouteBook::take(const GatewayType& route, const PriceAnswer& answer)
{
    Entry& entry = m_entries.at(indexOf(route));
    entry.row = answer.rowText;
    if (answer.centsPerSms)
        entry.centsPerSms = answer.centsPerSms;
}

QString RouteBook::row(const GatewayType& route) const
{
    return m_entries.at(indexOf(route)).row;
}

std::optional<double> RouteBook::price(const QString& code) const
{
    const Entry* entry = entryFor(code);
    return entry != nullptr ? entry->centsPerSms : std::nullopt;
}

QString RouteBook::value(const QString& propertyName) const
{
    static const QString prefix = QStringLiteral("Gateway");
    if (!propertyName.startsWith(prefix))
        return {};
    const Entry* entry = entryFor(propertyName.mid(prefix.size()));
    return entry != nullptr ? entry->row : QString();
}

const RouteBook::Entry* RouteBook::entryFor(const QString& code) const
{
    const GatewayType* route = GatewayType::byCode(code);
    return route != nullptr ? &m_entries.at(indexOf(*route)) : nullptr;
}
