#include "gateway/SentLog.h"

#include "core/Database.h"
#include "gateway/GatewayRequests.h"

#include <QLocale>

namespace SentLog {

bool append(Database& db, const QDateTime& answered, const SmsSend& sms, const QString& messageId)
{
    const QLocale locale;
    return db.execute(QStringLiteral("INSERT INTO sent (date, time, gateway, receiver, text, status_id) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"),
                      {locale.toString(answered.date(), QLocale::ShortFormat),
                       locale.toString(answered.time(), QLocale::ShortFormat), sms.route, sms.receiverField, sms.text,
                       messageId});
}

} // namespace SentLog
