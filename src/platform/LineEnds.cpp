/*
 * Each conversion replaces CR LF pairs before single characters, so that "a\r\nb" keeps one line
 * end instead of gaining an empty line.
 */
#include "platform/LineEnds.h"

namespace LineEnds {

QString toDisplay(const QString& text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

QString fromDisplay(const QString& text)
{
    // No line feed means no CR LF either; lone carriage returns are already in the stored form.
    if (!text.contains(QLatin1Char('\n')))
        return text;
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    result.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return result;
}

QString oneLine(const QString& text)
{
    // Blanks are neither merged nor trimmed: "a\n\nb" gets two.
    QString result = text;
    result.replace(QLatin1String("\r\n"), QLatin1String(" "));
    result.replace(QLatin1Char('\r'), QLatin1Char(' '));
    result.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return result;
}

} // namespace LineEnds
