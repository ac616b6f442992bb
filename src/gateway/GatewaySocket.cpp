#include "gateway/GatewaySocket.h"

#include <QSslSocket>
#include <QTcpSocket>

GatewaySocket::GatewaySocket(const QString& name, int index, QObject* parent) : QObject(parent), m_index(index)
{
    setObjectName(name);
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, &GatewaySocket::timedOut);
}

GatewaySocket::~GatewaySocket()
{
    abandon();
}

void GatewaySocket::get(const QUrl& url)
{
    abandon();
    m_url = url;
    m_reader = HttpAnswerReader();

    const QString scheme = url.scheme().toLower();
    const bool secure = scheme == QLatin1String("https");
    if ((!secure && scheme != QLatin1String("http")) || url.host().isEmpty()) {
        // Reported from the event loop, like every other outcome of a GET.
        QTimer::singleShot(0, this, [this, url] {
            if (m_url == url && m_socket.isNull())
                emit failed(QStringLiteral("Ungültige Adresse: ") + url.toString());
        });
        return;
    }

    QTcpSocket* socket = secure ? new QSslSocket(this) : new QTcpSocket(this);
    m_socket = socket;
    connect(socket, &QTcpSocket::readyRead, this, &GatewaySocket::readyRead);
    connect(socket, &QTcpSocket::disconnected, this, &GatewaySocket::closed);
    connect(socket, &QTcpSocket::errorOccurred, this, &GatewaySocket::socketError);
    const quint16 port = static_cast<quint16>(url.port(secure ? 443 : 80));
    if (secure) {
        auto* ssl = static_cast<QSslSocket*>(socket);
        connect(ssl, &QSslSocket::encrypted, this, &GatewaySocket::connected);
        ssl->connectToHostEncrypted(url.host(), port);
    } else {
        connect(socket, &QTcpSocket::connected, this, &GatewaySocket::connected);
        socket->connectToHost(url.host(), port);
    }
    m_timeout.start(m_timeoutMs);
}

void GatewaySocket::abandon()
{
    m_timeout.stop();
    release();
}

void GatewaySocket::connected()
{
    if (sender() != m_socket)
        return;
    QByteArray target = m_url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!target.startsWith('/'))
        target.prepend('/');
    QByteArray host = m_url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    const bool secure = qobject_cast<QSslSocket*>(m_socket) != nullptr;
    if (m_url.port() != -1 && m_url.port() != (secure ? 443 : 80))
        host += ':' + QByteArray::number(m_url.port());
    m_socket->write("GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\nAccept: */*\r\nConnection: close\r\n\r\n");
}

void GatewaySocket::readyRead()
{
    if (sender() != m_socket)
        return;
    switch (m_reader.append(m_socket->readAll())) {
    case HttpAnswerReader::State::Reading:
        return;
    case HttpAnswerReader::State::Complete:
        finishWithPage();
        return;
    case HttpAnswerReader::State::Failed:
        finishWithFailure(m_reader.errorText());
        return;
    }
}

void GatewaySocket::closed()
{
    if (sender() != m_socket)
        return;
    m_reader.append(m_socket->readAll());
    if (m_reader.finish() == HttpAnswerReader::State::Complete)
        finishWithPage();
    else
        finishWithFailure(m_reader.errorText());
}

void GatewaySocket::socketError()
{
    if (sender() != m_socket)
        return;
    // The server ending the connection ends a body that runs to the close; disconnected() follows.
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError &&
        m_socket->state() != QAbstractSocket::UnconnectedState)
        return;
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError) {
        m_reader.append(m_socket->readAll());
        if (m_reader.finish() == HttpAnswerReader::State::Complete) {
            finishWithPage();
            return;
        }
    }
    finishWithFailure(m_socket->errorString());
}

void GatewaySocket::timedOut()
{
    if (m_socket.isNull())
        return;
    finishWithFailure(QStringLiteral("Keine Antwort innerhalb von %1 Sekunden.").arg(m_timeoutMs / 1000.0, 0, 'g', 3));
}

void GatewaySocket::finishWithPage()
{
    GatewayPage page;
    page.url = m_url;
    page.httpStatus = m_reader.status();
    page.content = QString::fromUtf8(m_reader.body());
    m_timeout.stop();
    release();
    emit pageReceived(page);
}

void GatewaySocket::finishWithFailure(const QString& errorText)
{
    m_timeout.stop();
    release();
    emit failed(errorText);
}

void GatewaySocket::release()
{
    if (m_socket.isNull())
        return;
    QTcpSocket* socket = m_socket;
    m_socket = nullptr;
    // Disconnected first: abort() may report at once, and that report belongs to nobody.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}
