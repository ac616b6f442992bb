/*
 * Checks how the gateway's text answers about price and credit become numbers and lines for the
 * user, and which routes a menu lists. A price answer gives a row text and, unless it is a count
 * of remaining SMS, the price in cents. Text that does not read as a number counts as 0 and is not
 * reported as an error. The credit label follows the default locale while the price row keeps its
 * decimal point, so the tests set the locale themselves.
 */
#include "core/SettingsValues.h"
#include "gateway/AnswerNumber.h"
#include "gateway/CreditAnswer.h"
#include "gateway/GatewayType.h"
#include "gateway/PriceAnswer.h"
#include "gateway/PriceText.h"
#include "gateway/RouteMenu.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// Runs a test in one locale and restores the default.
class LocaleScope
{
public:
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    // Runs also when a failed ASSERT leaves the test early, so the next test does not inherit the
    // locale.
    ~LocaleScope() { QLocale::setDefault(m_saved); }

private:
    // Default-constructed before the constructor's body runs, so it holds the default locale from
    // before the change.
    QLocale m_saved;
};

TEST(CreditAnswerText, CountsTenThousandthsOfAEuroInTheUsersFormat)
{
    struct Case
    {
        const char* answer;
        const char* german;
        const char* english;
    };
    // The answer is divided by 10000 and rounded to two places: 123456 is 12.3456 and shows as
    // 12,35. 99999999 rounds up to 10000,00 and gets no thousands separator.
    const Case cases[] = {
        {"123456", "12,35 Euro", "12.35 Euro"},   {"0", "0,00 Euro", "0.00 Euro"},
        {"", "0,00 Euro", "0.00 Euro"},           {"Fehler", "0,00 Euro", "0.00 Euro"},
        {"123456\n", "12,35 Euro", "12.35 Euro"}, {"99999999", "10000,00 Euro", "10000.00 Euro"},
        {"12345.6", "1,23 Euro", "1.23 Euro"},    {"-5000", "-0,50 Euro", "-0.50 Euro"},
        {"12,5", "0,00 Euro", "0.00 Euro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        {
            // The inner block puts the old locale back before the English one is set.
            LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
            EXPECT_EQ(CreditAnswer::labelText(QString::fromLatin1(c.answer)), QString::fromLatin1(c.german));
        }
        LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(CreditAnswer::labelText(QString::fromLatin1(c.answer)), QString::fromLatin1(c.english));
    }
}

TEST(PriceAnswerRow, PriceOrRemainingSms)
{
    struct Case
    {
        const char* name;
        const char* route;
        const char* answer;
        const char* row;
        // False for a count of remaining SMS, where centsPerSms stays empty.
        bool isPrice;
    };
    // A bare number is divided by 100 to give cents, so 790 is 7.9 ct. A number after an opening
    // bracket is a count instead and ends at the next character that is no digit: "(5(6)" gives 5.
    // "7,5" is read up to the comma, as 7, and gives 0.07 ct.
    const Case cases[] = {
        {"price in tenths of a cent", "1", "790", "1 - DE mit Absender - 7.9 ct / SMS", true},
        {"whole cents", "2", "800", "2 - Int. mit Absender - 8 ct / SMS", true},
        {"remaining SMS", "2", "(250)", "2 - Int. mit Absender - 250 verbleibende SMS", false},
        {"text before the bracket", "3", "Rest (12) SMS", "3 - DE ohne Absender - 12 verbleibende SMS", false},
        {"no closing bracket", "4", "(77", "4 - Int. ohne Absender - 77 verbleibende SMS", false},
        {"second opening bracket ends it", "10", "(5(6)", "10 - High Quality DE mit Absender - 5 verbleibende SMS",
         false},
        {"empty answer is a price of 0", "11", "", "11 - High Quality Int. mit Absender - 0 ct / SMS", true},
        {"error text is a price of 0", "20", "Fehler", "20 - SMART DE ohne Absender - 0 ct / SMS", true},
        {"error page is a price of 0", "21", "<html><body>Error</body></html>", "21 - SMART ohne Absender - 0 ct / SMS",
         true},
        {"decimal comma reads to the comma", "1", "7,5", "1 - DE mit Absender - 0.07 ct / SMS", true},
    };
    // Set to German to show that the price keeps its point: the row says 7.9 and not 7,9.
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PriceAnswer answer =
            PriceAnswer::read(*GatewayType::byCode(QString::fromLatin1(c.route)), QString::fromUtf8(c.answer));
        EXPECT_EQ(answer.rowText, QString::fromUtf8(c.row));
        // Has to stop the test on a mismatch, because the next step dereferences the optional.
        ASSERT_EQ(answer.centsPerSms.has_value(), c.isPrice);
        if (c.isPrice) {
            EXPECT_EQ(*answer.centsPerSms, PriceText::centsPerSms(QString::fromUtf8(c.answer)));
        }
    }
}

