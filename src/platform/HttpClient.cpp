/*
 * Offers an HTTP request in two forms: as an HttpReply object, or as a call that blocks until the
 * result is there.
 */
#include "platform/HttpClient.h"

#include "platform/CurlLibrary.h"
#include "platform/CurlTransfer.h"
#include "platform/HttpReply.h"

HttpReply* HttpClient::get(const HttpRequest& request, QObject* parent)
{
    return new HttpReply(request, parent);
}

HttpResult HttpClient::fetch(const HttpRequest& request)
{
    CurlTransfer transfer(request);
    // After a refusal the handle may be null or only partly set up, so it is not run.
    if (std::optional<HttpFailure> refused = transfer.prepare()) {
        HttpResult result;
        result.failure = std::move(refused);
        return result;
    }
    return transfer.takeResult(CurlLibrary::api().easy_perform(transfer.handle()));
}
