#pragma once

#include <QByteArray>

class QIODevice;

// What one HTTP GET asks for. The address goes to the wire byte for byte: it is never passed through
// QUrl, which would rewrite escapes such as "%5F". Values inside it must already be percent-encoded.
struct HttpRequest
{
    static constexpr qint64 unlimited = -1;

    // "http://" or "https://", a host, and the rest exactly as it is to be sent.
    QByteArray url;
    // The whole request (connection, sending, the answer) must end within this time; 0 for no limit.
    int timeoutMs = 60000;
    // A request that receives no data for this long fails, and so does one that cannot connect in this
    // time; 0 for no such limit. libcurl checks it in whole seconds.
    int noDataTimeoutMs = 0;
    // An answer body longer than this fails as too large; unlimited to take any size.
    qint64 maxBodyBytes = 1024 * 1024;
    // Redirects are not followed unless this is above 0; then at most this many.
    int maxRedirects = 0;
    // The protocols the request and any redirect may use, as libcurl names them.
    QByteArray protocols = "http,https";
    // A new connection that is closed after this request: the request goes out exactly once, never
    // again on a connection that another request left open, and it is never repeated.
    bool freshConnection = false;
    // Where the body goes instead of the answer's memory; not owned, must stay open until the request ends.
    QIODevice* output = nullptr;
};
