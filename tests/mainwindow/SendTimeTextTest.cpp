/*
 * Checks the texts made from a send time: the date, the time with a colon and the mass time cue
 * with a dot, taken from a QDateTime in local time.
 */
#include "mainwindow/SendTimeText.h"

#include <gtest/gtest.h>

namespace {

TEST(SendTimeTexts, TwoDigitDayMonthHourMinuteAndAFourDigitYear)
{
    struct Case
    {
        QDate date;
        QTime time;
        const char* dateText;
        const char* timeText;
        const char* massCue;
    };
    // Seconds are dropped, not rounded: 23:59:59 gives 23:59. The year 999 is padded to 0999.
    const Case cases[] = {
        {QDate(2012, 3, 5), QTime(9, 7), "05.03.2012", "09:07", "09.07"},
        {QDate(2012, 3, 5), QTime(0, 5), "05.03.2012", "00:05", "00.05"},
        {QDate(2013, 1, 1), QTime(18, 30), "01.01.2013", "18:30", "18.30"},
        {QDate(2026, 12, 31), QTime(23, 59, 59), "31.12.2026", "23:59", "23.59"},
        {QDate(999, 10, 12), QTime(14, 3), "12.10.0999", "14:03", "14.03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dateText);
        const QDateTime now(c.date, c.time);
        EXPECT_EQ(SendTimeText::dateText(now), QString::fromLatin1(c.dateText));
        EXPECT_EQ(SendTimeText::timeText(now), QString::fromLatin1(c.timeText));
        EXPECT_EQ(SendTimeText::massTimeCue(now), QString::fromLatin1(c.massCue));
    }
}

// The UTC value is the same moment as 09:07 local time. Away from UTC its own hour differs, so
// formatting without converting back would fail here.
TEST(SendTimeTexts, AreLocalTime)
{
    const QDateTime local(QDate(2012, 3, 5), QTime(9, 7));
    const QDateTime utc = local.toUTC();
    EXPECT_EQ(SendTimeText::dateText(utc), QStringLiteral("05.03.2012"));
    EXPECT_EQ(SendTimeText::timeText(utc), QStringLiteral("09:07"));
}

} // namespace
