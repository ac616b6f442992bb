/*
 * Judges an address by its parsed scheme and host, first whether a download may use it at all,
 * then which protocols the transfer may speak. Both entry points parse the text anew, so neither
 * needs the other to have run.
 */
#include "support/DownloadAddress.h"

#include "platform/HostAddress.h"

#include <QUrl>

namespace {

bool isLoopbackHttp(const QUrl& url)
{
    if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0)
        return false;
    return HostAddress::isLoopback(url.host());
}

bool isHttps(const QUrl& url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && !url.host().isEmpty();
}

} // namespace

bool DownloadAddress::isAllowed(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    return isHttps(url) || isLoopbackHttp(url);
}

QByteArray DownloadAddress::protocols(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    // A text that does not parse still gets "https", the narrower of the two sets.
    return url.isValid() && isLoopbackHttp(url) ? QByteArrayLiteral("http,https") : QByteArrayLiteral("https");
}
