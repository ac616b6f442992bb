#include "messages/DeliveryStatusQuery.h"

#include "gateway/GatewayRequests.h"

#include <cmath>

namespace {

// Status codes are short; a longer run of digits is no answer of the gateway's.
constexpr qsizetype longestStatus = 9;
// QDateTime's range ends in the year 292 million; no status comes from beyond the year 9999.
constexpr double latestTime = 253402300799.0;

bool isDigits(const QString& text)
{
    if (text.isEmpty() || text.size() > longestStatus)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

std::optional<qint64> readTime(const QString& field)
{
    const QString text = field.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    // Answers are read with the C locale whatever the user's: a German locale would misread "1.5e9".
    const double seconds = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(seconds) || std::fabs(seconds) > latestTime)
        return std::nullopt;
    return static_cast<qint64>(std::floor(seconds));
}

} // namespace

namespace DeliveryStatusQuery {

QByteArray address(const QUrl& serviceBaseUrl, const QString& messageId)
{
    QByteArray base = serviceBaseUrl.toEncoded();
    while (base.endsWith('/'))
        base.chop(1);
    return base + "/status.php?id=" + GatewayRequests::encodeValue(messageId);
}

std::optional<Answer> read(int httpStatus, const QString& body)
{
    if (httpStatus < 200 || httpStatus > 299)
        return std::nullopt;
    const qsizetype firstComma = body.indexOf(QLatin1Char(','));
    const QString status = (firstComma < 0 ? body : body.left(firstComma)).trimmed();
    if (!isDigits(status))
        return std::nullopt;
    Answer answer{status, std::nullopt};
    if (firstComma >= 0) {
        const qsizetype secondComma = body.indexOf(QLatin1Char(','), firstComma + 1);
        answer.unixTime = readTime(body.mid(firstComma + 1, secondComma < 0 ? -1 : secondComma - firstComma - 1));
    }
    return answer;
}

QDateTime rbFromUnixStamp(qint64 unixTime, const QTimeZone& zone)
{
    return QDateTime::fromSecsSinceEpoch(unixTime, zone);
}

QString statusTimeText(const QDateTime& moment, const QLocale& locale)
{
    return locale.toString(moment.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(moment.time(), QLocale::ShortFormat);
}

} // namespace DeliveryStatusQuery
