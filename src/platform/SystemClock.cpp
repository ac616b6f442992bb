/*
 * Reads wall time from the system and whole elapsed microseconds from a timer started at
 * construction.
 */
#include "platform/SystemClock.h"

SystemClock::SystemClock()
{
    m_started.start();
}

SystemClock::~SystemClock() = default;

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::microseconds() const
{
    return m_started.nsecsElapsed() / 1000;
}
