#pragma once

#include <QUrl>

// The service's pages that the Help menu opens in the browser, below the service's base address.
namespace ServicePages {

// The help document: the base address followed by "/download/desktopapp.pdf".
[[nodiscard]] QUrl helpDocument(const QUrl& serviceBaseUrl);
// The home page, where the account is topped up: the base address followed by "/".
[[nodiscard]] QUrl topUp(const QUrl& serviceBaseUrl);

} // namespace ServicePages