// Covers answers that a plain conversion to double would turn into huge or negative prices. An
// exponent voids the whole number, so "1e300" is 0 and not 1, whereas a blank simply ends it, so
// "790 ct" is still 790.
TEST(HostileNumbers, OnlyAShortNumberIsACreditOrAPriceAndNoPriceIsNegative)
{
    struct Case
    {
        const char* name;
        QString answer;
        const char* row;
        // The cost of two SMS, as 2 is the count passed to PriceText::cents() below.
        const char* cents;
        const char* credit;
    };
    const QString digits = QString(500000, QLatin1Char('9'));
    // Fifteen digits are still read and sixteen give 0. 100000000000000 is thus 1000000000000 ct
    // for one SMS, twice that for two, and 10000000000,00 Euro as credit. "-790" gives a price of
    // 0, but a credit may be negative: -0.079 shows as -0,08. Two leading blanks are accepted, a
    // hundred are not.
    const Case cases[] = {
        {"exponent", QStringLiteral("1e300"), "1 - DE mit Absender - 0 ct / SMS", "0", "0,00 Euro"},
        {"largest exponent", QStringLiteral("1e308"), "1 - DE mit Absender - 0 ct / SMS", "0", "0,00 Euro"},
        {"upper-case exponent", QStringLiteral("7.9E2"), "1 - DE mit Absender - 0 ct / SMS", "0", "0,00 Euro"},
        {"negative", QStringLiteral("-790"), "1 - DE mit Absender - 0 ct / SMS", "0", "-0,08 Euro"},
        {"half a megabyte of digits", digits, "1 - DE mit Absender - 0 ct / SMS", "0", "0,00 Euro"},
        {"sixteen digits", QStringLiteral("1234567890123456"), "1 - DE mit Absender - 0 ct / SMS", "0", "0,00 Euro"},
        {"digits after many blanks", QString(100, QLatin1Char(' ')) + QStringLiteral("790"),
         "1 - DE mit Absender - 0 ct / SMS", "0", "0,00 Euro"},
        {"fifteen digits", QStringLiteral("100000000000000"), "1 - DE mit Absender - 1000000000000 ct / SMS",
         "2000000000000", "10000000000,00 Euro"},
        {"blanks and a sign first", QStringLiteral("  +790"), "1 - DE mit Absender - 7.9 ct / SMS", "15.8",
         "0,08 Euro"},
        {"text after the number", QStringLiteral("790 ct\n") + digits, "1 - DE mit Absender - 7.9 ct / SMS", "15.8",
         "0,08 Euro"},
        {"decimals", QStringLiteral("0.079"), "1 - DE mit Absender - 0.00079 ct / SMS", "0.00158", "0,00 Euro"},
    };
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PriceAnswer answer = PriceAnswer::read(*GatewayType::byCode(QStringLiteral("1")), c.answer);
        EXPECT_EQ(answer.rowText.toStdString(), c.row);
        // The counters read the price taken from the answer once.
        ASSERT_TRUE(answer.centsPerSms.has_value());
        EXPECT_EQ(PriceText::cents(*answer.centsPerSms, 2).toStdString(), c.cents);
        EXPECT_EQ(CreditAnswer::labelText(c.answer).toStdString(), c.credit);
    }
}

