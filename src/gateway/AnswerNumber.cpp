#include "gateway/AnswerNumber.h"

#include <QLocale>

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
    // The scan above let only a short plain decimal through; the C locale reads it, whatever the user's locale.
    bool ok = false;
    const double value = QLocale::c().toDouble(text.mid(start, i - start), &ok);
    if (!ok)
        return std::nullopt;
    return value == 0.0 ? 0.0 : value;
}

} // namespace AnswerNumber
