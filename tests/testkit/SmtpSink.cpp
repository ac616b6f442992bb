#include "testkit/SmtpSink.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTest>

#include <optional>

namespace {

// The header lines of a message, folded lines joined, as name and value.
QList<std::pair<QByteArray, QByteArray>> headerFields(const QByteArray& data)
{
    QList<std::pair<QByteArray, QByteArray>> fields;
    const qsizetype end = data.indexOf("\r\n\r\n");
    const QByteArray head = end < 0 ? data : data.left(end);
    for (const QByteArray& line : head.split('\n')) {
        const QByteArray text = line.endsWith('\r') ? line.chopped(1) : line;
        if ((text.startsWith(' ') || text.startsWith('\t')) && !fields.isEmpty()) {
            fields.last().second += ' ' + text.trimmed();
            continue;
        }
        const qsizetype colon = text.indexOf(':');
        if (colon > 0)
            fields.append({text.left(colon), text.mid(colon + 1).trimmed()});
    }
    return fields;
}

QByteArray decodeQuotedPrintable(const QByteArray& text)
{
    QByteArray decoded;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '=') {
            decoded += text[i];
            continue;
        }
        if (text.mid(i + 1, 2) == "\r\n") {
            i += 2;
            continue;
        }
        decoded += QByteArray::fromHex(text.mid(i + 1, 2));
        i += 2;
    }
    return decoded;
}

// The address between the angle brackets of "MAIL FROM:<a>" or "RCPT TO:<a> SIZE=..."
QByteArray pathOf(const QByteArray& argument)
{
    const qsizetype open = argument.indexOf('<');
    const qsizetype close = argument.indexOf('>', open + 1);
    if (open < 0 || close < 0)
        return argument.trimmed();
    return argument.mid(open + 1, close - open - 1);
}

} // namespace

