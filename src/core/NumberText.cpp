/*
 * Converts between numbers and text. Reading scans for the longest prefix that forms a number and
 * lets the C locale convert just that piece; writing has one form with a fixed "." and one for the
 * user's locale. Input that gives no finite number ends as zero in each direction.
 */
#include "core/NumberText.h"

#include <QLocale>

#include <cmath>

namespace NumberText {

double leadingNumber(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    qsizetype digits = 0;
    // isDigit also accepts the digits of other scripts, hence the limit to ASCII.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        qsizetype j = i + 1;
        qsizetype fraction = 0;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            ++j;
            ++fraction;
        }
        // Digits on one side of the point are enough, so ".5" and "5." both count, while a lone
        // "." leaves digits at 0 and gives 0.
        if (fraction > 0 || digits > 0) {
            i = j;
            digits += fraction;
        }
    }
    if (digits == 0)
        return 0.0;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+')))
            ++j;
        const qsizetype exponentStart = j;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128)
            ++j;
        // An "e" without digits after it is not part of the number: "12e+" is read as 12.
        if (j > exponentStart)
            i = j;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(QStringView(text).mid(start, i - start), &ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

QString plain(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Zero has to leave here, as log10 below has no finite result for it.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    // 'g' with seven significant digits drops trailing zeros; exponents are avoided for the
    // magnitudes a price or a credit can take.
    QString text =
        QString::number(value, 'f', std::max(0, 6 - static_cast<int>(std::floor(std::log10(std::fabs(value))))));
    // Zeros are cut only behind a point: 12345670.4 is written without decimals as "12345670", and
    // its last zero must stay.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        return QStringLiteral("0");
    return text;
}

QString twoDecimals(double value)
{
    if (!std::isfinite(value))
        value = 0.0;
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 2);
}

} // namespace NumberText
