/*
 * Builds page addresses by appending a fixed path to the service's base address.
 */
#include "mainwindow/ServicePages.h"

namespace {

QUrl below(const QUrl& base, const QString& path)
{
    // Every trailing slash is dropped because path begins with its own; otherwise the address
    // would contain a double slash.
    QString address = base.toString();
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return QUrl(address + path);
}

} // namespace

namespace ServicePages {

QUrl helpDocument(const QUrl& serviceBaseUrl)
{
    return below(serviceBaseUrl, QStringLiteral("/download/desktopapp.pdf"));
}

QUrl topUp(const QUrl& serviceBaseUrl)
{
    return below(serviceBaseUrl, QStringLiteral("/"));
}

} // namespace ServicePages
