#pragma once

#include <QDateTime>

// Wall-clock time for dates shown and stored, and a monotonic microsecond tick for animation timing.
class Clock
{
public:
    virtual ~Clock() = default;

    [[nodiscard]] virtual QDateTime now() const = 0;
    [[nodiscard]] virtual qint64 microseconds() const = 0;
};
