#pragma once

#include <QObject>

#include <curl/curl.h>

#include <functional>

// libcurl, loaded when the first transfer needs it rather than with the program: it and the libraries it
// brings along take longer to load than the main window takes to show, and the first request is sent only
// once the window is up. Every transfer (HTTP and mail) calls libcurl through api().
namespace CurlLibrary {

struct Functions
{
    decltype(&curl_global_init) global_init;
    decltype(&curl_free) free;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_perform) easy_perform;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_setopt) multi_setopt;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_socket_action) multi_socket_action;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_url) url;
    decltype(&curl_url_set) url_set;
    decltype(&curl_url_get) url_get;
    decltype(&curl_url_cleanup) url_cleanup;
};

// Loads libcurl and runs curl_global_init, once per process, whichever thread comes first; a thread that
// comes meanwhile waits. False when libcurl could not be loaded or set up.
[[nodiscard]] bool ensureInitialised();
// Whether ensureInitialised() would answer at once.
[[nodiscard]] bool isSettled();
// libcurl's functions: only after ensureInitialised() returned true.
[[nodiscard]] const Functions& api();

// Calls ready(ensureInitialised()) on the receiver's thread from its event loop once libcurl is loaded, having
// started the loading on a thread of its own where nobody loads it yet; never if the receiver is gone by then.
// For a thread that must not wait for the loading (a window's).
void whenSettled(QObject* receiver, std::function<void(bool)> ready);

} // namespace CurlLibrary
