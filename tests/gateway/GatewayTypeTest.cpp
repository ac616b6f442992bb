/*
 * Checks the table of gateway routes: the lookups by code, price index and menu row, the two
 * orders, the limits for each menu and the settings that switch a route on. Lookups return
 * pointers to table entries, and null stands for no route. The code ties the parts together: menu
 * rows start with it, and the lookup by row turns such a text back into its route.
 */
#include "gateway/GatewayType.h"
#include "core/Settings.h"
#include "testkit/SettingsTexts.h"
#include "testkit/TempDatabase.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Reduces routes to their codes so that a whole order can be compared at once. The pointers must
// not be null.
QStringList codes(const std::vector<const GatewayType*>& routes)
{
    QStringList list;
    for (const GatewayType* route : routes)
        list.append(route->code);
    return list;
}

TEST(GatewayTypeTable, PriceSocketsAndMenusHaveTheirOwnOrders)
{
    QStringList priceOrder;
    for (const GatewayType& route : GatewayType::inPriceOrder()) {
        priceOrder.append(route.code);
        // Compares addresses, so the lookup has to return the table entry itself and not an equal
        // copy.
        EXPECT_EQ(GatewayType::byPriceSocketIndex(route.priceSocketIndex), &route);
    }
    // By price index, 20 and 21 (5 and 6) come before 10 and 11 (7 and 8); the menu sorts by the
    // number of the code.
    EXPECT_EQ(priceOrder, (QStringList{"1", "2", "3", "4", "20", "21", "10", "11"}));
    EXPECT_EQ(codes(GatewayType::inMenuOrder()), (QStringList{"1", "2", "3", "4", "10", "11", "20", "21"}));
    // Indexes run from 1 to 8, so 0 and 9 are the nearest values outside.
    EXPECT_EQ(GatewayType::byPriceSocketIndex(0), nullptr);
    EXPECT_EQ(GatewayType::byPriceSocketIndex(9), nullptr);
}

TEST(GatewayTypeTable, RoutePropertiesAndLabels)
{
    struct Case
    {
        const char* code;
        int index;
        const char* label;
        int standardLimit;
        // 0 means that the mass menu does not offer the route, as for 21.
        int massLimit;
        bool schedulable;
    };
    const Case cases[] = {
        {"1", 1, "1 - DE mit Absender - ", 1071, 160, false},
        {"2", 2, "2 - Int. mit Absender - ", 1071, 160, false},
        {"3", 3, "3 - DE ohne Absender - ", 160, 160, false},
        {"4", 4, "4 - Int. ohne Absender - ", 160, 160, false},
        {"20", 5, "20 - SMART DE ohne Absender - ", 1071, 160, false},
        {"21", 6, "21 - SMART ohne Absender - ", 160, 0, false},
        {"10", 7, "10 - High Quality DE mit Absender - ", 1071, 160, true},
        {"11", 8, "11 - High Quality Int. mit Absender - ", 1071, 160, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const GatewayType* route = GatewayType::byCode(QString::fromLatin1(c.code));
        ASSERT_NE(route, nullptr);
        EXPECT_EQ(route->priceSocketIndex, c.index);
        EXPECT_EQ(route->label(), QString::fromLatin1(c.label));
        EXPECT_EQ(route->limit(GatewayType::Menu::Standard), c.standardLimit);
        EXPECT_EQ(route->limit(GatewayType::Menu::Mass), c.massLimit);
        EXPECT_EQ(route->isOffered(GatewayType::Menu::Mass), c.massLimit > 0);
        EXPECT_EQ(route->schedulable, c.schedulable);
        // The lookup by code has to agree with the field; an unknown or empty code counts as not
        // schedulable.
        EXPECT_EQ(GatewayType::isSchedulable(route->code), c.schedulable);
    }
    EXPECT_EQ(GatewayType::byCode(QStringLiteral("5")), nullptr);
    EXPECT_FALSE(GatewayType::isSchedulable(QString()));
}

// Switches on one flag at a time and asks every route, so two routes sharing a flag would show.
// The settings are new in each pass and must start with all flags off.
TEST(GatewayTypeTable, EachRouteHasItsOwnFlag)
{
    for (const GatewayType& route : GatewayType::inPriceOrder()) {
        SCOPED_TRACE(route.code.toStdString());
        SettingsValues settings;
        settings.setUseGateway(route.flag, true);
        for (const GatewayType& other : GatewayType::inPriceOrder())
            EXPECT_EQ(other.isEnabled(settings), &other == &route) << other.code.toStdString();
    }
}

TEST(GatewayTypeTable, OnlyTrueInAnyCaseEnablesARoute)
{
    const struct
    {
        const char* flag;
        // Only the letter case is free: "1" and "yes" do not count, and " true" is not trimmed.
        bool on;
    } cases[] = {{"True", true},   {"true", true}, {"TRUE", true}, {"", false},
                 {"false", false}, {"1", false},   {"yes", false}, {" true", false}};
    const GatewayType& route = *GatewayType::byCode(QStringLiteral("10"));
    TempDatabase db;
    Settings settings(db.db());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        // Goes through the stored text instead of setUseGateway(), because the reading of that
        // text is what is tested here.
        ASSERT_TRUE(
            SettingsTexts::store(db.db(), settings, {{QStringLiteral("use_gateway10"), QString::fromLatin1(c.flag)}}));
        EXPECT_EQ(route.isEnabled(settings.values()), c.on);
    }
}

// A code of one digit needs a blank after it: "1 - DE" starts with "1 " and is route 1, while "1"
// is too short and "1-" has no blank. A code of two digits fills both places, so "11" alone is
// enough and "12 - x" finds nothing.
TEST(GatewayTypeTable, MenuRowsAreRecognisedByTheirFirstTwoCharacters)
{
    struct Case
    {
        const char* row;
        const char* standard; // nullptr: no route
        const char* mass;
    };
    const Case cases[] = {
        {"1 - DE mit Absender - 7.9 ct / SMS", "1", "1"},
        {"2 - x", "2", "2"},
        {"3 ", "3", "3"},
        {"4 - x", "4", "4"},
        {"10 - High Quality", "10", "10"},
        {"11", "11", "11"},
        {"20 - SMART", "20", "20"},
        {"21 - SMART", "21", nullptr},
        {"", nullptr, nullptr},
        {"1", nullptr, nullptr},
        {"1-", nullptr, nullptr},
        {"12 - x", nullptr, nullptr},
        {"5 - x", nullptr, nullptr},
        {" 1", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const QString row = QString::fromLatin1(c.row);
        const GatewayType* standard = GatewayType::byMenuRow(row, GatewayType::Menu::Standard);
        // The menu matters as well as the text: the row of route 21 gives a route in the standard
        // menu and null here.
        const GatewayType* mass = GatewayType::byMenuRow(row, GatewayType::Menu::Mass);
        // Null becomes an empty string on both sides, so a missing route compares like a code.
        EXPECT_EQ(standard ? standard->code : QString(), QString::fromLatin1(c.standard ? c.standard : ""));
        EXPECT_EQ(mass ? mass->code : QString(), QString::fromLatin1(c.mass ? c.mass : ""));
    }
}

} // namespace
