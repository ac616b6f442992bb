/*
 * Carries one HTTP transfer through a libcurl easy handle. prepare() checks the address and sets
 * the options; while libcurl runs the handle it calls write, header and progress, which receive
 * this object as their user pointer and leave counts and flags in it. takeResult() then reads
 * libcurl's code together with those flags and builds an answer or a failure. The order is fixed:
 * prepare() must succeed before the handle is run, and takeResult() still needs the handle after
 * the run.
 */
#include "platform/CurlTransfer.h"

#include "platform/CurlLibrary.h"

#include <QByteArrayList>
#include <QIODevice>

#include <cerrno>
#include <cstring>

namespace {

// Lets a unique_ptr release the parsed address, so that each early return of checkAddress() frees
// it.
struct UrlCleanup
{
    void operator()(CURLU* url) const { CurlLibrary::api().url_cleanup(url); }
};

// The part of a parsed address, lower case; empty when it has none.
QByteArray urlPart(CURLU* url, CURLUPart part)
{
    char* text = nullptr;
    // A part that is missing from the address makes url_get fail, which reads here as an empty
    // value.
    if (CurlLibrary::api().url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr)
        return {};
    // The text is copied before it is freed, because libcurl allocated it and only its own free
    // may release it.
    const QByteArray value = QByteArray(text).toLower();
    CurlLibrary::api().free(text);
    return value;
}

// The detail is the address itself, not a message about it.
HttpFailure invalidAddress(const QByteArray& url)
{
    HttpFailure failure;
    failure.kind = HttpFailure::Kind::InvalidAddress;
    failure.detail = QString::fromUtf8(url);
    return failure;
}

// The reason a connection could not be made, in the words Qt's sockets use for the common cases.
QString connectionText(long osErrno)
{
    switch (osErrno) {
    case ECONNREFUSED:
        return QStringLiteral("Connection refused");
    case ETIMEDOUT:
        return QStringLiteral("Connection timed out");
    case ENETUNREACH:
        return QStringLiteral("Network unreachable");
    case EHOSTUNREACH:
        return QStringLiteral("Host unreachable");
    case EACCES:
    case EPERM:
        return QStringLiteral("Permission denied");
    default:
        // strerror answers in the encoding of the locale, hence the conversion from local 8-bit
        // text.
        return QString::fromLocal8Bit(std::strerror(static_cast<int>(osErrno)));
    }
}

} // namespace

CurlTransfer::CurlTransfer(const HttpRequest& request) : m_request(request) {}

CurlTransfer::~CurlTransfer() = default;

std::optional<HttpFailure> CurlTransfer::checkAddress(const QByteArray& url, const QByteArray& protocols)
{
    // A zero byte would end constData() early, so libcurl would check a shorter address than the
    // one given. The library has to be initialised before the first call through api().
    if (url.contains('\0') || !CurlLibrary::ensureInitialised())
        return invalidAddress(url);
    const std::unique_ptr<CURLU, UrlCleanup> parsed(CurlLibrary::api().url());
    if (!parsed || CurlLibrary::api().url_set(parsed.get(), CURLUPART_URL, url.constData(), 0) != CURLUE_OK)
        return invalidAddress(url);
    const QByteArray scheme = urlPart(parsed.get(), CURLUPART_SCHEME);
    // The list is split at commas without trimming, so its entries must be written without spaces,
    // as in "http,https".
    const QByteArrayList allowed = protocols.toLower().split(',');
    // The scheme has to pass both tests: with the list "https" an http address is refused, and an
    // ftp address is refused even if the list names ftp.
    if ((scheme != "http" && scheme != "https") || !allowed.contains(scheme) ||
        urlPart(parsed.get(), CURLUPART_HOST).isEmpty())
        return invalidAddress(url);
    return std::nullopt;
}

