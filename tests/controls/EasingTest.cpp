/*
 * Checks a table of easing curves, reached by number through one function, and some of the curves
 * called directly. The table tests look at the ends, the middle, invalid numbers and known values,
 * and then tie the In, Out and InOut forms of a family to each other. The direct tests cover what
 * the table cannot reach, namely overshoot, amplitude and period with their default markers.
 */
#include "controls/AKEasing.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace AKCore;

namespace {

// With these values a curve runs from 100 to 270 while time goes from 0 to 250000.
constexpr double b = 100;
constexpr double c = 170;
constexpr double d = 250000;

struct Curve
{
    const char* name;
    int method;
    bool inOut;
    // Lands on b and b + c exactly, not merely within rounding.
    bool exactEnds;
};

// Rows stand in the order of their method numbers. From 1 on they come in threes, In, Out and
// InOut, which the mirror test uses to get from one form to the next.
const Curve curves[] = {
    {"linearTween", 0, false, false},     {"easeInQuad", 1, false, false},    {"easeOutQuad", 2, false, false},
    {"easeInOutQuad", 3, true, false},    {"easeInCubic", 4, false, false},   {"easeOutCubic", 5, false, false},
    {"easeInOutCubic", 6, true, false},   {"easeInQuart", 7, false, false},   {"easeOutQuart", 8, false, false},
    {"easeInOutQuart", 9, true, false},   {"easeInQuint", 10, false, false},  {"easeOutQuint", 11, false, false},
    {"easeInOutQuint", 12, true, false},  {"easeInSine", 13, false, false},   {"easeOutSine", 14, false, false},
    {"easeInOutSine", 15, true, false},   {"easeInExpo", 16, false, true},    {"easeOutExpo", 17, false, true},
    {"easeInOutExpo", 18, true, true},    {"easeInCirc", 19, false, false},   {"easeOutCirc", 20, false, false},
    {"easeInOutCirc", 21, true, false},   {"easeInElastic", 22, false, true}, {"easeOutElastic", 23, false, true},
    {"easeInOutElastic", 24, true, true}, {"easeInBack", 25, false, false},   {"easeOutBack", 26, false, false},
    {"easeInOutBack", 27, true, false},   {"easeInBounce", 28, false, false}, {"easeOutBounce", 29, false, false},
    {"easeInOutBounce", 30, true, false},
};

// Within the rounding of the last bits of the values involved.
constexpr double rounding = 1e-9;

} // namespace

TEST(EasingTable, EveryCurveStartsAtBeginningAndEndsAtBeginningPlusChange)
{
    static_assert(std::size(curves) == 31);
    for (const Curve& curve : curves) {
        SCOPED_TRACE(curve.name);
        // A falling curve and one without change must keep their ends too; zero is the delicate
        // case for formulas that divide by an amplitude.
        for (const double change : {c, -c, 0.0}) {
            SCOPED_TRACE(change);
            if (curve.exactEnds) {
                // Compared without tolerance: exponentials only approach their end, so exact
                // values here require the ends to be treated apart from the formula.
                EXPECT_EQ(getEaseValue(curve.method, 0, b, change, d), b);
                EXPECT_EQ(getEaseValue(curve.method, d, b, change, d), b + change);
            } else {
                EXPECT_NEAR(getEaseValue(curve.method, 0, b, change, d), b, rounding);
                EXPECT_NEAR(getEaseValue(curve.method, d, b, change, d), b + change, rounding);
            }
        }
    }
}

TEST(EasingTable, EveryInOutCurveIsHalfWayAtHalfTime)
{
    for (const Curve& curve : curves) {
        if (!curve.inOut)
            continue;
        SCOPED_TRACE(curve.name);
        EXPECT_NEAR(getEaseValue(curve.method, d / 2, b, c, d), b + c / 2, rounding);
    }
}

