#pragma once

#include "platform/MailServer.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include "platform/CurlLibrary.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// How the handing over of one mail ended.
struct MailOutcome
{
    enum class Kind
    {
        // The server took the mail.
        Sent,
        // The server refused a step: replyCode and its reply text (without the code) in text.
        Refused,
        // No server took part or the conversation broke off: text says why (English, from the system or
        // libcurl): no connection, a broken one, no TLS where it is required, a failed certificate check,
        // no answer in time.
        Failed,
    };

    Kind kind = Kind::Failed;
    int replyCode = 0;
    QString text;
};

// One mail handed to an SMTP server over libcurl, on a connection of its own that is closed after it.
// The conversation must be encrypted by STARTTLS with the server's certificate checked; only a server on
// this machine's loopback (tests, a local relay) may be talked to in plain text. No login: the program
// holds no mail credentials. Driven by a thread's multi handle (SMTPSocket), and cancelled from any thread.
class MailTransfer
{
public:
    // The time limits of one mail. libcurl counts the wait for each reply in whole seconds.
    struct Limits
    {
        int connectMs = 30000;
        int replySeconds = 60;
        int totalMs = 180000;
    };

    // message: the mail in its transfer form, CR LF line ends; from and to are bare addresses.
    MailTransfer(MailServer server, QByteArray from, QByteArrayList to, QByteArray message, Limits limits);
    ~MailTransfer();
    MailTransfer(const MailTransfer&) = delete;
    MailTransfer& operator=(const MailTransfer&) = delete;

    // Sets the handle up; a failure when the server's name cannot be used or libcurl refuses an option.
    [[nodiscard]] std::optional<MailOutcome> prepare();
    [[nodiscard]] CURL* handle() const { return m_handle.get(); }

    // The outcome after libcurl ended the transfer with code.
    [[nodiscard]] MailOutcome outcome(CURLcode code) const;

    // Ends the transfer soon, from any thread: its connections are shut down, so that libcurl, which
    // waits for some replies of the server without returning, gives up at once; no new one is made.
    void cancel();

    // Whether the host is this machine's loopback ("localhost", 127.0.0.0/8, ::1), the only place
    // a mail may go in plain text.
    [[nodiscard]] static bool isLoopback(const QString& host);

private:
    struct EasyCleanup
    {
        void operator()(CURL* handle) const { CurlLibrary::api().easy_cleanup(handle); }
    };
    struct ListCleanup
    {
        void operator()(curl_slist* list) const { CurlLibrary::api().slist_free_all(list); }
    };

    static size_t read(char* buffer, size_t size, size_t count, void* transfer);
    static int debug(CURL* handle, curl_infotype type, char* data, size_t size, void* transfer);
    void reply(const QByteArray& data);
    void replyLine(const QByteArray& line);
    [[nodiscard]] QString failureText(CURLcode code) const;
    static int socketMade(void* transfer, curl_socket_t socket, curlsocktype purpose);
    static int closeSocket(void* transfer, curl_socket_t socket);
    static int progress(void* transfer, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    MailServer m_server;
    QByteArray m_url;
    QByteArray m_from;
    QByteArrayList m_to;
    QByteArray m_message;
    Limits m_limits;
    qsizetype m_sent = 0;
    std::unique_ptr<CURL, EasyCleanup> m_handle;
    std::unique_ptr<curl_slist, ListCleanup> m_recipients;
    char m_error[CURL_ERROR_SIZE] = {};
    // The server's last complete reply and the lines of the one coming in.
    int m_replyCode = 0;
    QString m_replyText;
    QStringList m_replyLines;
    bool m_quitting = false;
    // The sockets libcurl has open for the transfer, for cancel(); under the mutex.
    std::mutex m_socketsMutex;
    std::vector<curl_socket_t> m_sockets;
    std::atomic<bool> m_cancelled = false;
};
