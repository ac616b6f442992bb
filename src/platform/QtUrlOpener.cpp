/*
 * Passes the URL to the desktop through QDesktopServices and returns its answer.
 */
#include "platform/QtUrlOpener.h"

#include <QDesktopServices>

QtUrlOpener::~QtUrlOpener() = default;

bool QtUrlOpener::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}
