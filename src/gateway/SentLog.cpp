#include "gateway/SentLog.h"

#include "core/SentMessages.h"
#include "gateway/GatewayRequests.h"

#include <QLocale>

namespace SentLog {

bool append(Database& db, const QDateTime& answered, const SmsSend& sms, const QString& messageId)
{
    const QLocale locale;
    return SentMessages::append(db, {locale.toString(answered.date(), QLocale::ShortFormat),
                                     locale.toString(answered.time(), QLocale::ShortFormat), sms.route,
                                     sms.receiverField, sms.text, messageId});
}

} // namespace SentLog
