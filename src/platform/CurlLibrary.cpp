#include "platform/CurlLibrary.h"

#include "BuildSettings.h"

#include <dlfcn.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace CurlLibrary {

namespace {

Functions functions{};
std::atomic<bool> settled{false};

// Emits settled once libcurl is loaded; a connection to a receiver's slot crosses threads by Qt's own queue,
// which drops what is queued for a receiver destroyed before it runs.
class Loading : public QObject
{
    Q_OBJECT

signals:
    void done(bool initialised);
};

Loading& loading()
{
    // Never destroyed: a transfer may still be loading while static objects are destroyed at exit.
    static auto* instance = new Loading;
    return *instance;
}

template <typename Function> bool find(void* library, Function& function, const char* name)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

bool load()
{
    // Kept loaded for the rest of the process, and never cleaned up: transfers may still end while static
    // objects are destroyed at exit.
    void* library = dlopen(BuildSettings::CurlLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return false;
    Functions& f = functions;
    const bool found =
        find(library, f.global_init, "curl_global_init") && find(library, f.free, "curl_free") &&
        find(library, f.slist_append, "curl_slist_append") && find(library, f.slist_free_all, "curl_slist_free_all") &&
        find(library, f.easy_init, "curl_easy_init") && find(library, f.easy_setopt, "curl_easy_setopt") &&
        find(library, f.easy_getinfo, "curl_easy_getinfo") && find(library, f.easy_perform, "curl_easy_perform") &&
        find(library, f.easy_cleanup, "curl_easy_cleanup") && find(library, f.easy_strerror, "curl_easy_strerror") &&
        find(library, f.multi_init, "curl_multi_init") && find(library, f.multi_setopt, "curl_multi_setopt") &&
        find(library, f.multi_add_handle, "curl_multi_add_handle") &&
        find(library, f.multi_remove_handle, "curl_multi_remove_handle") &&
        find(library, f.multi_socket_action, "curl_multi_socket_action") &&
        find(library, f.multi_info_read, "curl_multi_info_read") &&
        find(library, f.multi_cleanup, "curl_multi_cleanup") && find(library, f.url, "curl_url") &&
        find(library, f.url_set, "curl_url_set") && find(library, f.url_get, "curl_url_get") &&
        find(library, f.url_cleanup, "curl_url_cleanup");
    return found && f.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

} // namespace

bool ensureInitialised()
{
    static std::once_flag once;
    static bool initialised = false;
    std::call_once(once, [] {
        initialised = load();
        settled = true;
    });
    return initialised;
}

bool isSettled()
{
    return settled;
}

const Functions& api()
{
    return functions;
}

void whenSettled(QObject* receiver, std::function<void(bool)> ready)
{
    // Connected before looking: a loading that ends in between still reaches the receiver, and only once,
    // though it may be told both ways (both run on the receiver's thread).
    auto connection = std::make_shared<QMetaObject::Connection>();
    auto told = std::make_shared<bool>(false);
    auto once = [connection, told, ready = std::move(ready)](bool initialised) {
        QObject::disconnect(*connection);
        if (*told)
            return;
        *told = true;
        ready(initialised);
    };
    *connection = QObject::connect(&loading(), &Loading::done, receiver, once, Qt::QueuedConnection);
    if (isSettled()) {
        QObject::disconnect(*connection);
        QMetaObject::invokeMethod(
            receiver, [once] { once(ensureInitialised()); }, Qt::QueuedConnection);
        return;
    }
    static std::once_flag started;
    std::call_once(started, [] { std::thread([] { emit loading().done(ensureInitialised()); }).detach(); });
}

} // namespace CurlLibrary

#include "CurlLibrary.moc"
