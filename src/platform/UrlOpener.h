#pragma once

#include <QUrl>

// Hands an address to the desktop's browser or mail program.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;

    virtual bool openUrl(const QUrl& url) = 0;
};
