/*
 * Turns an accepted send into one row for SentMessages; date and time go in as text in the default
 * locale's short format, so rows written under different locales can differ in form.
 */
#include "gateway/SentLog.h"

#include "core/SentMessages.h"
#include "gateway/GatewayRequests.h"

#include <QLocale>

namespace SentLog {

bool append(Database& db, const QDateTime& answered, const SmsSend& sms, const QString& messageId)
{
    return SentMessages::append(
        db, {dateText(answered.date()), timeText(answered.time()), sms.route, sms.receiverField, sms.text, messageId});
}

QString dateText(QDate date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString timeText(QTime time)
{
    return QLocale().toString(time, QLocale::ShortFormat);
}

} // namespace SentLog
