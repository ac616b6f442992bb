#pragma once

#include "platform/EmailMessage.h"
#include "platform/MailTransfer.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <deque>
#include <memory>

class Clock;

// A mail client for one window: a queue of mails that it hands to its SMTP server one after the other,
// each on a connection of its own (the caller never waits). Every mail ends in one of its signals,
// emitted from the event loop; MailSent comes when the last mail of the queue has been taken. A mail that
// ends otherwise leaves the queue, and the rest goes on. Destroying the socket drops what is under way
// and the rest of the queue at once.
//
// The transfers run on the libcurl multi handle of a thread of the socket's own: libcurl waits for the
// server's reply to the end of a mail, and for its goodbye, without returning, which would freeze the
// window for as long as a slow server takes. The thread touches nothing but its transfer.
class SMTPSocket : public QObject
{
    Q_OBJECT

public:
    // The clock dates the mails.
    SMTPSocket(Clock& clock, QObject* parent);
    ~SMTPSocket() override;

    // The server the next mail goes to; read when a mail's turn comes.
    void setAddress(const QString& host) { m_server.host = host; }
    [[nodiscard]] QString Address() const { return m_server.host; }
    void setPort(int port) { m_server.port = port; }
    [[nodiscard]] int Port() const { return m_server.port; }
    void setLimits(const MailTransfer::Limits& limits) { m_limits = limits; }

    // Appends a mail at the end of the queue.
    void appendMessage(const EmailMessage& mail);
    // Mails not yet ended, the one under way included.
    [[nodiscard]] int queued() const { return static_cast<int>(m_messages.size()); }
    // Starts on the queue unless a mail is under way already; returns at once.
    void SendMail();

signals:
    // Every mail of the queue has been handed to the server.
    void MailSent();
    // The server refused the mail; replyText is its reply without the code.
    void ServerError(int replyCode, const QString& replyText, const EmailMessage& mail);
    // The mail could not be handed over: no connection, a broken one, no encryption, no answer in time.
    void Error(const QString& reason, const EmailMessage& mail);

private:
    class Worker;

    void startNext();
    void ended(const MailOutcome& outcome);

    Clock& m_clock;
    MailServer m_server;
    MailTransfer::Limits m_limits;
    std::deque<EmailMessage> m_messages;
    // The transfer under way, used by the worker until it reports the end.
    std::unique_ptr<MailTransfer> m_transfer;
    bool m_starting = false;
    QThread m_thread;
    std::unique_ptr<Worker> m_worker;
};
