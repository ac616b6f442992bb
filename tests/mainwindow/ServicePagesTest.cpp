/*
 * Checks that the addresses of the help document and the top-up page are built by appending to a
 * configurable base address.
 */
#include "mainwindow/ServicePages.h"

#include <gtest/gtest.h>

namespace {

TEST(ServicePageAddresses, FollowTheBaseAddress)
{
    struct Case
    {
        const char* base;
        const char* help;
        const char* topUp;
    };
    // A closing slash on the base makes no difference. The path "/service" must survive, whereas
    // resolving a relative address against it would replace that last part.
    const Case cases[] = {
        {"https://www.kvelta.net", "https://www.kvelta.net/download/desktopapp.pdf", "https://www.kvelta.net/"},
        {"https://www.kvelta.net/", "https://www.kvelta.net/download/desktopapp.pdf", "https://www.kvelta.net/"},
        {"http://127.0.0.1:8080/service", "http://127.0.0.1:8080/service/download/desktopapp.pdf",
         "http://127.0.0.1:8080/service/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        const QUrl base(QString::fromLatin1(c.base));
        EXPECT_EQ(ServicePages::helpDocument(base), QUrl(QString::fromLatin1(c.help)));
        EXPECT_EQ(ServicePages::topUp(base), QUrl(QString::fromLatin1(c.topUp)));
    }
}

} // namespace
