#include "platform/HttpReply.h"

#include "platform/CurlLibrary.h"
#include "platform/CurlMulti.h"
#include "platform/CurlTransfer.h"

#include <QPointer>
#include <QTimer>

HttpReply::HttpReply(const HttpRequest& request, QObject* parent)
    : QObject(parent), m_request(request), m_transfer(std::make_unique<CurlTransfer>(request))
{
    // The first request of the program loads libcurl on a thread of its own, so that the window that asked goes
    // on meanwhile; this one starts once it is loaded.
    if (CurlLibrary::isSettled()) {
        start();
        return;
    }
    CurlLibrary::whenSettled(this, [this](bool) {
        if (!m_ended)
            start();
    });
}

void HttpReply::start()
{
    std::optional<HttpFailure> refused;
    if (!CurlLibrary::ensureInitialised()) {
        refused = HttpFailure();
        refused->detail = QStringLiteral("libcurl could not be loaded");
    } else {
        m_multi = CurlMulti::forThisThread();
        refused = m_transfer->prepare();
    }
    if (!refused) {
        // libcurl reports progress from inside its own calls, where no slot may run: it is posted.
        m_transfer->setProgressListener([this] {
            if (m_progressPosted)
                return;
            m_progressPosted = true;
            QMetaObject::invokeMethod(this, &HttpReply::reportProgress, Qt::QueuedConnection);
        });
        if (m_multi->add(m_transfer->handle(), [this](CURLcode code) { ended(code); }))
            return;
        refused = HttpFailure();
        refused->detail = QStringLiteral("libcurl could not start the transfer");
    }
    // Reported from the event loop, like every other end of a request.
    QTimer::singleShot(0, this, [this, failure = *refused] { fail(failure); });
}

HttpReply::~HttpReply()
{
    abort();
}

void HttpReply::abort()
{
    m_ended = true;
    if (m_transfer && m_transfer->handle() != nullptr)
        m_multi->remove(m_transfer->handle());
}

void HttpReply::ended(int curlCode)
{
    if (m_ended)
        return;
    // The last counts go out before the end, never after it; their slot may abort or delete the reply.
    if (m_progressPosted) {
        const QPointer<HttpReply> alive(this);
        reportProgress();
        if (alive.isNull() || m_ended)
            return;
    }
    m_ended = true;
    HttpResult result = m_transfer->takeResult(static_cast<CURLcode>(curlCode));
    if (result.failure)
        emit failed(*result.failure);
    else
        emit answered(result.answer);
}

void HttpReply::reportProgress()
{
    m_progressPosted = false;
    if (m_ended)
        return;
    const qint64 received = m_transfer->received();
    const qint64 expected = m_transfer->expected();
    if (received == m_reportedReceived && expected == m_reportedExpected)
        return;
    m_reportedReceived = received;
    m_reportedExpected = expected;
    emit progress(received, expected);
}

void HttpReply::fail(const HttpFailure& failure)
{
    if (m_ended)
        return;
    m_ended = true;
    emit failed(failure);
}