QByteArray SmtpSinkMail::header(const QByteArray& name) const
{
    for (const auto& [field, value] : headerFields(data)) {
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QByteArrayList SmtpSinkMail::headerNames() const
{
    QByteArrayList names;
    for (const auto& field : headerFields(data))
        names.append(field.first);
    return names;
}

QByteArray SmtpSinkMail::body() const
{
    const qsizetype end = data.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : data.mid(end + 4);
}

QByteArray SmtpSinkMail::decodedBody() const
{
    const QByteArray encoding = header("Content-Transfer-Encoding").toLower();
    if (encoding == "base64")
        return QByteArray::fromBase64(body());
    if (encoding == "quoted-printable")
        return decodeQuotedPrintable(body());
    return body();
}

// Shared by the caller's thread and the sink's thread; every member under the mutex.
struct SmtpSink::State
{
    mutable QMutex mutex;
    Mode mode = Mode::Accept;
    bool startTls = false;
    std::optional<QByteArray> refusal;
    QList<SmtpSinkMail> mails;
    QByteArrayList commands;
    int connections = 0;
    int closed = 0;
    std::function<void(const SmtpSinkMail&)> observer;
};

namespace {

QByteArray testkitFile(const char* name)
{
    QFile file(QStringLiteral(KVELTA_TESTKIT_DATA "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes every connection as a socket that can start TLS later.
class TlsReadyServer : public QTcpServer
{
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        addPendingConnection(socket);
    }
};

} // namespace

// Lives in the sink's thread: one conversation per connection, line by line.
class SmtpSink::Server : public LoopbackServer
{
public:
    explicit Server(std::shared_ptr<State> state) : m_state(std::move(state)) {}

private:
    // What one connection has said so far.
    struct Conversation
    {
        QByteArray buffer;
        bool inData = false;
        SmtpSinkMail mail;
        Mode mode = Mode::Accept;
        bool startTls = false;
    };

    QTcpServer* makeListener() override { return new TlsReadyServer(this); }

    void accept(QTcpSocket* socket) override
    {
        auto conversation = std::make_shared<Conversation>();
        {
            QMutexLocker lock(&m_state->mutex);
            ++m_state->connections;
            conversation->mode = m_state->mode;
            conversation->startTls = m_state->startTls;
        }
        const Mode mode = conversation->mode;
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] { closed(socket); });
        QObject::connect(socket, &QTcpSocket::readyRead, socket,
                         [this, socket, conversation] { read(socket, *conversation); });
        if (mode != Mode::Silent)
            socket->write("220 sink.test ESMTP ready\r\n");
    }

    void closed(QTcpSocket* socket)
    {
        {
            QMutexLocker lock(&m_state->mutex);
            ++m_state->closed;
        }
        socket->deleteLater();
    }

    void read(QTcpSocket* socket, Conversation& conversation)
    {
        conversation.buffer += socket->readAll();
        if (conversation.mode == Mode::Silent) {
            conversation.buffer.clear();
            return;
        }
        QPointer<QTcpSocket> alive(socket);
        for (qsizetype end = conversation.buffer.indexOf("\r\n");
             end >= 0 && alive && alive->state() == QAbstractSocket::ConnectedState &&
             conversation.mode != Mode::Silent;
             end = conversation.buffer.indexOf("\r\n")) {
            const QByteArray line = conversation.buffer.left(end);
            conversation.buffer.remove(0, end + 2);
            if (conversation.inData)
                dataLine(socket, conversation, line);
            else
                command(socket, conversation, line);
        }
    }

    void dataLine(QTcpSocket* socket, Conversation& conversation, const QByteArray& line)
    {
        if (line == ".") {
            conversation.inData = false;
            std::function<void(const SmtpSinkMail&)> observer;
            {
                QMutexLocker lock(&m_state->mutex);
                m_state->mails.append(conversation.mail);
                observer = m_state->observer;
            }
            if (observer)
                observer(conversation.mail);
            conversation.mail.from.clear();
            conversation.mail.to.clear();
            conversation.mail.data.clear();
            if (conversation.mode == Mode::StallAfterMessage) {
                conversation.mode = Mode::Silent;
                return;
            }
            socket->write("250 2.0.0 Ok: queued\r\n");
            return;
        }
        conversation.mail.data += (line.startsWith('.') ? line.mid(1) : line) + "\r\n";
    }

    void command(QTcpSocket* socket, Conversation& conversation, const QByteArray& line)
    {
        std::optional<QByteArray> refusal;
        {
            QMutexLocker lock(&m_state->mutex);
            m_state->commands.append(line);
            refusal = m_state->refusal;
        }
        const qsizetype space = line.indexOf(' ');
        const QByteArray verb = (space < 0 ? line : line.left(space)).toUpper();
        const QByteArray argument = space < 0 ? QByteArray() : line.mid(space + 1);
        if (verb == "EHLO") {
            conversation.mail.greeting = argument;
            socket->write(conversation.startTls
                              ? "250-sink.test\r\n250-STARTTLS\r\n250-8BITMIME\r\n250 SIZE 10485760\r\n"
                              : "250-sink.test\r\n250-8BITMIME\r\n250 SIZE 10485760\r\n");
        } else if (verb == "STARTTLS" && conversation.startTls) {
            auto* tls = qobject_cast<QSslSocket*>(socket);
            socket->write("220 2.0.0 Ready to start TLS\r\n");
            conversation.startTls = false;
            conversation.mail.greeting.clear();
            tls->setLocalCertificate(QSslCertificate(testkitFile("smtp-sink-cert.pem")));
            tls->setPrivateKey(QSslKey(testkitFile("smtp-sink-key.pem"), QSsl::Rsa));
            tls->startServerEncryption();
        } else if (verb == "HELO") {
            conversation.mail.greeting = argument;
            socket->write("250 sink.test\r\n");
        } else if (verb == "MAIL") {
            if (conversation.mode == Mode::DropConnection) {
                socket->abort();
                return;
            }
            conversation.mail.from = pathOf(argument.mid(argument.indexOf(':') + 1));
            conversation.mail.to.clear();
            socket->write("250 2.1.0 Ok\r\n");
        } else if (verb == "RCPT") {
            const QByteArray address = pathOf(argument.mid(argument.indexOf(':') + 1));
            if (conversation.mode == Mode::RefuseReceiver) {
                socket->write(refusal.value_or("550 5.1.1 <" + address +
                                               ">: Recipient address rejected: User unknown in local recipient table") +
                              "\r\n");
                return;
            }
            conversation.mail.to.append(address);
            socket->write("250 2.1.5 Ok\r\n");
        } else if (verb == "DATA") {
            if (conversation.mail.to.isEmpty()) {
                socket->write("554 5.5.1 Error: no valid recipients\r\n");
                return;
            }
            conversation.inData = true;
            socket->write("354 End data with <CR><LF>.<CR><LF>\r\n");
        } else if (verb == "RSET") {
            conversation.mail.from.clear();
            conversation.mail.to.clear();
            socket->write("250 2.0.0 Ok\r\n");
        } else if (verb == "NOOP") {
            socket->write("250 2.0.0 Ok\r\n");
        } else if (verb == "QUIT") {
            socket->write("221 2.0.0 Bye\r\n");
            socket->disconnectFromHost();
        } else {
            socket->write("502 5.5.2 Error: command not recognized\r\n");
        }
    }

    std::shared_ptr<State> m_state;
};

SmtpSink::SmtpSink(quint16 port, const QHostAddress& address)
    : m_state(std::make_shared<State>()),
      m_server(QStringLiteral("SmtpSink"), std::make_unique<Server>(m_state), port, address)
{
}

SmtpSink::~SmtpSink() = default;

void SmtpSink::setMode(Mode mode)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->mode = mode;
}

void SmtpSink::offerStartTls(bool offer)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->startTls = offer;
}

void SmtpSink::setRefusal(const QByteArray& reply)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->refusal = reply;
}

QList<SmtpSinkMail> SmtpSink::mails() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->mails;
}

int SmtpSink::mailCount() const
{
    QMutexLocker lock(&m_state->mutex);
    return static_cast<int>(m_state->mails.size());
}

QByteArrayList SmtpSink::commands() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->commands;
}

int SmtpSink::connectionCount() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->connections;
}

int SmtpSink::closedCount() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->closed;
}

bool SmtpSink::waitForMails(int n, int timeoutMs) const
{
    return QTest::qWaitFor([this, n] { return mailCount() >= n; }, timeoutMs);
}

bool SmtpSink::waitForConnections(int n, int timeoutMs) const
{
    return QTest::qWaitFor([this, n] { return connectionCount() >= n; }, timeoutMs);
}

void SmtpSink::setMailObserver(std::function<void(const SmtpSinkMail&)> observer)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->observer = std::move(observer);
}
