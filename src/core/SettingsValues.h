#pragma once

#include <QString>

#include <array>
#include <cstddef>

// The routes that the settings switch on and off, one flag each (the columns use_gateway1 to use_gateway21).
enum class RouteFlag
{
    Gateway1,
    Gateway2,
    Gateway3,
    Gateway4,
    Gateway10,
    Gateway11,
    Gateway20,
    Gateway21,
};
inline constexpr std::size_t routeFlagCount = 8;

// The one row of the table settings as the program uses it: texts as texts, flags as booleans.
struct SettingsValues
{
    QString appKey;
    QString sender;
    // The sender is a number rather than a name.
    bool senderIsNumber = false;
    bool searchUpdates = false;
    // Read once at start; no rewrite of the row changes it for the run.
    bool showAssistant = false;
    // Empty when no password is set; else its digest (or the clear text of an older version).
    QString adminPassword;
    QString userPassword;
    std::array<bool, routeFlagCount> gateways{};
    bool draftsAdmin = false;
    bool disableText = false;
    bool useGrowl = false;

    [[nodiscard]] bool useGateway(RouteFlag route) const { return gateways.at(static_cast<std::size_t>(route)); }
    void setUseGateway(RouteFlag route, bool on) { gateways.at(static_cast<std::size_t>(route)) = on; }

    bool operator==(const SettingsValues&) const = default;
};

// How a stored flag reads: on when its text equals "true" ignoring case; every other text, the empty one
// included, is off. The program writes "True"/"False", and "true"/"false" in the route columns.
[[nodiscard]] bool flagIsOn(const QString& flag);
