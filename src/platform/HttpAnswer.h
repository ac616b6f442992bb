#pragma once

#include <QByteArray>

// A complete HTTP answer, whatever its status.
struct HttpAnswer
{
    int status = 0;
    // Empty when the request wrote its body to an output device.
    QByteArray body;
    // The Content-Type header, empty when the answer had none.
    QByteArray contentType;
    // The address of the answer that arrived, after any redirects.
    QByteArray effectiveUrl;
};
