#pragma once

#include <QString>

// Why a request got no complete answer. The kinds let each caller word its own message; detail is the
// system's or libcurl's reason (English), or the address for an invalid one.
struct HttpFailure
{
    enum class Kind
    {
        // Not an address of an allowed protocol with a host.
        InvalidAddress,
        // The request's time-out, or its time without data, passed; timeoutMs says which span.
        TimedOut,
        // The body is longer than the request allows.
        TooLarge,
        // The connection ended before the whole answer was in.
        Dropped,
        // What came back is no HTTP answer, or a broken one (redirect loops included).
        InvalidAnswer,
        // No connection to the server or the proxy: detail says why ("Connection refused").
        Connection,
        // The TLS handshake or the certificate check failed.
        Tls,
        // The output device took no more bytes.
        Output,
        Other
    };

    Kind kind = Kind::Other;
    QString detail;
    // For TimedOut: the span that passed.
    int timeoutMs = 0;
    // libcurl's result code, 0 where libcurl was not asked.
    int curlCode = 0;
};