std::optional<HttpFailure> CurlTransfer::prepare()
{
    if (std::optional<HttpFailure> invalid = checkAddress(m_request.url, m_request.protocols))
        return invalid;
    m_handle.reset(CurlLibrary::api().easy_init());
    CURL* h = m_handle.get();
    if (h == nullptr) {
        HttpFailure failure;
        failure.detail = QStringLiteral("libcurl could not start a transfer");
        return failure;
    }
    // One value serves two options below: the transfer neither takes a kept connection nor leaves
    // its own behind for a later one.
    const long fresh = m_request.freshConnection ? 1L : 0L;
    // With no redirects allowed, following is switched off altogether, so a 302 comes back as the
    // answer instead of ending in CURLE_TOO_MANY_REDIRECTS.
    const long follow = m_request.maxRedirects > 0 ? 1L : 0L;
    // libcurl takes this limit in whole seconds, so it is rounded up: 1500 ms gives 2 and 1 ms
    // gives 1. Rounding down would turn anything under a second into 0, which switches the limit
    // off.
    const long lowSpeedSeconds = (m_request.noDataTimeoutMs + 999) / 1000;
    // The handle keeps the addresses of m_error and of this object from the options below, so the
    // object must stay in place for as long as the handle is used.
    bool ok = true;
    // One refused option keeps ok false whatever follows, so a single check after the last option
    // is enough.
    const auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_URL, m_request.url.constData()));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_PROTOCOLS_STR, m_request.protocols.constData()));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, m_request.protocols.constData()));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_FOLLOWLOCATION, follow));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_MAXREDIRS, static_cast<long>(m_request.maxRedirects)));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_NOSIGNAL, 1L));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_ERRORBUFFER, m_error));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(m_request.timeoutMs)));
    // Less than one byte per second over the whole period ends the transfer. The same limit is set
    // for connecting; both end in CURLE_OPERATION_TIMEDOUT.
    if (m_request.noDataTimeoutMs > 0) {
        set(CurlLibrary::api().easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L));
        set(CurlLibrary::api().easy_setopt(h, CURLOPT_LOW_SPEED_TIME, lowSpeedSeconds));
        set(CurlLibrary::api().easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_request.noDataTimeoutMs)));
    }
    // A negative cap means none. The option lets libcurl refuse an announced size before reading
    // the body; write() does its own count, which also holds a cap of 0, a value libcurl takes for
    // no limit.
    if (m_request.maxBodyBytes >= 0)
        set(CurlLibrary::api().easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE,
                                           static_cast<curl_off_t>(m_request.maxBodyBytes)));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_FRESH_CONNECT, fresh));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_FORBID_REUSE, fresh));
    // Every encoding libcurl can undo; the cap counts the bytes after decoding.
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_ACCEPT_ENCODING, ""));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_WRITEFUNCTION, &CurlTransfer::write));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_WRITEDATA, this));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_HEADERFUNCTION, &CurlTransfer::header));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_HEADERDATA, this));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::progress));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_XFERINFODATA, this));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_NOPROGRESS, 0L));
    set(CurlLibrary::api().easy_setopt(h, CURLOPT_PRIVATE, this));
    // The proxy is left to libcurl, which reads http_proxy, https_proxy, all_proxy and no_proxy itself.
    if (!ok) {
        HttpFailure failure;
        failure.detail = QStringLiteral("libcurl refused an option of the request");
        return failure;
    }
    return std::nullopt;
}

// Returning anything but the number of bytes offered makes libcurl stop with CURLE_WRITE_ERROR.
// The flag set before such a return is what later tells failure() the cause.
size_t CurlTransfer::write(char* data, size_t size, size_t count, void* transfer)
{
    auto* self = static_cast<CurlTransfer*>(transfer);
    const auto bytes = static_cast<qint64>(size * count);
    // The count goes up before the test, so the piece that crosses the cap is not stored: with a
    // cap of 100 and 90 received, 20 more make 110 and none of the 20 are kept.
    self->m_received += bytes;
    // A body without a length, or a compressed one, is only counted as it comes.
    if (self->m_request.maxBodyBytes >= 0 && self->m_received > self->m_request.maxBodyBytes) {
        self->m_tooLarge = true;
        return 0;
    }
    if (self->m_request.output != nullptr) {
        // A short write counts as a failure just as an error does, since the rest of the piece
        // would be lost.
        if (self->m_request.output->write(data, bytes) != bytes) {
            self->m_outputFailed = true;
            return 0;
        }
    } else {
        self->m_body.append(data, bytes);
    }
    if (self->m_progressListener)
        self->m_progressListener();
    return size * count;
}

// libcurl hands over one complete header line per call. After a redirect the next status line
// clears the flag again, so it describes the last answer: a 301 with its blank line followed by a
// 200 cut off in its headers leaves it false.
size_t CurlTransfer::header(char* data, size_t size, size_t count, void* transfer)
{
    auto* self = static_cast<CurlTransfer*>(transfer);
    const QByteArrayView line(data, static_cast<qsizetype>(size * count));
    if (line.startsWith("HTTP/"))
        self->m_headersComplete = false;
    else if (line == "\r\n" || line == "\n")
        self->m_headersComplete = true;
    return size * count;
}

int CurlTransfer::progress(void* transfer, curl_off_t downloadTotal, curl_off_t, curl_off_t, curl_off_t)
{
    auto* self = static_cast<CurlTransfer*>(transfer);
    // libcurl reports an unknown size as 0, which becomes the -1 that expected() promises.
    const qint64 expected = downloadTotal > 0 ? static_cast<qint64>(downloadTotal) : -1;
    // libcurl calls this over and over during a transfer; the listener hears of it only when the
    // expected size changes, as write() already reports the received bytes.
    if (expected != self->m_expected) {
        self->m_expected = expected;
        if (self->m_progressListener)
            self->m_progressListener();
    }
    // Any other value than 0 would be taken as a wish to abort.
    return 0;
}

