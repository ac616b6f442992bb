#pragma once

#include <QStringView>

#include <optional>

// A number in a gateway answer (a price or the credit), taken only where it is short and plain: a
// hostile or broken answer must never show as a 300-digit row or a negative cost.
namespace AnswerNumber {

enum class Sign
{
    // A "-" makes the answer invalid.
    NotNegative,
    Any
};

// The longest number taken, in digits before and after the point together: exact in a double.
constexpr int maxDigits = 15;

// The plain decimal at the start of the answer, "." as the point, whatever the user's locale, after a few
// blanks: "790", "0.079", "790abc" and "7,5" (up to the comma) read. Nothing for an answer that does
// not begin with such a number, for one with more digits than maxDigits, an exponent ("1e300") or a
// sign that is not allowed. Only the first few characters are looked at, whatever the answer's length.
// Each answer is read once, when it arrives.
[[nodiscard]] std::optional<double> read(QStringView answer, Sign sign);

} // namespace AnswerNumber