TEST(EasingTable, NumbersOutsideTheTableGiveZero)
{
    // The table ends at 30, so 31 is the first number past it. The result is a plain 0, not the
    // beginning value of 100.
    for (const int method : {-1, 31, 1000, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(method);
        EXPECT_EQ(getEaseValue(method, d / 3, b, c, d), 0.0);
        EXPECT_EQ(getEaseValue(method, 0, b, c, d), 0.0);
    }
}

TEST(EasingTable, KnownValues)
{
    struct Case
    {
        const char* name;
        double value;
        double expected;
    };
    // The expected values are worked out by hand from the fraction of time passed. Quad at half
    // time gives 100 + 170 * 0.25 = 142.5; easeOutQuad after a quarter gives 1 - (3/4)^2 = 7/16 of
    // the change; easeInExpo at half time gives 2^-5, or 1/32.
    const Case cases[] = {
        {"easeInQuad half way through a change of 170 from 100", getEaseValue(1, 1, 100, 170, 2), 142.5},
        {"easeInQuad a quarter in grows slowly", getEaseValue(1, d / 4, b, c, d), b + c / 16},
        {"easeOutQuad a quarter in", getEaseValue(2, d / 4, b, c, d), b + c * 7 / 16},
        {"linearTween a third in", getEaseValue(0, d / 3, b, c, d), b + c / 3},
        {"easeInCubic half way", getEaseValue(4, d / 2, b, c, d), b + c / 8},
        {"easeInQuart half way", getEaseValue(7, d / 2, b, c, d), b + c / 16},
        {"easeInQuint half way", getEaseValue(10, d / 2, b, c, d), b + c / 32},
        {"easeInSine a third in", getEaseValue(13, d / 3, b, c, d), b + c * (1 - std::sqrt(3.0) / 2)},
        {"easeInExpo half way", getEaseValue(16, d / 2, b, c, d), b + c / 32},
        {"easeInCirc half way", getEaseValue(19, d / 2, b, c, d), b + c * (1 - std::sqrt(0.75))},
        {"easeInElastic half way", getEaseValue(22, d / 2, b, c, d), b - c / 64},
        {"easeOutElastic half way", getEaseValue(23, d / 2, b, c, d), b + c + c / 64},
        {"easeInBack half way", getEaseValue(25, d / 2, b, c, d), b + c * 0.25 * (2.70158 * 0.5 - 1.70158)},
        {"easeOutBounce half way", getEaseValue(29, d / 2, b, c, d), b + c * 0.765625},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        EXPECT_NEAR(cs.value, cs.expected, rounding);
    }
}

// Each Out curve is its In curve turned about the middle, and each InOut curve (Back and Elastic aside,
// whose InOut has its own overshoot and period) is the In curve over the first half and the Out curve
// over the second. Checked at many points, this ties every formula to its partners.
TEST(EasingTable, OutMirrorsInAndInOutJoinsThem)
{
    struct Family
    {
        const char* name;
        int in;
        bool joined;
    };
    const Family families[] = {{"Quad", 1, true},   {"Cubic", 4, true},  {"Quart", 7, true}, {"Quint", 10, true},
                               {"Sine", 13, true},  {"Expo", 16, true},  {"Circ", 19, true}, {"Elastic", 22, false},
                               {"Back", 25, false}, {"Bounce", 28, true}};
    for (const Family& family : families) {
        SCOPED_TRACE(family.name);
        for (int step = 0; step <= 40; ++step) {
            const double t = d * step / 40;
            SCOPED_TRACE(step);
            const double out = getEaseValue(family.in + 1, t, b, c, d);
            // For Quad at a quarter of the time, In at three quarters is 195.625, which is 95.625
            // above the beginning; 270 - 95.625 = 174.375 is what Out must give.
            EXPECT_NEAR(out, b + c - (getEaseValue(family.in, d - t, b, c, d) - b), rounding);
            if (!family.joined)
                continue;
            const double inOut = getEaseValue(family.in + 2, t, b, c, d);
            // Both halves use half the change and half the duration. The midpoint itself goes to
            // the second half, where Out starts from 100 + 85 = 185.
            if (t < d / 2)
                EXPECT_NEAR(inOut, getEaseValue(family.in, t, b, c / 2, d / 2), rounding);
            else
                EXPECT_NEAR(inOut, getEaseValue(family.in + 1, t - d / 2, b + c / 2, c / 2, d / 2), rounding);
        }
    }
}

TEST(EasingCurves, BackOvershootsByAboutATenth)
{
    double lowest = b;
    double lowestAt = 0;
    double highest = b;
    double highestAt = 0;
    for (int step = 0; step <= 1000; ++step) {
        const double t = d * step / 1000;
        // Passing -1 asks for the default overshoot, which the last check shows to be 1.70158.
        const double in = easeInBack(t, b, c, d, -1);
        const double out = easeOutBack(t, b, c, d, -1);
        if (in < lowest) {
            lowest = in;
            lowestAt = t / d;
        }
        if (out > highest) {
            highest = out;
            highestAt = t / d;
        }
    }
    // A tenth of 170 is 17, so In dips to about 83 and Out rises to about 287, at mirrored times
    // of 0.42 and 0.58. A thousand steps place the extremes well within the tolerance of 0.01.
    EXPECT_NEAR(lowest, b - 0.1 * c, 0.001 * c);
    EXPECT_NEAR(lowestAt, 0.42, 0.01);
    EXPECT_NEAR(highest, b + 1.1 * c, 0.001 * c);
    EXPECT_NEAR(highestAt, 0.58, 0.01);
    EXPECT_EQ(easeInBack(d / 2, b, c, d, -1), easeInBack(d / 2, b, c, d, 1.70158));
}

TEST(EasingCurves, OutBounceTouchesTheEndAtEachBounce)
{
    // The fractions at which one bounce ends and the next begins, about 0.364, 0.727 and 0.909,
    // and then the end itself.
    for (const double u : {1 / 2.75, 2 / 2.75, 2.5 / 2.75, 1.0}) {
        SCOPED_TRACE(u);
        EXPECT_NEAR(easeOutBounce(u * d, b, c, d), b + c, rounding);
    }
}

TEST(EasingCurves, ElasticWithoutChangeStaysAtTheBeginning)
{
    for (int step = 0; step <= 20; ++step) {
        const double t = d * step / 20;
        SCOPED_TRACE(step);
        // With no change the amplitude can be zero as well, and a phase computed from their ratio
        // would be NaN. EXPECT_NEAR fails on NaN, so this also guards against that.
        EXPECT_NEAR(easeInElastic(t, b, 0, d, -1, -1), b, rounding);
        EXPECT_NEAR(easeInElastic(t, b, 0, d, 0, -1), b, rounding);
        EXPECT_NEAR(easeOutElastic(t, b, 0, d, 0, 0), b, rounding);
        EXPECT_NEAR(easeInOutElastic(t, b, 0, d, 0, 0), b, rounding);
    }
}

TEST(EasingCurves, ElasticPeriodMarkers)
{
    // The two ends are left out, because there the result is the same whatever the period and
    // would prove nothing.
    for (int step = 1; step < 20; ++step) {
        const double t = d * step / 20;
        SCOPED_TRACE(step);
        // The marker for the default period differs by curve: -1 for In, standing for 0.3 of the
        // duration, and 0 for InOut, standing for 0.45 of it.
        EXPECT_EQ(easeInElastic(t, b, c, d, -1, 0.3 * d), easeInElastic(t, b, c, d, -1, -1));
        EXPECT_EQ(easeInOutElastic(t, b, c, d, 0, 0.45 * d), easeInOutElastic(t, b, c, d, 0, 0));
    }
    // For the Out curve -1 is a period like any other, not the marker for the default.
    EXPECT_NE(easeOutElastic(d / 3, b, c, d, 0, -1), easeOutElastic(d / 3, b, c, d, 0, 0));
    EXPECT_EQ(easeOutElastic(d / 3, b, c, d, 0, 0), easeOutElastic(d / 3, b, c, d, 0, 0.3 * d));
}

TEST(EasingCurves, ElasticWithALargeAmplitudeShiftsItsPhase)
{
    // An amplitude above |c| is used as given; the phase is shifted so that the ends still hold.
    const double withAmplitude = easeOutElastic(d / 3, b, c, d, 2 * c, 0);
    EXPECT_NE(withAmplitude, easeOutElastic(d / 3, b, c, d, 0, 0));
    EXPECT_TRUE(std::isfinite(withAmplitude));
    EXPECT_EQ(easeOutElastic(d, b, c, d, 2 * c, 0), b + c);
}