HttpResult CurlTransfer::takeResult(CURLcode code)
{
    HttpResult result;
    // This case needs its own branch because the code is CURLE_OK, which failure() would sort
    // under Kind::Other.
    if (code == CURLE_OK && !m_headersComplete) {
        HttpFailure cut;
        cut.kind = HttpFailure::Kind::Dropped;
        cut.detail = QStringLiteral("The connection closed inside the answer's headers");
        result.failure = cut;
        return result;
    }
    if (code != CURLE_OK) {
        result.failure = failure(code);
        return result;
    }
    // Any status is an answer here, a 404 as much as a 200. The two strings belong to the handle,
    // so they are copied below; a null pointer, as for an answer without a Content-Type, becomes
    // an empty QByteArray.
    long status = 0;
    char* contentType = nullptr;
    char* effectiveUrl = nullptr;
    CurlLibrary::api().easy_getinfo(m_handle.get(), CURLINFO_RESPONSE_CODE, &status);
    CurlLibrary::api().easy_getinfo(m_handle.get(), CURLINFO_CONTENT_TYPE, &contentType);
    CurlLibrary::api().easy_getinfo(m_handle.get(), CURLINFO_EFFECTIVE_URL, &effectiveUrl);
    result.answer.status = static_cast<int>(status);
    result.answer.body = std::move(m_body);
    // A moved-from value is not certain to be empty; the assignment makes it so.
    m_body = QByteArray();
    result.answer.contentType = QByteArray(contentType);
    result.answer.effectiveUrl = QByteArray(effectiveUrl);
    return result;
}

HttpFailure CurlTransfer::failure(CURLcode code) const
{
    using Kind = HttpFailure::Kind;
    HttpFailure failure;
    failure.curlCode = static_cast<int>(code);
    failure.detail = errorText(code);
    switch (code) {
    case CURLE_URL_MALFORMAT:
        failure.kind = Kind::InvalidAddress;
        failure.detail = QString::fromUtf8(m_request.url);
        break;
    case CURLE_OPERATION_TIMEDOUT:
        failure.kind = Kind::TimedOut;
        // Reports the limit that actually ran out, since libcurl has one code for them all.
        failure.timeoutMs = timedOutAsAWhole() ? m_request.timeoutMs : m_request.noDataTimeoutMs;
        break;
    case CURLE_FILESIZE_EXCEEDED:
        failure.kind = Kind::TooLarge;
        break;
    case CURLE_WRITE_ERROR:
        // write() causes this code itself when it refuses data, so its flags decide; without
        // either flag the cause is unknown.
        failure.kind = m_tooLarge ? Kind::TooLarge : m_outputFailed ? Kind::Output : Kind::Other;
        break;
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
        failure.kind = Kind::Dropped;
        break;
    case CURLE_RECV_ERROR:
        // libcurl also reports broken chunks and oversized headers so; only a socket error is a drop.
        failure.kind = osErrno() != 0 ? Kind::Dropped : Kind::InvalidAnswer;
        break;
    // The address was checked before, so an unsupported protocol now is an HTTP/0.9 answer (no status
    // line at all) or a redirect to a protocol the request does not allow.
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
    case CURLE_OUT_OF_MEMORY: // libcurl's answer to header lines past its own cap
        failure.kind = Kind::InvalidAnswer;
        break;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_PROXY:
        failure.kind = Kind::Connection;
        break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
        failure.kind = Kind::Tls;
        break;
    default:
        failure.kind = Kind::Other;
        break;
    }
    return failure;
}

QString CurlTransfer::errorText(CURLcode code) const
{
    // The error buffer holds the details of this transfer, so it goes before the general text for
    // the code, which serves when the buffer is empty.
    const QString libcurlText =
        m_error[0] != '\0' ? QString::fromUtf8(m_error) : QString::fromUtf8(CurlLibrary::api().easy_strerror(code));
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Host not found");
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("Proxy not found");
    case CURLE_COULDNT_CONNECT: {
        // Without a system error number there is nothing to translate, and libcurl's own text has
        // to do.
        const long error = osErrno();
        return error != 0 ? connectionText(error) : libcurlText;
    }
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("SSL handshake failed: ") + libcurlText;
    default:
        return libcurlText;
    }
}

long CurlTransfer::osErrno() const
{
    // Zero stands for no socket error, and failure() relies on that to tell a dropped connection
    // from a malformed answer.
    long error = 0;
    CurlLibrary::api().easy_getinfo(m_handle.get(), CURLINFO_OS_ERRNO, &error);
    return error;
}

// Tells the limit for the whole transfer from the one for silence. Where only one of them is set,
// no measuring is needed.
bool CurlTransfer::timedOutAsAWhole() const
{
    if (m_request.timeoutMs <= 0)
        return false;
    if (m_request.noDataTimeoutMs <= 0)
        return true;
    curl_off_t elapsedMicroseconds = 0;
    CurlLibrary::api().easy_getinfo(m_handle.get(), CURLINFO_TOTAL_TIME_T, &elapsedMicroseconds);
    // The time is in microseconds: with a whole limit of 30000 ms, 30000400 gives 30000 and counts
    // as the whole limit, while 12000000 gives 12000 and so was the silence limit.
    return elapsedMicroseconds / 1000 >= m_request.timeoutMs;
}
