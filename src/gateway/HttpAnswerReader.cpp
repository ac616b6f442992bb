/*
 * A state machine that reads an HTTP answer out of bytes arriving in pieces of any size. append()
 * adds them to m_buffer, and parse() works through it part by part, taking whole lines or body
 * bytes and leaving an unfinished line for the next call. bodyStarts() chooses from the status and
 * the headers how the body ends. complete() and fail() close the reader for good, and finish()
 * settles an unfinished answer when the connection closes.
 */
#include "gateway/HttpAnswerReader.h"

#include <algorithm>

namespace {

// Longest status or header line taken; a longer one is no answer of the gateway.
constexpr qsizetype longestLine = 64 * 1024;

} // namespace

HttpAnswerReader::State HttpAnswerReader::append(const QByteArray& bytes)
{
    if (m_state != State::Reading)
        return m_state;
    m_buffer += bytes;
    parse();
    return m_state;
}

HttpAnswerReader::State HttpAnswerReader::finish()
{
    if (m_state != State::Reading)
        return m_state;
    // Only a body without a length or chunks may end with the connection; in the other parts
    // something is still owed.
    if (m_part == Part::BodyToClose) {
        m_body += m_buffer;
        m_buffer.clear();
        complete();
    } else {
        fail(QStringLiteral("Die Verbindung wurde vor dem Ende der Antwort getrennt."));
    }
    return m_state;
}

void HttpAnswerReader::parse()
{
    QByteArray line;
    // Each turn takes a line or body bytes, or returns for lack of them. The condition ends the
    // loop once complete() or fail() has run further down.
    while (m_state == State::Reading) {
        switch (m_part) {
        case Part::StatusLine:
            if (!takeLine(line))
                return;
            if (line.isEmpty())
                continue; // blank lines before an answer are tolerated
            if (!readStatusLine(line))
                return;
            m_part = Part::Headers;
            break;
        case Part::Headers:
            if (!takeLine(line))
                return;
            if (line.isEmpty())
                bodyStarts();
            else if (!readHeader(line))
                return;
            break;
        case Part::CountedBody:
            if (!takeBody())
                return;
            complete();
            break;
        case Part::ChunkSize: {
            if (!takeLine(line))
                return;
            // A size line may carry an extension after ";": "1A;x=y" leaves "1A", which is
            // hexadecimal for 26 bytes.
            const qsizetype extension = line.indexOf(';');
            const QByteArray size = (extension < 0 ? line : line.left(extension)).trimmed();
            bool ok = false;
            m_remaining = size.toLongLong(&ok, 16);
            if (!ok || m_remaining < 0) {
                fail(QStringLiteral("Ungültige Antwort des Servers."));
                return;
            }
            // A chunk of size 0 ends the body; only trailer lines and a blank line follow, and
            // they are dropped.
            m_part = m_remaining == 0 ? Part::Trailers : Part::ChunkData;
            break;
        }
        case Part::ChunkData:
            if (!takeBody())
                return;
            m_part = Part::ChunkDataEnd;
            break;
        case Part::ChunkDataEnd:
            if (!takeLine(line))
                return;
            // A chunk's size leaves out the line end after its data, so exactly an empty line must
            // come here.
            if (!line.isEmpty()) {
                fail(QStringLiteral("Ungültige Antwort des Servers."));
                return;
            }
            m_part = Part::ChunkSize;
            break;
        case Part::Trailers:
            if (!takeLine(line))
                return;
            if (line.isEmpty())
                complete();
            break;
        case Part::BodyToClose:
            // All buffered bytes belong to the body. The state stays Reading, since only finish()
            // can tell that the body is over.
            m_body += m_buffer;
            m_buffer.clear();
            return;
        case Part::Done:
            return;
        }
    }
}

bool HttpAnswerReader::takeBody()
{
    // With 10 bytes owed and 4 buffered, 4 move over, 6 stay owed and the result is false. Bytes
    // beyond the owed ones stay in the buffer for the next part.
    const qsizetype take = std::min<qint64>(m_remaining, m_buffer.size());
    m_body += m_buffer.left(take);
    m_buffer.remove(0, take);
    m_remaining -= take;
    return m_remaining == 0;
}

bool HttpAnswerReader::takeLine(QByteArray& line)
{
    const qsizetype end = m_buffer.indexOf('\n');
    if (end < 0) {
        // False alone means that the line is not whole yet; a buffer that passes the limit without
        // a line end also fails the answer.
        if (m_buffer.size() > longestLine)
            fail(QStringLiteral("Ungültige Antwort des Servers."));
        return false;
    }
    line = m_buffer.left(end);
    if (line.endsWith('\r'))
        line.chop(1);
    m_buffer.remove(0, end + 1);
    return true;
}

bool HttpAnswerReader::readStatusLine(const QByteArray& line)
{
    // "HTTP/1.1 200 OK"; the reason phrase may be missing.
    const QList<QByteArray> fields = line.split(' ');
    bool ok = false;
    const int status = fields.size() >= 2 ? fields.at(1).toInt(&ok) : 0;
    // ok is true only when a second field exists, so the order of the tests keeps fields.at(1) in
    // range. The size test refuses "0200", which toInt() reads as 200.
    if (!line.startsWith("HTTP/1.") || !ok || status < 100 || status > 999 || fields.at(1).size() != 3) {
        fail(QStringLiteral("Ungültige Antwort des Servers."));
        return false;
    }
    m_status = status;
    // Drops the headers of an interim answer, so that they cannot decide how the real body is
    // read.
    m_headers.clear();
    return true;
}

bool HttpAnswerReader::readHeader(const QByteArray& line)
{
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0) {
        fail(QStringLiteral("Ungültige Antwort des Servers."));
        return false;
    }
    m_headers.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    return true;
}

void HttpAnswerReader::bodyStarts()
{
    if (m_status >= 100 && m_status < 200) {
        // An interim answer; the real one follows.
        m_part = Part::StatusLine;
        return;
    }
    // These two statuses carry no body whatever their headers say; waiting for one could last
    // until the connection closes.
    if (m_status == 204 || m_status == 304) {
        complete();
        return;
    }
    QByteArray length;
    bool chunked = false;
    for (const auto& [name, value] : m_headers) {
        if (name == "transfer-encoding" && value.toLower().contains("chunked"))
            chunked = true;
        else if (name == "content-length")
            length = value;
    }
    // Chunks win over a Content-Length when an answer has both.
    if (chunked) {
        m_part = Part::ChunkSize;
        return;
    }
    if (!length.isNull()) {
        bool ok = false;
        m_remaining = length.toLongLong(&ok);
        if (!ok || m_remaining < 0) {
            fail(QStringLiteral("Ungültige Antwort des Servers."));
            return;
        }
        if (m_remaining == 0)
            complete();
        else
            m_part = Part::CountedBody;
        return;
    }
    m_part = Part::BodyToClose;
}

void HttpAnswerReader::complete()
{
    m_part = Part::Done;
    m_state = State::Complete;
    m_buffer.clear();
}

void HttpAnswerReader::fail(const QString& text)
{
    m_part = Part::Done;
    m_state = State::Failed;
    m_errorText = text;
    m_buffer.clear();
}
