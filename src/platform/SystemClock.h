/*
 * Pairs wall time with a separate running count of microseconds.
 */
#pragma once

#include "platform/Clock.h"

#include <QElapsedTimer>

class SystemClock : public Clock
{
public:
    SystemClock();
    ~SystemClock() override;

    [[nodiscard]] QDateTime now() const override;
    /* Counts from this object's construction, so values of two clocks do not compare. */
    [[nodiscard]] qint64 microseconds() const override;

private:
    QElapsedTimer m_started;
};
