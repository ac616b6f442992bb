/*
 * Checks how a host text is classed as IPv4, IPv6 or neither, and whether it means this machine,
 * purely from its spelling. Names are neither, so even "localhost" is not loopback here.
 */
#include "platform/HostAddress.h"

#include <gtest/gtest.h>

namespace {

TEST(HostAddressReading, TellsAddressesFromNamesAndFindsThisMachine)
{
    using Family = HostAddress::Family;
    struct Case
    {
        const char* host;
        Family family;
        bool loopback;
    } cases[] = {
        {"127.0.0.1", Family::IPv4, true},
        {"127.200.1.9", Family::IPv4, true},
        {"10.0.0.1", Family::IPv4, false},
        {"::1", Family::IPv6, true},
        {"0:0:0:0:0:0:0:1", Family::IPv6, true},
        {"::ffff:127.0.0.1", Family::IPv6, true},
        {"::ffff:10.0.0.1", Family::IPv6, false},
        {"fe80::1%eth0", Family::IPv6, false},
        {"2001:db8::5", Family::IPv6, false},
        // Names, and what is neither a name nor an address here.
        {"localhost", Family::None, false},
        {"mail.kvelta.net", Family::None, false},
        {"127.0.0.1.example.com", Family::None, false},
        {"1.2.3.4.5", Family::None, false},
        {"256.0.0.1", Family::None, false},
        {"[::1]", Family::None, false},
        {" 127.0.0.1", Family::None, false},
        {"::1%", Family::None, false},
        {"%eth0", Family::None, false},
        {"127.0.0.1\xc3\xa4", Family::None, false},
        {"", Family::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(HostAddress::family(QString::fromUtf8(c.host)), c.family);
        EXPECT_EQ(HostAddress::isLoopback(QString::fromUtf8(c.host)), c.loopback);
    }
    // Tested apart from the table, whose C strings would end at the NUL and so look like the valid
    // address.
    EXPECT_EQ(HostAddress::family(QStringLiteral("127.0.0.1") + QChar(u'\0')), Family::None);
}

} // namespace
