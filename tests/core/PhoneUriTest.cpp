/*
 * Checks how a telephone number is taken out of a tel: or sms: address, and which program argument
 * supplies it. A table of addresses runs through PhoneUri::number, then a few argument lists run
 * through PhoneUri::fromArguments.
 */
#include "core/PhoneUri.h"

#include <gtest/gtest.h>

namespace {

TEST(PhoneUriParsing, TakesTheNumberOfTelAndTheFirstReceiverOfSms)
{
    struct Case
    {
        const char* name;
        const char* address;
        // nullopt stands for an address that is neither tel nor sms; an empty text for one that
        // is, but names no number, such as "tel:".
        std::optional<const char*> number;
    };
    const Case cases[] = {
        {"global tel", "tel:+49-111-222-333", "+49-111-222-333"},
        {"tel with blanks as typed", "tel:+49 111 222-333", "+49 111 222-333"},
        {"scheme in capitals", "TEL:0111222333", "0111222333"},
        {"parameters dropped", "tel:0111222;phone-context=+49;ext=12", "0111222"},
        {"percent-encoded blanks", "tel:+49%20111%20222", "+49 111 222"},
        {"dots are visual separators", "tel:+49.111.222.333", "+49111222333"},
        {"sms one receiver", "sms:+49111222333", "+49111222333"},
        {"sms first of several", "sms:+49111,+49444;x=1,+49555", "+49111"},
        {"sms body ignored", "sms:0111-222?body=Hallo%2C%20Welt", "0111-222"},
        {"sms receiver with parameter and body", "sms:0111;p=1?body=x", "0111"},
        {"sms without receiver", "sms:?body=Hallo", ""},
        {"empty tel", "tel:", ""},
        {"other scheme", "mailto:info@kvelta.net", std::nullopt},
        {"no scheme", "0111222333", std::nullopt},
        {"a file", "/home/user/backup_kvelta.pref", std::nullopt},
        {"scheme only as prefix", "telephone:0111", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QString> number = PhoneUri::number(QString::fromUtf8(c.address));
        // A mismatch has to end the test here: the comparison below dereferences c.number, which
        // may be done only when it holds a value too.
        ASSERT_EQ(number.has_value(), c.number.has_value());
        if (number) {
            EXPECT_EQ(*number, QString::fromUtf8(*c.number));
        }
    }
}

TEST(PhoneUriParsing, TheFirstAddressAmongTheArgumentsCounts)
{
    // "--verbose" is passed over as no address, and "sms:0222" wins over the later tel address:
    // the order decides, not the scheme.
    EXPECT_EQ(
        PhoneUri::fromArguments({QStringLiteral("--verbose"), QStringLiteral("sms:0222"), QStringLiteral("tel:0333")}),
        std::optional<QString>(QStringLiteral("0222")));
    EXPECT_EQ(PhoneUri::fromArguments({QStringLiteral("foo")}), std::nullopt);
    EXPECT_EQ(PhoneUri::fromArguments({}), std::nullopt);
}

} // namespace
