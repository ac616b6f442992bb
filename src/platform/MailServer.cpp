#include "platform/MailServer.h"

namespace {

// The port at the end of the text after the colon at, or 0 when it is none.
int portAfter(const QString& text, qsizetype at)
{
    bool ok = false;
    const int port = text.mid(at + 1).toInt(&ok);
    return ok && port > 0 && port <= 65535 && text.mid(at + 1).front().isDigit() ? port : 0;
}

} // namespace

MailServer MailServer::fromSetting(const QString& text)
{
    const QString setting = text.trimmed();
    if (setting.startsWith(QLatin1Char('['))) {
        const qsizetype close = setting.indexOf(QLatin1Char(']'));
        if (close > 0) {
            const QString host = setting.mid(1, close - 1);
            if (close == setting.size() - 1)
                return {host, 25};
            if (setting.at(close + 1) == QLatin1Char(':')) {
                if (const int port = portAfter(setting, close + 1))
                    return {host, port};
            }
        }
        return {setting, 25};
    }
    const qsizetype colon = setting.indexOf(QLatin1Char(':'));
    // More than one colon: an IPv6 address without a port.
    if (colon < 0 || setting.indexOf(QLatin1Char(':'), colon + 1) >= 0)
        return {setting, 25};
    if (const int port = portAfter(setting, colon))
        return {setting.left(colon), port};
    return {setting, 25};
}
