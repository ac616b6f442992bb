/*
 * Notes each address to open and reports success, opening nothing.
 */
#include "testkit/FakeUrlOpener.h"

FakeUrlOpener::~FakeUrlOpener() = default;

bool FakeUrlOpener::openUrl(const QUrl& url)
{
    m_opened.append(url);
    return true;
}
