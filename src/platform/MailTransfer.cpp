#include "platform/MailTransfer.h"

#include "platform/CurlLibrary.h"
#include "platform/HostAddress.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <utility>

#include <sys/socket.h>
#include <unistd.h>

namespace {

MailOutcome failed(const QString& text)
{
    return {MailOutcome::Kind::Failed, 0, text};
}

// A host name or an address, nothing that could change the meaning of the address libcurl is given.
bool isPlainHost(const QString& host)
{
    if (HostAddress::family(host) != HostAddress::Family::None)
        return true;
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?"
                                                        "(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*\\.?$"));
    return host.size() <= 253 && name.match(host).hasMatch();
}

// An address as SMTP writes it, or nothing where it could smuggle in a command.
bool isPlainAddress(const QByteArray& address)
{
    for (const char c : address) {
        if (static_cast<unsigned char>(c) <= ' ' || c == '<' || c == '>' || c == 0x7f)
            return false;
    }
    return !address.isEmpty();
}

} // namespace

MailTransfer::MailTransfer(MailServer server, QByteArray from, QByteArrayList to, QByteArray message, Limits limits)
    : m_server(std::move(server)), m_from(std::move(from)), m_to(std::move(to)), m_message(std::move(message)),
      m_limits(limits)
{
}

MailTransfer::~MailTransfer() = default;

bool MailTransfer::isLoopback(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    return HostAddress::isLoopback(host);
}

std::optional<MailOutcome> MailTransfer::prepare()
{
    if (!isPlainHost(m_server.host) || m_server.port <= 0 || m_server.port > 65535)
        return failed(QStringLiteral("Invalid mail server: ") + m_server.host);
    if (!isPlainAddress(m_from))
        return failed(QStringLiteral("Invalid sender address: ") + QString::fromUtf8(m_from));
    for (const QByteArray& to : std::as_const(m_to)) {
        if (!isPlainAddress(to))
            return failed(QStringLiteral("Invalid receiver address: ") + QString::fromUtf8(to));
    }
    if (!CurlLibrary::ensureInitialised())
        return failed(QStringLiteral("libcurl could not be set up"));
    m_handle.reset(CurlLibrary::api().easy_init());
    CURL* h = m_handle.get();
    if (h == nullptr)
        return failed(QStringLiteral("libcurl could not start a transfer"));

    const bool ipv6 = HostAddress::family(m_server.host) == HostAddress::Family::IPv6;
    m_url = "smtp://" + (ipv6 ? '[' + m_server.host.toLatin1() + ']' : m_server.host.toLatin1()) + ':' +
            QByteArray::number(m_server.port);
    const QByteArray from = '<' + m_from + '>';
    curl_slist* recipients = nullptr;
    for (const QByteArray& to : std::as_const(m_to)) {
        curl_slist* longer = CurlLibrary::api().slist_append(recipients, ('<' + to + '>').constData());
        if (longer == nullptr) {
            CurlLibrary::api().slist_free_all(recipients);
            return failed(QStringLiteral("libcurl could not take the receivers"));
        }
        recipients = longer;
    }
    m_recipients.reset(recipients);

    bool ok = true;
    const auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_URL, m_url.constData()));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp"));
    // Plain text only where the mail never leaves the machine; anywhere else STARTTLS or nothing.
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_USE_SSL,
                                       isLoopback(m_server.host) ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_MAIL_FROM, from.constData()));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_MAIL_RCPT, m_recipients.get()));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_UPLOAD, 1L));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(m_message.size())));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_READFUNCTION, &MailTransfer::read));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_READDATA, this));
    // libcurl shows the server's replies only to its debug function: the text of a refusal comes from
    // there. Nothing else of what it shows is kept (the mail's text is among it).
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_DEBUGFUNCTION, &MailTransfer::debug));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_DEBUGDATA, this));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_VERBOSE, 1L));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_NOSIGNAL, 1L));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_ERRORBUFFER, m_error));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_limits.connectMs)));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(m_limits.replySeconds)));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(m_limits.totalMs)));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_FORBID_REUSE, 1L));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_PRIVATE, this));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_SOCKOPTFUNCTION, &MailTransfer::socketMade));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_SOCKOPTDATA, this));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, &MailTransfer::closeSocket));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_CLOSESOCKETDATA, this));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &MailTransfer::progress));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_XFERINFODATA, this));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_NOPROGRESS, 0L));
    // Neither a user name nor a password is set, and .netrc is not read: the client never logs in.
    // The proxy is left to libcurl, which reads all_proxy and no_proxy itself.
    if (!ok)
        return failed(QStringLiteral("libcurl refused an option of the mail"));
    return std::nullopt;
}

