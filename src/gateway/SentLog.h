#pragma once

#include <QDateTime>
#include <QString>

class Database;
struct SmsSend;

// The log of standard messages the gateway accepted: one row of the table sent per success. The sent
// log window later fills in the delivery status.
namespace SentLog {

// Writes what was sent: the receiver box's text whole, the unencoded message and the route, with the
// answer's date and time in the user's short formats and the gateway's message id. False when the
// database refused the row.
[[nodiscard]] bool append(Database& db, const QDateTime& answered, const SmsSend& sms, const QString& messageId);

// The date and the time as append writes them, in the user's short formats of now.
[[nodiscard]] QString dateText(QDate date);
[[nodiscard]] QString timeText(QTime time);

} // namespace SentLog
