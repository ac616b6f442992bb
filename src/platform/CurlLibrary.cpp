#include "platform/CurlLibrary.h"

#include <curl/curl.h>

#include <mutex>

namespace CurlLibrary {

bool ensureInitialised()
{
    static std::once_flag once;
    static CURLcode result = CURLE_OK;
    // Never cleaned up: transfers may still end while static objects are destroyed at exit.
    std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
    return result == CURLE_OK;
}

} // namespace CurlLibrary
