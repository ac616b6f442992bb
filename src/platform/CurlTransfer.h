#pragma once

#include "platform/HttpFailure.h"
#include "platform/HttpRequest.h"
#include "platform/HttpResult.h"

#include <QByteArray>

#include "platform/CurlLibrary.h"

#include <functional>
#include <memory>
#include <optional>

// One libcurl easy handle set up for an HTTP GET: the request's options, the body counted against its
// cap and kept in memory or written to the output device, and libcurl's outcome read back as an answer
// or a failure. Driven either by the shared multi handle (HttpReply) or by a blocking perform
// (HttpClient::fetch).
class CurlTransfer
{
public:
    explicit CurlTransfer(const HttpRequest& request);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Sets the handle up; a failure when the address cannot be sent or libcurl refuses an option.
    [[nodiscard]] std::optional<HttpFailure> prepare();
    [[nodiscard]] CURL* handle() const { return m_handle.get(); }
    [[nodiscard]] const HttpRequest& request() const { return m_request; }

    // Body bytes taken so far, and the size the server announced (-1 while unknown).
    [[nodiscard]] qint64 received() const { return m_received; }
    [[nodiscard]] qint64 expected() const { return m_expected; }
    // Called from inside libcurl whenever the counts change: it must not call libcurl.
    void setProgressListener(std::function<void()> listener) { m_progressListener = std::move(listener); }

    // The outcome after libcurl ended the transfer with code; takes the body out of the transfer.
    [[nodiscard]] HttpResult takeResult(CURLcode code);

    // The address check that prepare() makes, for callers that report before starting anything.
    [[nodiscard]] static std::optional<HttpFailure> checkAddress(const QByteArray& url, const QByteArray& protocols);

private:
    struct EasyCleanup
    {
        void operator()(CURL* handle) const { CurlLibrary::api().easy_cleanup(handle); }
    };

    static size_t write(char* data, size_t size, size_t count, void* transfer);
    static size_t header(char* data, size_t size, size_t count, void* transfer);
    static int progress(void* transfer, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t, curl_off_t);
    [[nodiscard]] HttpFailure failure(CURLcode code) const;
    [[nodiscard]] QString errorText(CURLcode code) const;
    [[nodiscard]] bool timedOutAsAWhole() const;
    [[nodiscard]] long osErrno() const;

    HttpRequest m_request;
    std::unique_ptr<CURL, EasyCleanup> m_handle;
    char m_error[CURL_ERROR_SIZE] = {};
    QByteArray m_body;
    qint64 m_received = 0;
    qint64 m_expected = -1;
    bool m_tooLarge = false;
    bool m_outputFailed = false;
    // The blank line after the last answer's headers came: libcurl takes a connection closed inside
    // the headers for the end of an answer.
    bool m_headersComplete = false;
    std::function<void()> m_progressListener;
};
