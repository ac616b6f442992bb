#include "gateway/AnswerNumber.h"

#include <iterator>

namespace AnswerNumber {

namespace {

// Blanks, a sign, the digits, the point and the character after the number all fit in this.
constexpr qsizetype lookedAt = 64;

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

std::optional<double> read(QStringView answer, Sign sign)
{
    const QStringView text = answer.left(lookedAt);
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        if (text[i] == QLatin1Char('-') && sign == Sign::NotNegative)
            return std::nullopt;
        ++i;
    }
    int digits = 0;
    while (i < n && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == QLatin1Char('.') && i + 1 < n && isDigit(text[i + 1])) {
        ++i;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    // A number that reaches the end of the characters looked at may go on past them.
    if (digits == 0 || digits > maxDigits || (i == n && answer.size() > n))
        return std::nullopt;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            ++j;
        if (j < n && isDigit(text[j]))
            return std::nullopt;
    }
    // The counter lines read the price at every keystroke, so the number is read here rather than through a
    // locale. With at most maxDigits digits, the digits as one whole number and the power of ten of the fraction
    // are both exact in a double: their quotient is the decimal's correctly rounded value, as any parser gives it.
    static constexpr double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    static_assert(std::size(powersOfTen) > maxDigits);
    qint64 digitsValue = 0;
    int fractionDigits = 0;
    bool inFraction = false;
    for (qsizetype j = start; j < i; ++j) {
        const QChar c = text[j];
        if (c == QLatin1Char('.')) {
            inFraction = true;
        } else if (isDigit(c)) {
            digitsValue = digitsValue * 10 + (c.unicode() - u'0');
            fractionDigits += inFraction ? 1 : 0;
        }
    }
    const double magnitude = static_cast<double>(digitsValue) / powersOfTen[fractionDigits];
    const double value = text[start] == QLatin1Char('-') ? -magnitude : magnitude;
    return value == 0.0 ? 0.0 : value;
}

} // namespace AnswerNumber
