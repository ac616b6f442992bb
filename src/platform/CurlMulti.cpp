#include "platform/CurlMulti.h"

#include "platform/CurlLibrary.h"

#include <QSocketNotifier>

#include <algorithm>
#include <vector>

std::shared_ptr<CurlMulti> CurlMulti::forThisThread()
{
    static thread_local std::weak_ptr<CurlMulti> current;
    if (std::shared_ptr<CurlMulti> multi = current.lock())
        return multi;
    if (!CurlLibrary::ensureInitialised())
        return nullptr;
    std::shared_ptr<CurlMulti> multi(new CurlMulti());
    current = multi;
    return multi;
}

CurlMulti::CurlMulti()
{
    m_multi = CurlLibrary::api().multi_init();
    Q_ASSERT(m_multi != nullptr);
    CurlLibrary::api().multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &CurlMulti::socketCallback);
    CurlLibrary::api().multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    CurlLibrary::api().multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &CurlMulti::timerCallback);
    CurlLibrary::api().multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
}

CurlMulti::~CurlMulti()
{
    // Nobody holds the multi handle, so no transfer runs; the callbacks must not reach a half-destroyed object.
    CurlLibrary::api().multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, nullptr);
    CurlLibrary::api().multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, nullptr);
    for (const auto& [easy, transfer] : m_transfers)
        CurlLibrary::api().multi_remove_handle(m_multi, easy);
    CurlLibrary::api().multi_cleanup(m_multi);
}

bool CurlMulti::add(CURL* easy, Done done)
{
    if (CurlLibrary::api().multi_add_handle(m_multi, easy) != CURLM_OK)
        return false;
    m_transfers[easy] = Transfer{std::move(done), m_nextSerial++};
    return true;
}

void CurlMulti::remove(CURL* easy)
{
    const auto found = m_transfers.find(easy);
    if (found == m_transfers.end())
        return;
    m_transfers.erase(found);
    CurlLibrary::api().multi_remove_handle(m_multi, easy);
}

int CurlMulti::socketCallback(CURL*, curl_socket_t socket, int what, void* multi, void*)
{
    auto* self = static_cast<CurlMulti*>(multi);
    if (what == CURL_POLL_REMOVE)
        self->dropWatch(socket);
    else
        self->watch(socket, what);
    return 0;
}

int CurlMulti::timerCallback(CURLM*, long timeoutMs, void* multi)
{
    auto* self = static_cast<CurlMulti*>(multi);
    // libcurl must not be called from inside its own callback: a time-out of 0 runs on the next loop pass.
    if (timeoutMs < 0)
        self->m_timer.stop();
    else
        self->m_timer.start(static_cast<int>(std::min<long>(timeoutMs, 24L * 3600 * 1000)));
    return 0;
}

void CurlMulti::watch(curl_socket_t socket, int what)
{
    Watch& watch = m_watches[socket];
    if (watch.read == nullptr) {
        watch.read = new QSocketNotifier(static_cast<qintptr>(socket), QSocketNotifier::Read, this);
        watch.write = new QSocketNotifier(static_cast<qintptr>(socket), QSocketNotifier::Write, this);
        connect(watch.read, &QSocketNotifier::activated, this, [this, socket] { act(socket, CURL_CSELECT_IN); });
        connect(watch.write, &QSocketNotifier::activated, this, [this, socket] { act(socket, CURL_CSELECT_OUT); });
    }
    watch.read->setEnabled(what == CURL_POLL_IN || what == CURL_POLL_INOUT);
    watch.write->setEnabled(what == CURL_POLL_OUT || what == CURL_POLL_INOUT);
}

void CurlMulti::dropWatch(curl_socket_t socket)
{
    const auto found = m_watches.find(socket);
    if (found == m_watches.end())
        return;
    // The notifier may be the one whose signal runs now; libcurl may reuse the socket number at once.
    for (QSocketNotifier* notifier : {found->second.read, found->second.write}) {
        notifier->setEnabled(false);
        notifier->disconnect(this);
        notifier->deleteLater();
    }
    m_watches.erase(found);
}

void CurlMulti::act(curl_socket_t socket, int events)
{
    // A done handler may let go of the last holder; the object stays until this pass is over.
    const std::shared_ptr<CurlMulti> keep = shared_from_this();
    int running = 0;
    CurlLibrary::api().multi_socket_action(m_multi, socket, events, &running);
    reportEnded();
}

void CurlMulti::reportEnded()
{
    struct Ended
    {
        CURL* easy;
        CURLcode result;
        quint64 serial;
    };
    // Collected first: a done handler may remove or add handles, and a new handle may get the address
    // of one that ended (the serial tells them apart).
    std::vector<Ended> ended;
    int left = 0;
    while (CURLMsg* message = CurlLibrary::api().multi_info_read(m_multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        const auto found = m_transfers.find(message->easy_handle);
        if (found != m_transfers.end())
            ended.push_back({message->easy_handle, message->data.result, found->second.serial});
    }
    for (const Ended& end : ended) {
        const auto found = m_transfers.find(end.easy);
        if (found == m_transfers.end() || found->second.serial != end.serial)
            continue;
        Done done = std::move(found->second.done);
        m_transfers.erase(found);
        CurlLibrary::api().multi_remove_handle(m_multi, end.easy);
        done(end.result);
    }
}
