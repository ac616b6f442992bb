/*
 * Works through the open message ids one at a time, driven by the signals of a single socket.
 * start() fills the list and calls UpdateStatus(), which sends one query; the page or the failure
 * that follows leads back to UpdateStatus() until the list is used up and finished() goes out.
 */
#include "messages/StatusRefresh.h"

#include "core/SentMessages.h"
#include "gateway/GatewayPage.h"
#include "gateway/GatewaySocket.h"
#include "messages/DeliveryStatusQuery.h"

StatusRefresh::StatusRefresh(Database& db, const QUrl& serviceBaseUrl, QObject* parent)
    : QObject(parent), m_db(db), m_serviceBaseUrl(serviceBaseUrl),
      HTTPRequestStatus(new GatewaySocket(QStringLiteral("HTTPRequestStatus"), 0, this))
{
    HTTPRequestStatus->setTimeoutMs(answerTimeoutMs);
    connect(HTTPRequestStatus, &GatewaySocket::pageReceived, this, &StatusRefresh::HTTPRequestStatus_PageReceived);
    connect(HTTPRequestStatus, &GatewaySocket::failed, this, &StatusRefresh::HTTPRequestStatus_Failed);
}

StatusRefresh::~StatusRefresh() = default;

void StatusRefresh::setAnswerTimeoutMs(int ms)
{
    HTTPRequestStatus->setTimeoutMs(ms);
}

int StatusRefresh::Count() const
{
    // With three ids and the first query sent, the position is 1 and the count 2.
    return static_cast<int>(m_ids_todo.size() - m_actual_id_field);
}

void StatusRefresh::start()
{
    // Dropped before the state is reset, or a late answer to the old query would be stored under a
    // new message id.
    HTTPRequestStatus->abandon();
    // A failed read counts as no open rows, so finished() is then emitted before start() returns.
    m_ids_todo = SentMessages(m_db).openMessageIds().value_or(QStringList());
    m_actual_id_field = 0;
    m_status_id.clear();
    m_running = true;
    UpdateStatus();
}

void StatusRefresh::UpdateStatus()
{
    if (Count() < 1) {
        m_running = false;
        m_status_id.clear();
        emit finished();
        return;
    }
    // Kept until the answer arrives, because the answer itself does not name its message.
    m_status_id = m_ids_todo.at(m_actual_id_field);
    ++m_actual_id_field;
    HTTPRequestStatus->get(DeliveryStatusQuery::address(m_serviceBaseUrl, m_status_id));
}

void StatusRefresh::HTTPRequestStatus_PageReceived(const GatewayPage& page)
{
    if (const std::optional<DeliveryStatusQuery::Answer> answer =
            DeliveryStatusQuery::read(page.httpStatus, page.content)) {
        std::optional<QString> time;
        if (answer->unixTime)
            time = DeliveryStatusQuery::statusTimeText(DeliveryStatusQuery::rbFromUnixStamp(*answer->unixTime, m_zone));
        // statusStored() goes out only after a successful write; either way the refresh moves on.
        if (const std::optional<QString> stored = SentMessages(m_db).storeStatus(m_status_id, answer->status, time))
            emit statusStored(m_status_id, answer->status, *stored);
    }
    UpdateStatus();
}

void StatusRefresh::HTTPRequestStatus_Failed()
{
    UpdateStatus();
}
