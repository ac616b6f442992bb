/*
 * Formats a moment as the date and time texts of the send-time fields, converting it to local time
 * first.
 */
#include "mainwindow/SendTimeText.h"

namespace {

// Pads with zeros on the left: digits(7, 2) gives "07". The width is a minimum, so longer numbers
// are not cut.
QString digits(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QString hourAndMinute(const QDateTime& now, QChar separator)
{
    const QTime time = now.toLocalTime().time();
    return digits(time.hour(), 2) + separator + digits(time.minute(), 2);
}

} // namespace

namespace SendTimeText {

QString dateText(const QDateTime& now)
{
    const QDate date = now.toLocalTime().date();
    return digits(date.day(), 2) + QLatin1Char('.') + digits(date.month(), 2) + QLatin1Char('.') +
           digits(date.year(), 4);
}

QString timeText(const QDateTime& now)
{
    return hourAndMinute(now, QLatin1Char(':'));
}

// Differs from timeText() in the separator alone: "09.07" instead of "09:07".
QString massTimeCue(const QDateTime& now)
{
    return hourAndMinute(now, QLatin1Char('.'));
}

} // namespace SendTimeText
