#pragma once

#include "platform/HttpRequest.h"
#include "platform/HttpResult.h"

class HttpReply;
class QObject;

// The program's one way to HTTP, over libcurl: certificates checked, the proxy taken from the
// environment as every other program does (http_proxy, https_proxy, no_proxy), redirects only where
// the request asks for them.
class HttpClient
{
public:
    // Starts an asynchronous GET on the calling thread's event loop; the reply belongs to parent.
    [[nodiscard]] static HttpReply* get(const HttpRequest& request, QObject* parent);
    // A GET that blocks the calling thread until it ends; the event loop does not run meanwhile, so the
    // request should carry a time-out or a time without data.
    [[nodiscard]] static HttpResult fetch(const HttpRequest& request);
};
