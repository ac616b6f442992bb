/*
 * Declares the URL opener that works through Qt's desktop services.
 */
#pragma once

#include "platform/UrlOpener.h"

class QtUrlOpener : public UrlOpener
{
public:
    QtUrlOpener() = default;
    ~QtUrlOpener() override;

    bool openUrl(const QUrl& url) override;
};
