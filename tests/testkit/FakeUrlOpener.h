#pragma once

#include "platform/UrlOpener.h"

#include <QList>

// Records the addresses the program asks to open.
class FakeUrlOpener : public UrlOpener
{
public:
    FakeUrlOpener() = default;
    ~FakeUrlOpener() override;

    bool openUrl(const QUrl& url) override;
    [[nodiscard]] const QList<QUrl>& opened() const { return m_opened; }

private:
    QList<QUrl> m_opened;
};
