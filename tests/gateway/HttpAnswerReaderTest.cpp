/*
 * Feeds raw HTTP answers to HttpAnswerReader without a network and checks the state, status and
 * body it ends with. append() takes bytes as they arrive, in pieces of whatever size, and finish()
 * tells the reader that the connection has closed. That close completes an answer that gives no
 * length, but fails one whose counted or chunked body, headers or status line are cut short.
 */
#include "gateway/HttpAnswerReader.h"

#include <gtest/gtest.h>

namespace {

using State = HttpAnswerReader::State;

// The result copied out of a reader that lives only inside read(). The body is what had arrived so
// far, also when the state is Reading or Failed.
struct Outcome
{
    State state;
    int status;
    QByteArray body;
};

// Feeds the answer in pieces of the given size, then (if asked) the close of the connection.
Outcome read(const QByteArray& answer, int piece, bool close)
{
    HttpAnswerReader reader;
    // The last piece may be shorter, as mid() stops at the end. An empty answer leads to no
    // append() at all. The piece size must be above 0 or the loop would not end.
    for (qsizetype i = 0; i < answer.size(); i += piece)
        reader.append(answer.mid(i, piece));
    if (close)
        reader.finish();
    return {reader.state(), reader.status(), reader.body()};
}

TEST(HttpAnswerReading, BodiesOfEveryKind)
{
    struct Case
    {
        const char* name;
        QByteArray answer;
        bool close;
        State state;
        // Stays 0 until a valid status line has been read; a failure after that keeps the status,
        // as in "closed in the headers".
        int status;
        QByteArray body;
    };
    // Chunk sizes are hexadecimal, so A announces ten bytes, and what follows a semicolon is
    // skipped: "4;x=y" brings "<htm", the next chunk of 2 brings "l>", and the body is "<html>". A
    // 204 is complete after its headers even without a length, and a 100 is passed over for the
    // answer behind it.
    const Case cases[] = {
        {"counted", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n790", false, State::Complete, 200, "790"},
        {"counted, extra bytes ignored", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n7901", false, State::Complete,
         200, "790"},
        {"counted, cut short", "HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\n100,47", true, State::Failed, 200,
         "100,47"},
        {"counted, waiting", "HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\n100,47", false, State::Reading, 200,
         "100,47"},
        {"empty counted", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", false, State::Complete, 200, ""},
        {"to the close", "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n100,4711", true, State::Complete, 200,
         "100,4711"},
        {"to the close, still open", "HTTP/1.0 200 OK\r\n\r\n100", false, State::Reading, 200, "100"},
        {"chunked",
         "HTTP/1.1 500 Internal Server Error\r\nTransfer-Encoding: chunked\r\n\r\n4;x=y\r\n<htm\r\n"
         "2\r\nl>\r\n0\r\n\r\n",
         false, State::Complete, 500, "<html>"},
        {"chunked with trailer",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nA\r\n0123456789\r\n0\r\n"
         "X-Trailer: 1\r\n\r\n",
         false, State::Complete, 200, "0123456789"},
        {"chunked, cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\n12", true, State::Failed, 200,
         "12"},
        {"bare line feeds", "HTTP/1.1 404 Not Found\nContent-Length: 4\n\nNein", false, State::Complete, 404, "Nein"},
        {"no reason phrase", "HTTP/1.1 503\r\nContent-Length: 1\r\n\r\nx", false, State::Complete, 503, "x"},
        {"interim answer skipped", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", false,
         State::Complete, 200, "ok"},
        {"no content", "HTTP/1.1 204 No Content\r\n\r\n", false, State::Complete, 204, ""},
        {"closed before the status", "HTTP/1.1 20", true, State::Failed, 0, ""},
        {"closed without a byte", "", true, State::Failed, 0, ""},
        {"closed in the headers", "HTTP/1.1 200 OK\r\nContent-Len", true, State::Failed, 200, ""},
        {"not HTTP", "SSH-2.0-OpenSSH\r\n", false, State::Failed, 0, ""},
        {"bad status", "HTTP/1.1 2x0 OK\r\n", false, State::Failed, 0, ""},
        {"bad length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false, State::Failed, 200, ""},
        {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false, State::Failed, 200,
         ""},
        {"header without a colon", "HTTP/1.1 200 OK\r\nBroken\r\n\r\n", false, State::Failed, 200, ""},
    };
    for (const Case& c : cases) {
        // Pieces of 1 split every line end and number between calls, 3 makes uneven cuts, and 1000
        // is longer than any answer here, so it arrives in one call. The outcome must not depend
        // on the cuts.
        for (const int piece : {1, 3, 1000}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            const Outcome outcome = read(c.answer, piece, c.close);
            EXPECT_EQ(outcome.state, c.state);
            EXPECT_EQ(outcome.status, c.status);
            EXPECT_EQ(outcome.body, c.body);
        }
    }
}

TEST(HttpAnswerReading, HeadersAreKeptInOrderWithLowerCaseNames)
{
    HttpAnswerReader reader;
    reader.append("HTTP/1.1 200 OK\r\nContent-Type:  text/plain \r\nX-A: 1\r\nContent-Length: 0\r\n\r\n");
    ASSERT_EQ(reader.state(), State::Complete);
    // Blanks around a value are dropped and names are put in lower case. A list of pairs keeps the
    // order of arrival.
    const QList<std::pair<QByteArray, QByteArray>> expected = {
        {"content-type", "text/plain"}, {"x-a", "1"}, {"content-length", "0"}};
    EXPECT_EQ(reader.headers(), expected);
}

TEST(HttpAnswerReading, AFailureSaysWhy)
{
    HttpAnswerReader reader;
    // Two of five announced bytes arrive before the close. The "345" appended at the end would
    // make up the count, yet the state has to stay Failed.
    reader.append("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n12");
    EXPECT_EQ(reader.finish(), State::Failed);
    EXPECT_EQ(reader.errorText(), QStringLiteral("Die Verbindung wurde vor dem Ende der Antwort getrennt."));
    // Nothing changes a finished answer.
    EXPECT_EQ(reader.append("345"), State::Failed);
}

} // namespace
