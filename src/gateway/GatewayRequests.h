#pragma once

#include "gateway/GatewayRequestKind.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// One SMS request as the user asked for it at the click: what is sent, and what a success logs.
struct SmsSend
{
    GatewayRequestKind kind = GatewayRequestKind::SendSingle;
    // The sender shown to the receiver.
    QString sender;
    // The receiver box's or the receiver area's text at the click: a success logs it and clears the field
    // only while the field still holds it.
    QString receiverField;
    // One receiver, or for a bulk send the list separated by ";".
    QString receiver;
    // The message with carriage returns as line ends, not yet encoded.
    QString text;
    // The route code.
    QString route;
    // The send date and time "DD.MM.YYYY-HH:MM", when the send carries one.
    std::optional<QString> time;
};

// Builds the addresses of the gateway's script "appkey.php": the account key and the application id
// first, then the keys of the request's kind in the gateway's order. Every value that comes from the
// user, the database or a server is percent-encoded, so that it cannot add or change a key. The
// addresses are bytes to be sent as they are: QUrl would turn the text's "%5F" into "_".
class GatewayRequests
{
public:
    // serviceBaseUrl: scheme and host of the service, a closing "/" is ignored.
    explicit GatewayRequests(const QUrl& serviceBaseUrl);

    [[nodiscard]] QByteArray credit(const QString& appKey) const;
    [[nodiscard]] QByteArray price(const QString& appKey, const QString& routeCode) const;
    // SendSingle or SendBulk, after the kind of the send.
    [[nodiscard]] QByteArray send(const QString& appKey, const SmsSend& sms) const;

    // A query value: the UTF-8 bytes, letters, digits and "-._~" unchanged, all else "%" and two
    // upper-case hex digits.
    [[nodiscard]] static QByteArray encodeValue(const QString& value);
    // A bulk receiver list: each receiver encoded, the ";" between them kept.
    [[nodiscard]] static QByteArray encodeReceiverList(const QString& receivers);

private:
    [[nodiscard]] QByteArray address(const QString& appKey, const QByteArray& keys) const;

    QByteArray m_base;
};
