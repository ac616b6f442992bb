#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// Reads one HTTP/1.x answer as its bytes arrive: the status line, the headers and the body, whether the
// body is counted by Content-Length, sent in chunks, or ends when the server closes the connection.
// Interim 1xx answers are skipped.
class HttpAnswerReader
{
public:
    enum class State
    {
        // More bytes are needed.
        Reading,
        // The whole answer is in.
        Complete,
        // The bytes are no HTTP answer, or the connection closed before the answer was whole.
        Failed
    };

    // Feeds the next bytes; returns the state after them. Bytes after a complete answer are ignored.
    State append(const QByteArray& bytes);
    // The server closed the connection: completes an answer whose body runs to the end, fails any other
    // unfinished one.
    State finish();

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] int status() const { return m_status; }
    [[nodiscard]] const QByteArray& body() const { return m_body; }
    // Header names in lower case, in order.
    [[nodiscard]] const QList<std::pair<QByteArray, QByteArray>>& headers() const { return m_headers; }
    // Why the answer failed.
    [[nodiscard]] const QString& errorText() const { return m_errorText; }

private:
    enum class Part
    {
        StatusLine,
        Headers,
        CountedBody,
        ChunkSize,
        ChunkData,
        ChunkDataEnd,
        Trailers,
        BodyToClose,
        Done
    };

    void parse();
    [[nodiscard]] bool takeLine(QByteArray& line);
    // Moves up to m_remaining buffered bytes into the body; true when none remain to come.
    [[nodiscard]] bool takeBody();
    bool readStatusLine(const QByteArray& line);
    bool readHeader(const QByteArray& line);
    void bodyStarts();
    void complete();
    void fail(const QString& text);

    State m_state = State::Reading;
    Part m_part = Part::StatusLine;
    QByteArray m_buffer;
    int m_status = 0;
    QList<std::pair<QByteArray, QByteArray>> m_headers;
    QByteArray m_body;
    qint64 m_remaining = 0;
    QString m_errorText;
};
