/*
 * Holds two independent readings, a date with time and a count of microseconds: changing one
 * leaves the other as it is.
 */
#pragma once

#include "platform/Clock.h"

// A clock that moves only when the test moves it.
class FakeClock : public Clock
{
public:
    // A fixed local time, so that each run sees the same date.
    explicit FakeClock(QDateTime now = QDateTime(QDate(2026, 12, 17), QTime(14, 5)));
    ~FakeClock() override;

    [[nodiscard]] QDateTime now() const override { return m_now; }
    [[nodiscard]] qint64 microseconds() const override { return m_microseconds; }

    void setNow(const QDateTime& now) { m_now = now; }
    void advanceMicroseconds(qint64 us) { m_microseconds += us; }
    void setMicroseconds(qint64 us) { m_microseconds = us; }

private:
    QDateTime m_now;
    qint64 m_microseconds = 0;
};
