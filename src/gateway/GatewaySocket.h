#pragma once

#include "gateway/GatewayPage.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

class HttpReply;
struct HttpAnswer;
struct HttpFailure;

// One purpose's connection to the gateway: asynchronous GETs, one at a time. A new GET abandons the open
// one, whose late answer never arrives. Every complete answer arrives as pageReceived, whatever its HTTP
// status; a request that gets no complete answer (no connection, a dropped one, none within the
// time-out, or one longer than maxAnswerBytes) arrives as failed.
//
// The request goes out exactly once: on a connection of its own that no other request used, closed
// after it, and never repeated (for a send the gateway may already have taken the SMS when a connection
// drops). The address goes on the wire byte for byte as the caller built it.
class GatewaySocket : public QObject
{
    Q_OBJECT

public:
    static constexpr int defaultTimeoutMs = 60000;
    // No answer of the gateway comes near this; a longer one is refused as it arrives.
    static constexpr qint64 maxAnswerBytes = 1024 * 1024;

    // name: the socket's object name; index: its place in its group (1 to 8 for the price sockets, which
    // share a name), 0 for the others.
    GatewaySocket(const QString& name, int index, QObject* parent);
    ~GatewaySocket() override;

    [[nodiscard]] int Index() const { return m_index; }
    // Whether a request is open: started and neither answered nor failed.
    [[nodiscard]] bool isOpen() const { return !m_reply.isNull(); }

    // Starts a GET of an http or https address, given exactly as it is to be sent, and returns at once.
    void get(const QByteArray& address);
    // The same for an address held as a QUrl, sent as QUrl encodes it.
    void get(const QUrl& url);
    // Drops the open request without a signal.
    void abandon();

    // A request that has no complete answer after this time fails.
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    [[nodiscard]] int timeoutMs() const { return m_timeoutMs; }

signals:
    void pageReceived(const GatewayPage& page);
    void failed(const QString& errorText);

private:
    void start(const QByteArray& address, const QUrl& url);
    void answered(const HttpAnswer& answer);
    void refused(const HttpFailure& failure);

    int m_index;
    int m_timeoutMs = defaultTimeoutMs;
    QUrl m_url;
    QPointer<HttpReply> m_reply;
};
