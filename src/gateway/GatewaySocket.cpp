/*
 * Runs one HTTP GET at a time and turns its outcome into a signal. Both get() overloads end in
 * start(), which drops an open request, keeps the URL for the page and connects the new reply to
 * answered() and refused(). Both of these clear m_reply through abandon() before they emit.
 */
#include "gateway/GatewaySocket.h"

#include "gateway/NetworkFailureText.h"
#include "platform/HttpClient.h"
#include "platform/HttpReply.h"

GatewaySocket::GatewaySocket(const QString& name, int index, QObject* parent) : QObject(parent), m_index(index)
{
    setObjectName(name);
}

GatewaySocket::~GatewaySocket()
{
    abandon();
}

void GatewaySocket::get(const QByteArray& address)
{
    start(address, QUrl::fromEncoded(address));
}

void GatewaySocket::get(const QUrl& url)
{
    start(url.toEncoded(), url);
}

void GatewaySocket::start(const QByteArray& address, const QUrl& url)
{
    abandon();
    m_url = url;
    HttpRequest request;
    request.url = address;
    request.timeoutMs = m_timeoutMs;
    request.maxBodyBytes = maxAnswerBytes;
    request.freshConnection = true;
    HttpReply* reply = HttpClient::get(request, this);
    m_reply = reply;
    connect(reply, &HttpReply::answered, this, &GatewaySocket::answered);
    connect(reply, &HttpReply::failed, this, &GatewaySocket::refused);
}

void GatewaySocket::abandon()
{
    if (m_reply.isNull())
        return;
    HttpReply* reply = m_reply;
    m_reply = nullptr;
    // Disconnected before the abort, so that nothing the abort may signal reaches this socket.
    reply->disconnect(this);
    reply->abort();
    // Deleted later, not at once, because abandon() also runs inside a handler of the reply's own
    // signal.
    reply->deleteLater();
}

void GatewaySocket::answered(const HttpAnswer& answer)
{
    GatewayPage page;
    page.url = m_url;
    page.httpStatus = answer.status;
    page.content = QString::fromUtf8(answer.body);
    // Detached first, so that a handler of the signal may start the next request.
    abandon();
    emit pageReceived(page);
}

void GatewaySocket::refused(const HttpFailure& failure)
{
    abandon();
    emit failed(NetworkFailureText(failure));
}
