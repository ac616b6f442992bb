/*
 * Assembles the request addresses as raw bytes. credit(), price() and send() write only the keys
 * of their own request and hand them to address(), which puts the base, the script, the account
 * key and the application id in front. Variable values pass through encodeValue() or, for the
 * message text, EncodeGatewayText().
 */
#include "gateway/GatewayRequests.h"

#include "gateway/EncodeGatewayText.h"

#include <QByteArrayList>
#include <QStringList>

namespace {

// The application id the service knows this program by.
constexpr char applicationId[] = "2794";

} // namespace

GatewayRequests::GatewayRequests(const QUrl& serviceBaseUrl) : m_base(serviceBaseUrl.toEncoded())
{
    // Every closing slash goes, because address() begins its path with one.
    while (m_base.endsWith('/'))
        m_base.chop(1);
}

QByteArray GatewayRequests::credit(const QString& appKey) const
{
    return address(appKey, QByteArrayLiteral("request=credits"));
}

QByteArray GatewayRequests::price(const QString& appKey, const QString& routeCode) const
{
    return address(appKey, "type=" + encodeValue(routeCode) + "&request=price");
}

QByteArray GatewayRequests::send(const QString& appKey, const SmsSend& sms) const
{
    const bool bulk = sms.kind == GatewayRequestKind::SendBulk;
    QByteArray keys = "from=" + encodeValue(sms.sender);
    keys += "&to=" + (bulk ? encodeReceiverList(sms.receiver) : encodeValue(sms.receiver));
    // toLatin1() loses nothing here: the encoded text holds only ASCII characters.
    keys += "&text=" + EncodeGatewayText(sms.text).toLatin1();
    keys += "&type=" + encodeValue(sms.route);
    if (sms.time)
        keys += "&time=" + encodeValue(*sms.time);
    keys += bulk ? QByteArrayLiteral("&bulk=1") : QByteArrayLiteral("&status=1");
    return address(appKey, keys);
}

QByteArray GatewayRequests::encodeValue(const QString& value)
{
    return value.toUtf8().toPercentEncoding();
}

QByteArray GatewayRequests::encodeReceiverList(const QString& receivers)
{
    // Split before encoding, since encoding the whole list would turn each ";" into "%3B".
    QByteArrayList parts;
    for (const QString& receiver : receivers.split(QLatin1Char(';')))
        parts.append(encodeValue(receiver));
    return parts.join(';');
}

QByteArray GatewayRequests::address(const QString& appKey, const QByteArray& keys) const
{
    return m_base + "/appkey.php?appkey=" + encodeValue(appKey) + "&aid=" + applicationId + "&" + keys;
}
