/*
 * Moves the given start time into the clock, where it stays until set.
 */
#include "testkit/FakeClock.h"

FakeClock::FakeClock(QDateTime now) : m_now(std::move(now)) {}

FakeClock::~FakeClock() = default;
