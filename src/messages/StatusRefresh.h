#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QUrl>

class Database;
class GatewaySocket;
struct GatewayPage;

// Asks the gateway for the delivery status of every open row of the log, one query after the other,
// and stores each answer. An answer that is no status, a failed request and one without an answer
// within answerTimeoutMs leave that row open, and the refresh goes on with the next. A new start drops
// the query still open; its late answer is never read.
class StatusRefresh : public QObject
{
    Q_OBJECT

public:
    static constexpr int answerTimeoutMs = 30000;

    StatusRefresh(Database& db, const QUrl& serviceBaseUrl, QObject* parent);
    ~StatusRefresh() override;

    // Collects the open rows anew and asks for the first; ends at once (finished) when there is none.
    void start();
    [[nodiscard]] bool isRunning() const { return m_running; }
    // The queries still to send after the one that is open.
    [[nodiscard]] int Count() const;
    // The message id of the open query, empty when none is open.
    [[nodiscard]] const QString& status_id() const { return m_status_id; }

    // Status times are shown in this zone: the user's own unless a test says otherwise.
    void setTimeZone(const QTimeZone& zone) { m_zone = zone; }
    void setAnswerTimeoutMs(int ms);

signals:
    // A status was stored in every row carrying the message id.
    void statusStored(const QString& messageId, const QString& status, const QString& statusTime);
    void finished();

private:
    // Sends the next query, or ends the refresh.
    void UpdateStatus();
    void HTTPRequestStatus_PageReceived(const GatewayPage& page);
    void HTTPRequestStatus_Failed();

    Database& m_db;
    QUrl m_serviceBaseUrl;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    GatewaySocket* HTTPRequestStatus = nullptr;
    bool m_running = false;
    // The message ids still to ask for, and the position of the next one.
    QStringList m_ids_todo;
    qsizetype m_actual_id_field = 0;
    QString m_status_id;
};
