#pragma once

#include "testkit/RecordingServer.h"

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <memory>
#include <utility>

class FakeUpdateResponder;

// What the fake update server answers to one path.
struct FakeUpdateAnswer
{
    enum class Mode
    {
        // Status, header lines and the whole body at once.
        Answer,
        // Takes the request and never answers, keeping the connection open.
        Silent,
        // The body in chunks of chunkBytes, one every intervalMs.
        Trickle,
        // The first holdAfter bytes of the body, then nothing until release().
        Hold,
    };

    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/octet-stream";
    // Extra header lines, e.g. {"Location", "/elsewhere"}.
    QList<std::pair<QByteArray, QByteArray>> headers;
    // The Content-Length sent: the body's size when -1; none at all (the end of the body is the end of the
    // connection) when noLength.
    qint64 announcedLength = -1;
    Mode mode = Mode::Answer;
    int chunkBytes = 0;
    int intervalMs = 0;
    qint64 holdAfter = 0;

    static constexpr qint64 noLength = -2;

    [[nodiscard]] static FakeUpdateAnswer text(const QByteArray& body, int status = 200);
    [[nodiscard]] static FakeUpdateAnswer file(const QByteArray& body);
    [[nodiscard]] static FakeUpdateAnswer redirect(const QByteArray& location);
    [[nodiscard]] static FakeUpdateAnswer silent();
    [[nodiscard]] static FakeUpdateAnswer trickle(const QByteArray& body, int chunkBytes, int intervalMs);
    [[nodiscard]] static FakeUpdateAnswer held(const QByteArray& body, qint64 holdAfter);
};

// The service's download area on loopback: the update information and images, served by a real HTTP
// server in a thread of its own, so that it answers while the test's thread waits in a synchronous
// fetch. Records every request target (requests()) in order; an unknown path gets 404.
class FakeUpdateServer : public RecordingLoopback<FakeUpdateResponder>
{
public:
    FakeUpdateServer();
    ~FakeUpdateServer();

    // "http://127.0.0.1:<port>", the service base address for the program.
    [[nodiscard]] QUrl baseUrl() const;
    // The full address of a path ("/x.dmg") on this server.
    [[nodiscard]] QByteArray address(const QByteArray& path) const;

    // The answer to every later request of that target (path and query, as sent).
    void setAnswer(const QByteArray& target, const FakeUpdateAnswer& answer);
    // Sends the rest of every held answer.
    void release();

    struct Answers;

private:
    explicit FakeUpdateServer(std::shared_ptr<Answers> answers);

    std::shared_ptr<Answers> m_answers;
};
