#pragma once

#include <QString>

// Numbers read from and written as text, independent of the user's locale wherever the text is
// exchanged with the gateway or the database.
namespace NumberText {

// The number at the start of the text, "." as decimal point, after leading blanks; 0 when the text
// does not begin with a number ("790abc" gives 790, "abc" gives 0).
[[nodiscard]] double leadingNumber(const QString& text);

// Plain decimal with "." and no group separator: whole numbers exactly, others rounded to seven
// significant digits without trailing zeros (7.9, 45, -0.125).
[[nodiscard]] QString plain(double value);

// The pattern "0.00" with the user's decimal separator and no group separator ("12,35" in German).
[[nodiscard]] QString twoDecimals(double value);

} // namespace NumberText