TEST(AnswerNumbers, ReadExactlyAsTheCLocaleReadsThem)
{
    // No entry has more than fifteen digits, the longest number that is accepted, and zeros at
    // either end count too.
    for (const char* answer :
         {"0", "790", "0.079", "0.1", "7.9", "1234.5", "000790", "+0.3", "-0.3", "-0", "99999.9999999999",
          "0.00000000000001", "123456789012345", "1.00000000000001", "450359962737.049", "0.30000000000000"}) {
        SCOPED_TRACE(answer);
        const double expected = QLocale::c().toDouble(QLatin1String(answer));
        const std::optional<double> read = AnswerNumber::read(QString::fromLatin1(answer), AnswerNumber::Sign::Any);
        ASSERT_TRUE(read.has_value());
        // The same double, bit for bit (but -0 reads as 0).
        EXPECT_EQ(*read, expected == 0.0 ? 0.0 : expected);
        // Needed as a check of its own because -0.0 compares equal to 0.0, so the line above
        // cannot tell them apart.
        EXPECT_FALSE(std::signbit(*read) && *read == 0.0);
    }
}

// A count is kept as text, so its length does not make it invalid; only its first digits and an
// ellipsis are shown, which keeps the row short.
TEST(HostileNumbers, ARemainingCountIsShownShort)
{
    const PriceAnswer answer =
        PriceAnswer::read(*GatewayType::byCode(QStringLiteral("2")),
                          QLatin1Char('(') + QString(100000, QLatin1Char('7')) + QLatin1Char(')'));
    EXPECT_EQ(answer.rowText, QStringLiteral("2 - Int. mit Absender - 77777777777777777777… verbleibende SMS"));
    EXPECT_FALSE(answer.centsPerSms);
}

TEST(RouteMenuRows, EnabledRoutesInMenuOrderAnd21InTheStandardMenuOnly)
{
    SettingsValues settings;
    for (const GatewayType& route : GatewayType::inPriceOrder())
        settings.setUseGateway(route.flag, true);
    // The menu decides which routes appear and in what order; the caller supplies the text for
    // each.
    const auto rowText = [](const GatewayType& route) { return QStringLiteral("row ") + route.code; };

    EXPECT_EQ(RouteMenu::rows(settings, GatewayType::Menu::Standard, rowText),
              (QStringList{"row 1", "row 2", "row 3", "row 4", "row 10", "row 11", "row 20", "row 21"}));
    EXPECT_EQ(RouteMenu::rows(settings, GatewayType::Menu::Mass, rowText),
              (QStringList{"row 1", "row 2", "row 3", "row 4", "row 10", "row 11", "row 20"}));

    // Switching off 2 and 10 takes out just their rows, and the others keep their order.
    settings.setUseGateway(RouteFlag::Gateway2, false);
    settings.setUseGateway(RouteFlag::Gateway10, false);
    settings.setUseGateway(RouteFlag::Gateway20, true);
    EXPECT_EQ(RouteMenu::rows(settings, GatewayType::Menu::Standard, rowText),
              (QStringList{"row 1", "row 3", "row 4", "row 11", "row 20", "row 21"}));
}

TEST(RouteMenuRows, OnlyRoute21LeavesTheMassMenuEmpty)
{
    SettingsValues settings;
    settings.setUseGateway(RouteFlag::Gateway21, true);
    // An empty text still makes a row: the standard menu then holds one empty entry, which differs
    // from the empty list of the mass menu.
    const auto rowText = [](const GatewayType&) { return QString(); };
    EXPECT_EQ(RouteMenu::rows(settings, GatewayType::Menu::Standard, rowText), QStringList{QString()});
    EXPECT_TRUE(RouteMenu::rows(settings, GatewayType::Menu::Mass, rowText).isEmpty());
}

} // namespace
