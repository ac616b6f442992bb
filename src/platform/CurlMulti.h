#pragma once

#include <QObject>
#include <QTimer>

#include <curl/curl.h>

#include <functional>
#include <memory>
#include <unordered_map>

class QSocketNotifier;

// libcurl's multi interface on the Qt event loop of one thread: a socket notifier per socket that
// libcurl watches and one timer for its time-outs, so that transfers run while the loop runs and no
// thread of ours touches anything else. Every transfer of the thread shares it (and so libcurl's caches);
// it lives while anyone holds it. Any easy handle can run on it: HTTP, and mail as well.
class CurlMulti : public QObject, public std::enable_shared_from_this<CurlMulti>
{
    Q_OBJECT

public:
    // Runs from the event loop with libcurl's result, after the handle has left the multi handle.
    using Done = std::function<void(CURLcode)>;

    // The calling thread's multi handle, made when nobody holds one; none when libcurl could not be set up.
    [[nodiscard]] static std::shared_ptr<CurlMulti> forThisThread();
    ~CurlMulti() override;

    // Starts a prepared easy handle; done runs once it has ended, never before add() returns. False
    // when libcurl refuses the handle (then done never runs).
    [[nodiscard]] bool add(CURL* easy, Done done);
    // Takes a running handle out; its done never runs. Does nothing for a handle that is not running.
    void remove(CURL* easy);
    [[nodiscard]] int runningCount() const { return static_cast<int>(m_transfers.size()); }

private:
    struct Watch
    {
        QSocketNotifier* read = nullptr;
        QSocketNotifier* write = nullptr;
    };
    struct Transfer
    {
        Done done;
        quint64 serial = 0;
    };

    CurlMulti();
    static int socketCallback(CURL* easy, curl_socket_t socket, int what, void* multi, void* socketData);
    static int timerCallback(CURLM* handle, long timeoutMs, void* multi);
    void watch(curl_socket_t socket, int what);
    void dropWatch(curl_socket_t socket);
    void act(curl_socket_t socket, int events);
    void reportEnded();

    CURLM* m_multi = nullptr;
    QTimer m_timer;
    std::unordered_map<curl_socket_t, Watch> m_watches;
    std::unordered_map<CURL*, Transfer> m_transfers;
    quint64 m_nextSerial = 1;
};
