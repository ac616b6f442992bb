#include "testkit/SelfSignedServer.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

namespace {

// Made once with: openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 36500
//   -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1,DNS:localhost
// For tests only: the key is public.
constexpr char certificatePem[] = R"(-----BEGIN CERTIFICATE-----
MIIBnDCCAUGgAwIBAgIUVlQM2YqV+HCuv/LHutPFqyhN0IkwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxNzA5MTYzNFoYDzIxMjYxMTIz
MDkxNjM0WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAAQXLF4dRNbzNxcVSf7mJ5fcX+6kAzUiRM55eqhR7LBz/XPib64s3aBr
+JCYdnXN1QqMTGYzhLGoH49fq7E6pYu9o28wbTAdBgNVHQ4EFgQUFuJOX7Y0r+Hd
73m30Gmd6loK/4AwHwYDVR0jBBgwFoAUFuJOX7Y0r+Hd73m30Gmd6loK/4AwDwYD
VR0TAQH/BAUwAwEB/zAaBgNVHREEEzARhwR/AAABgglsb2NhbGhvc3QwCgYIKoZI
zj0EAwIDSQAwRgIhAJ4AEJxsTB9j96f+TWltq+3TlUNmISvPghLBzakEa82tAiEA
huRE7EHNOBRSO3FpO5gsfYmNTCHYu+x0ViWYeY6ubTE=
-----END CERTIFICATE-----
)";

constexpr char privateKeyPem[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgBWs8pEVNgMSbpMLq
r0gN7wyrbtiIDCGhfWjSBLloXOShRANCAAQXLF4dRNbzNxcVSf7mJ5fcX+6kAzUi
RM55eqhR7LBz/XPib64s3aBr+JCYdnXN1QqMTGYzhLGoH49fq7E6pYu9
-----END PRIVATE KEY-----
)";

} // namespace

SelfSignedServer::SelfSignedServer()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(QByteArray(certificatePem), QSsl::Pem));
    configuration.setPrivateKey(QSslKey(QByteArray(privateKeyPem), QSsl::Ec, QSsl::Pem));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server = new QSslServer(this);
    m_server->setSslConfiguration(configuration);
    connect(m_server, &QSslServer::startedEncryptionHandshake, this, [this] { ++m_handshakes; });
    connect(m_server, &QSslServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                const QByteArray bytes = socket->readAll();
                if (!bytes.contains("\r\n\r\n"))
                    return;
                ++m_requests;
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                socket->disconnectFromHost();
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    m_server->listen(QHostAddress::LocalHost, 0);
}

SelfSignedServer::~SelfSignedServer() = default;

bool SelfSignedServer::isListening() const
{
    return m_server->isListening();
}

quint16 SelfSignedServer::port() const
{
    return m_server->serverPort();
}

QByteArray SelfSignedServer::address() const
{
    return "https://127.0.0.1:" + QByteArray::number(port());
}
