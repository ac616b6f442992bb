#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The counter line under each message area: which message part the text has reached, the characters
// left in it and what the text costs on the tab's route.
namespace MessageCounter {

enum class Tab
{
    Standard,
    Mass,
};

// The longest message the tab's area takes on a route: 1071 characters (seven parts) or 160; nothing
// for a route the tab does not offer.
[[nodiscard]] std::optional<int> limit(Tab tab, const QString& route);

// The counter line for the text on the route at that route's price per SMS; nothing when the label is
// to keep its text (a route the tab does not offer).
[[nodiscard]] std::optional<QString> label(Tab tab, const QString& route, double centsPerSms, QStringView text);

} // namespace MessageCounter
