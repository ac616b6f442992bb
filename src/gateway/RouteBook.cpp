#include "gateway/RouteBook.h"

#include "gateway/PriceAnswer.h"

namespace {

size_t indexOf(const GatewayType& route)
{
    return static_cast<size_t>(&route - GatewayType::inPriceOrder().data());
}

} // namespace

RouteBook::RouteBook()
{
    Q_ASSERT(GatewayType::inPriceOrder().size() == m_entries.size());
}

void RouteBook::take(const GatewayType& route, const PriceAnswer& answer)
{
    Entry& entry = m_entries.at(indexOf(route));
    entry.row = answer.rowText;
    if (answer.price)
        entry.price = *answer.price;
}

QString RouteBook::row(const GatewayType& route) const
{
    return m_entries.at(indexOf(route)).row;
}

QString RouteBook::price(const QString& code) const
{
    const Entry* entry = entryFor(code);
    return entry != nullptr ? entry->price : QString();
}

QString RouteBook::value(const QString& propertyName) const
{
    static const QString prefix = QStringLiteral("Gateway");
    static const QString priceSuffix = QStringLiteral("Price");
    if (!propertyName.startsWith(prefix))
        return {};
    QString code = propertyName.mid(prefix.size());
    const bool isPrice = code.endsWith(priceSuffix);
    if (isPrice)
        code.chop(priceSuffix.size());
    const Entry* entry = entryFor(code);
    if (entry == nullptr)
        return {};
    return isPrice ? entry->price : entry->row;
}

const RouteBook::Entry* RouteBook::entryFor(const QString& code) const
{
    const GatewayType* route = GatewayType::byCode(code);
    return route != nullptr ? &m_entries.at(indexOf(*route)) : nullptr;
}
