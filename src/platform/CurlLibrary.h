#pragma once

// libcurl's process-wide set-up, shared by every transfer (HTTP and mail).
namespace CurlLibrary {

// Runs curl_global_init once per process, whichever thread comes first; false when it failed.
[[nodiscard]] bool ensureInitialised();

} // namespace CurlLibrary
