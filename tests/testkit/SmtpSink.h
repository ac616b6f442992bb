#pragma once

#include "testkit/LoopbackServer.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QHostAddress>
#include <QList>

#include <functional>
#include <memory>

// One mail as the sink took it.
struct SmtpSinkMail
{
    // The name the client greeted with (EHLO or HELO).
    QByteArray greeting;
    // The envelope: the address of MAIL FROM and those of the accepted RCPT TO, without angle brackets.
    QByteArray from;
    QByteArrayList to;
    // The message between DATA and the closing dot, the dots of the transparency rule taken out: the bytes
    // the client sent, every line with its CR LF.
    QByteArray data;

    // The value of the first header of that name (letter case ignored), folded lines joined; empty when
    // there is none.
    [[nodiscard]] QByteArray header(const QByteArray& name) const;
    // The names of the headers in their order.
    [[nodiscard]] QByteArrayList headerNames() const;
    // The body after the empty line, still in its transfer encoding.
    [[nodiscard]] QByteArray body() const;
    // The body decoded from its Content-Transfer-Encoding (base64 or quoted-printable; any other as it is).
    [[nodiscard]] QByteArray decodedBody() const;
};

// A mail server on loopback for tests and for trying the program by hand: ESMTP without login, in a
// thread of its own, with STARTTLS only when asked for. It records every command line and every mail it takes. Its mode
// decides what it does with the next connections.
class SmtpSink
{
public:
    enum class Mode
    {
        // Takes every mail.
        Accept,
        // Refuses every receiver with the refusal reply, so no mail can be sent.
        RefuseReceiver,
        // Drops the connection without a word when the client starts a mail (MAIL FROM).
        DropConnection,
        // Takes the connection and never says anything, not even the greeting.
        Silent,
        // Takes the message and then never answers, as a slow server checking it.
        StallAfterMessage,
    };

    // port 0 takes a free port. Tests that need a non-loopback address pass another one.
    explicit SmtpSink(quint16 port = 0, const QHostAddress& address = QHostAddress(QHostAddress::LocalHost));
    ~SmtpSink();
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;

    [[nodiscard]] bool isListening() const { return m_server.isListening(); }
    [[nodiscard]] quint16 port() const { return m_server.port(); }

    void setMode(Mode mode);
    // Offers STARTTLS to later connections, with a self-signed certificate for localhost and 127.0.0.1
    // (testkit/data) that no client trusts unless told to.
    void offerStartTls(bool offer);
    // The reply to a refused receiver; by default "550 5.1.1 <address>: Recipient address rejected: User
    // unknown in local recipient table", with the receiver's address in place of <address>.
    void setRefusal(const QByteArray& reply);

    [[nodiscard]] QList<SmtpSinkMail> mails() const;
    [[nodiscard]] int mailCount() const;
    // Every command line of every connection in the order they came, without their CR LF.
    [[nodiscard]] QByteArrayList commands() const;
    [[nodiscard]] int connectionCount() const;
    // The number of connections the client has closed or the sink has dropped.
    [[nodiscard]] int closedCount() const;
    // Runs the caller's event loop until n mails have come in all, or the time is up.
    [[nodiscard]] bool waitForMails(int n, int timeoutMs = 10000) const;
    [[nodiscard]] bool waitForConnections(int n, int timeoutMs = 10000) const;

    // Called in the sink's thread for each mail as it is taken.
    void setMailObserver(std::function<void(const SmtpSinkMail&)> observer);

    struct State;
    class Server;

private:
    std::shared_ptr<State> m_state;
    LoopbackThread<Server> m_server;
};
