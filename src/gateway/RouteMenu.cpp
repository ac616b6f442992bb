/*
 * Walks the routes in menu order and asks rowText only for those that the menu offers and the
 * settings enable.
 */
#include "gateway/RouteMenu.h"

namespace RouteMenu {

QStringList rows(const SettingsValues& settings, GatewayType::Menu menu,
                 const std::function<QString(const GatewayType&)>& rowText)
{
    QStringList list;
    for (const GatewayType* route : GatewayType::inMenuOrder()) {
        if (route->isOffered(menu) && route->isEnabled(settings))
            list.append(rowText(*route));
    }
    return list;
}

} // namespace RouteMenu