size_t MailTransfer::read(char* buffer, size_t size, size_t count, void* transfer)
{
    auto* self = static_cast<MailTransfer*>(transfer);
    const qsizetype room = static_cast<qsizetype>(size * count);
    const qsizetype bytes = std::min(room, self->m_message.size() - self->m_sent);
    std::memcpy(buffer, self->m_message.constData() + self->m_sent, static_cast<size_t>(bytes));
    self->m_sent += bytes;
    return static_cast<size_t>(bytes);
}

int MailTransfer::debug(CURL*, curl_infotype type, char* data, size_t size, void* transfer)
{
    auto* self = static_cast<MailTransfer*>(transfer);
    // The reply to QUIT, which the client sends after a refusal as well, is not what the mail met.
    if (type == CURLINFO_HEADER_OUT && QByteArray(data, static_cast<qsizetype>(size)).startsWith("QUIT"))
        self->m_quitting = true;
    if (type == CURLINFO_HEADER_IN && !self->m_quitting)
        self->reply(QByteArray(data, static_cast<qsizetype>(size)));
    return 0;
}

void MailTransfer::reply(const QByteArray& data)
{
    for (const QByteArray& line : data.split('\n')) {
        if (!line.trimmed().isEmpty())
            replyLine(line.trimmed());
    }
}

void MailTransfer::replyLine(const QByteArray& line)
{
    // "250-first line", "250-more", "250 last line": the code, then "-" for a line that has more after it.
    bool isCode = line.size() >= 3;
    for (qsizetype i = 0; isCode && i < 3; ++i)
        isCode = line[i] >= '0' && line[i] <= '9';
    if (!isCode)
        return;
    m_replyLines.append(QString::fromUtf8(line.mid(4)).trimmed());
    if (line.size() > 3 && line[3] == '-')
        return;
    m_replyCode = line.left(3).toInt();
    m_replyText = m_replyLines.join(QLatin1Char(' '));
    m_replyLines.clear();
}

void MailTransfer::cancel()
{
    const std::lock_guard lock(m_socketsMutex);
    m_cancelled = true;
    for (const curl_socket_t socket : m_sockets)
        ::shutdown(socket, SHUT_RDWR);
}

int MailTransfer::socketMade(void* transfer, curl_socket_t socket, curlsocktype)
{
    auto* self = static_cast<MailTransfer*>(transfer);
    const std::lock_guard lock(self->m_socketsMutex);
    if (self->m_cancelled)
        return CURL_SOCKOPT_ERROR;
    self->m_sockets.push_back(socket);
    return CURL_SOCKOPT_OK;
}

int MailTransfer::closeSocket(void* transfer, curl_socket_t socket)
{
    auto* self = static_cast<MailTransfer*>(transfer);
    // Closed under the lock: cancel() must never shut down a number the system has given to a new socket.
    const std::lock_guard lock(self->m_socketsMutex);
    self->m_sockets.erase(std::remove(self->m_sockets.begin(), self->m_sockets.end(), socket), self->m_sockets.end());
    return ::close(socket);
}

int MailTransfer::progress(void* transfer, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<MailTransfer*>(transfer)->m_cancelled ? 1 : 0;
}

MailOutcome MailTransfer::outcome(CURLcode code) const
{
    if (code == CURLE_OK)
        return {MailOutcome::Kind::Sent, m_replyCode, m_replyText};
    // A reply that refuses (4xx or 5xx) ended the conversation: the server has spoken.
    if (m_replyCode >= 400)
        return {MailOutcome::Kind::Refused, m_replyCode, m_replyText};
    return failed(failureText(code));
}

QString MailTransfer::failureText(CURLcode code) const
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Host not found: ") + m_server.host;
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("Proxy not found");
    case CURLE_COULDNT_CONNECT: {
        long osErrno = 0;
        CurlLibrary::api().easy_getinfo(m_handle.get(), CURLINFO_OS_ERRNO, &osErrno);
        if (osErrno != 0)
            return QString::fromLocal8Bit(std::strerror(static_cast<int>(osErrno)));
        break;
    }
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
        // libcurl's own words here name a stale errno rather than what happened.
        return QStringLiteral("The mail server closed the connection");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("The mail server did not answer in time");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("The mail server offers no encryption (STARTTLS)");
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("The mail server's certificate could not be verified: ") + QString::fromUtf8(m_error);
    default:
        break;
    }
    return m_error[0] != '\0' ? QString::fromUtf8(m_error) : QString::fromUtf8(CurlLibrary::api().easy_strerror(code));
}
