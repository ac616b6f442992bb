#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <QUrl>

#include <optional>

// The gateway's delivery-status query: "status.php?id=" and a message id below the service address,
// answered by a status code, optionally followed by "," and the Unix time of that status.
namespace DeliveryStatusQuery {

// What an answer says, when it can be stored.
struct Answer
{
    // The status code as digits.
    QString status;
    // Seconds since 1970-01-01 00:00 UTC, when the answer gives a time.
    std::optional<qint64> unixTime;
};

// The address of the query, exactly as it goes on the wire; the message id percent-encoded.
[[nodiscard]] QByteArray address(const QUrl& serviceBaseUrl, const QString& messageId);

// Reads an answer. Only a successful HTTP answer (2xx) whose first field is a number counts; the blanks
// and line ends around a field are not part of it; a time that is no number counts as no time. Anything
// else, an error page included, gives nothing.
[[nodiscard]] std::optional<Answer> read(int httpStatus, const QString& body);

// The moment of a Unix time in the given time zone (the user's own where the window shows it).
[[nodiscard]] QDateTime rbFromUnixStamp(qint64 unixTime, const QTimeZone& zone);

// The stored form of a status time: the short date, one blank, the short time.
[[nodiscard]] QString statusTimeText(const QDateTime& moment, const QLocale& locale = QLocale());

} // namespace DeliveryStatusQuery
