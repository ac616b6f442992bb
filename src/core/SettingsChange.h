#pragma once

#include "core/SettingsValues.h"

#include <QString>

#include <array>
#include <optional>

// What one rewrite of the settings row sets; a setting left out is written back as it is stored.
struct SettingsChange
{
    std::optional<QString> appKey;
    std::optional<QString> sender;
    std::optional<bool> senderIsNumber;
    std::optional<bool> searchUpdates;
    std::optional<QString> adminPassword;
    std::optional<QString> userPassword;
    std::array<std::optional<bool>, routeFlagCount> gateways;
    std::optional<bool> draftsAdmin;
    std::optional<bool> disableText;
    std::optional<bool> useGrowl;

    void setUseGateway(RouteFlag route, bool on) { gateways.at(static_cast<std::size_t>(route)) = on; }
};
