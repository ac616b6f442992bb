#pragma once

#include "gateway/GatewayPage.h"
#include "gateway/HttpAnswerReader.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class QTcpSocket;

// One purpose's connection to the gateway: asynchronous GETs, one at a time. A new GET abandons the open
// one, whose late answer never arrives. Every complete answer arrives as pageReceived, whatever its HTTP
// status; a request that gets no complete answer (no connection, a dropped one, or none within the
// time-out) arrives as failed.
//
// The request goes out exactly once. Qt's QNetworkAccessManager sends a GET again when the connection
// drops after the request left; for a send the gateway may already have taken the SMS, so this socket
// speaks HTTP/1.1 itself (TLS with the system's certificate checks for https), one connection per request.
class GatewaySocket : public QObject
{
    Q_OBJECT

public:
    static constexpr int defaultTimeoutMs = 60000;

    // name: the socket's object name; index: its place in its group (1 to 8 for the price sockets, which
    // share a name), 0 for the others.
    GatewaySocket(const QString& name, int index, QObject* parent);
    ~GatewaySocket() override;

    [[nodiscard]] int Index() const { return m_index; }
    // Whether a request is open: started and neither answered nor failed.
    [[nodiscard]] bool isOpen() const { return !m_socket.isNull(); }

    // Starts a GET of an http or https address and returns at once.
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
    void connected();
    void readyRead();
    void closed();
    void socketError();
    void timedOut();
    // Ends the open request: detaches its connection first, so that a handler may start the next one.
    void finishWithPage();
    void finishWithFailure(const QString& errorText);
    void release();

    int m_index;
    int m_timeoutMs = defaultTimeoutMs;
    QUrl m_url;
    QPointer<QTcpSocket> m_socket;
    HttpAnswerReader m_reader;
    QTimer m_timeout;
};
