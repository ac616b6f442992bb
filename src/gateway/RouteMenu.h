#pragma once

#include "gateway/GatewayType.h"

#include <QString>
#include <QStringList>

#include <functional>

// The rows of a route menu after a price answer.
namespace RouteMenu {

// The row texts of the enabled routes that the menu offers, in menu order (1, 2, 3, 4, 10, 11, 20, 21;
// 21 in the standard menu only). rowText gives a route's current row, empty before its first answer.
[[nodiscard]] QStringList rows(const SettingsValues& settings, GatewayType::Menu menu,
                               const std::function<QString(const GatewayType&)>& rowText);

} // namespace RouteMenu
