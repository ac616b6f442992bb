/*
 * Runs a table of settings through MailServer::fromSetting and compares the resulting host and
 * port.
 */
#include "platform/MailServer.h"

#include <gtest/gtest.h>

namespace {

TEST(MailServerSetting, HostAloneMeansPort25)
{
    const struct
    {
        const char* setting;
        const char* host;
        // A port counts only as plain digits in range: 0, 70000, +25 and x leave the whole text as
        // host, with port 25. IPv6 needs brackets to carry a port.
        int port;
    } cases[] = {
        {"mail.kvelta.net", "mail.kvelta.net", 25},
        {" mail.kvelta.net ", "mail.kvelta.net", 25},
        {"127.0.0.1:2525", "127.0.0.1", 2525},
        {"localhost:587", "localhost", 587},
        {"::1", "::1", 25},
        {"[::1]", "::1", 25},
        {"[::1]:2525", "::1", 2525},
        {"mail.kvelta.net:0", "mail.kvelta.net:0", 25},
        {"mail.kvelta.net:70000", "mail.kvelta.net:70000", 25},
        {"mail.kvelta.net:+25", "mail.kvelta.net:+25", 25},
        {"mail.kvelta.net:x", "mail.kvelta.net:x", 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        const MailServer server = MailServer::fromSetting(QString::fromUtf8(c.setting));
        EXPECT_EQ(server.host, QString::fromUtf8(c.host));
        EXPECT_EQ(server.port, c.port);
    }
}

} // namespace
