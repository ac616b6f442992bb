#pragma once

#include <QDateTime>
#include <QString>

// The texts of the send-time fields, from a moment of the local clock. The sends read the fields
// exactly in these forms: "05.03.2012" and "09:07".
namespace SendTimeText {

// Input masks of the fields: digits only, the separators fixed.
inline constexpr const char* dateMask = "99.99.9999";
inline constexpr const char* timeMask = "99:99";

// Day and month with two digits, the year with four, joined by ".".
[[nodiscard]] QString dateText(const QDateTime& now);
// Hour of the 24-hour clock and minute, two digits each, joined by ":".
[[nodiscard]] QString timeText(const QDateTime& now);
// The hint of the mass time field: as the time text, with "." between hour and minute.
[[nodiscard]] QString massTimeCue(const QDateTime& now);

} // namespace SendTimeText
