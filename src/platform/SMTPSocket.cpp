#include "platform/SMTPSocket.h"

#include "platform/Clock.h"
#include "platform/CurlMulti.h"

#include <QPointer>
#include <QTimer>
#include <QUuid>

namespace {

// A message id unique to this mail, in the domain of its sender.
QByteArray messageId(const QString& fromAddress)
{
    const qsizetype at = fromAddress.lastIndexOf(QLatin1Char('@'));
    const QString domain = at < 0 ? QStringLiteral("localhost") : fromAddress.mid(at + 1);
    return QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' + domain.toUtf8();
}

QByteArrayList bytes(const QStringList& addresses)
{
    QByteArrayList list;
    for (const QString& address : addresses)
        list.append(address.toUtf8());
    return list;
}

} // namespace

// Lives in the socket's thread and runs one transfer at a time on that thread's multi handle.
class SMTPSocket::Worker : public QObject
{
public:
    // Starts the transfer; its outcome goes to the socket's ended() on the socket's thread.
    void start(MailTransfer* transfer, SMTPSocket* socket)
    {
        if (!m_multi)
            m_multi = CurlMulti::forThisThread();
        CURL* handle = transfer->handle();
        const bool added = m_multi->add(handle, [this, transfer, socket](CURLcode code) {
            m_running = nullptr;
            report(socket, transfer->outcome(code));
        });
        if (added)
            m_running = handle;
        else
            report(socket, {MailOutcome::Kind::Failed, 0, QStringLiteral("libcurl could not start the transfer")});
    }

    // Drops the transfer under way without a report, and the multi handle with it.
    void stop()
    {
        if (m_running != nullptr)
            m_multi->remove(m_running);
        m_running = nullptr;
        m_multi.reset();
    }

private:
    static void report(SMTPSocket* socket, const MailOutcome& outcome)
    {
        // Dropped by Qt when the socket is gone by the time it would run.
        QMetaObject::invokeMethod(
            socket, [socket, outcome] { socket->ended(outcome); }, Qt::QueuedConnection);
    }

    std::shared_ptr<CurlMulti> m_multi;
    CURL* m_running = nullptr;
};

SMTPSocket::SMTPSocket(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_server{QString(), 0}, m_worker(std::make_unique<Worker>())
{
    m_thread.setObjectName(QStringLiteral("SMTPSocket"));
    m_worker->moveToThread(&m_thread);
}

SMTPSocket::~SMTPSocket()
{
    // The shut-down connection lets libcurl out of any wait for the server at once.
    if (m_transfer)
        m_transfer->cancel();
    if (m_thread.isRunning()) {
        Worker* worker = m_worker.get();
        QMetaObject::invokeMethod(
            worker, [worker] { worker->stop(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
}

void SMTPSocket::appendMessage(const EmailMessage& mail)
{
    m_messages.push_back(mail);
}

void SMTPSocket::SendMail()
{
    if (m_transfer || m_starting || m_messages.empty())
        return;
    // Every end is reported from the event loop, never from inside this call.
    m_starting = true;
    QTimer::singleShot(0, this, [this] {
        m_starting = false;
        startNext();
    });
}

void SMTPSocket::startNext()
{
    if (m_transfer || m_messages.empty())
        return;
    const EmailMessage& mail = m_messages.front();
    m_transfer =
        std::make_unique<MailTransfer>(m_server, mail.fromAddress.toUtf8(), bytes(mail.recipients),
                                       mail.transferForm(m_clock.now(), messageId(mail.fromAddress)), m_limits);
    if (std::optional<MailOutcome> refused = m_transfer->prepare()) {
        ended(*refused);
        return;
    }
    if (!m_thread.isRunning())
        m_thread.start();
    Worker* worker = m_worker.get();
    MailTransfer* transfer = m_transfer.get();
    QMetaObject::invokeMethod(
        worker, [worker, transfer, this] { worker->start(transfer, this); }, Qt::QueuedConnection);
}

void SMTPSocket::ended(const MailOutcome& outcome)
{
    m_transfer.reset();
    const EmailMessage mail = m_messages.front();
    m_messages.pop_front();
    QPointer<SMTPSocket> self(this);
    switch (outcome.kind) {
    case MailOutcome::Kind::Sent:
        if (m_messages.empty())
            emit MailSent();
        break;
    case MailOutcome::Kind::Refused:
        emit ServerError(outcome.replyCode, outcome.text, mail);
        break;
    case MailOutcome::Kind::Failed:
        emit Error(outcome.text, mail);
        break;
    }
    if (!self.isNull())
        startNext();
}
