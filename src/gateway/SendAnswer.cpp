#include "gateway/SendAnswer.h"

#include "core/Translations.h"

#include <QStringList>

SendAnswer SendAnswer::read(const QString& answer)
{
    SendAnswer result;
    const QStringList fields = answer.split(QLatin1Char(','));
    result.code = fields.at(0);
    result.messageId = fields.size() > 1 ? fields.at(1) : QString();
    result.accepted = result.code == QLatin1String("100");
    result.text = statusText(result.code).value_or(answer);
    return result;
}

std::optional<QString> SendAnswer::statusText(const QString& code)
{
    struct Status
    {
        const char* code;
        QString (*text)();
    };
    static const Status statuses[] = {
        {"100", &Translations::winMainHTTPSendSMSStatus100}, {"110", &Translations::winMainHTTPSendSMSStatus110},
        {"120", &Translations::winMainHTTPSendSMSStatus120}, {"130", &Translations::winMainHTTPSendSMSStatus130},
        {"131", &Translations::winMainHTTPSendSMSStatus131}, {"132", &Translations::winMainHTTPSendSMSStatus132},
        {"133", &Translations::winMainHTTPSendSMSStatus133}, {"140", &Translations::winMainHTTPSendSMSStatus140},
        {"150", &Translations::winMainHTTPSendSMSStatus150}, {"170", &Translations::winMainHTTPSendSMSStatus170},
        {"171", &Translations::winMainHTTPSendSMSStatus171}, {"404", &Translations::winMainHTTPSendSMSStatus404},
    };
    for (const Status& status : statuses) {
        if (code == QLatin1String(status.code))
            return status.text();
    }
    return std::nullopt;
}

QString SendAnswer::failureText(const QString& errorText)
{
    return QStringLiteral("Die SMS konnte nicht an das Gateway übermittelt werden.\r\r") + errorText;
}
