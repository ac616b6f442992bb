#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// The service's update information: its address by the build's release stage, the fetch, and the
// start-up's question whether another version than the running one is published.
class UpdateCheck
{
public:
    // A fetch ends once this long has passed without new data; a slow but steady answer goes on.
    static constexpr int defaultNoDataTimeoutMs = 30000;

    // The running build's stage code.
    explicit UpdateCheck(const QUrl& serviceBaseUrl);
    UpdateCheck(const QUrl& serviceBaseUrl, int stageCode, int noDataTimeoutMs = defaultNoDataTimeoutMs);

    // The service's address followed by the release path, or the beta path for stage 2.
    [[nodiscard]] QByteArray address() const;
    // One plain GET that blocks the calling thread, whose event loop does not run meanwhile. The body as
    // UTF-8 text; nothing when there is no information: no connection, no data for the time-out, an HTTP
    // status outside 2xx, or an empty body.
    [[nodiscard]] std::optional<QString> fetch() const;
    // The start-up's check: whether the service publishes a version text other than this program's.
    // Without information there is nothing to offer, and the answer is no.
    [[nodiscard]] bool ChkUpdate() const;

private:
    QUrl m_serviceBaseUrl;
    int m_stageCode;
    int m_noDataTimeoutMs;
};
