// The engine's one time unit: a tick is a millisecond of wall-clock time.
// Interfaces judge the engine's clock by the wall clock, so processor time
// (which stops while the engine is descheduled) would let moves overrun.
#pragma once

#include <cstdint>
#include <ctime>

// Ticks, deadlines, budgets and elapsed times.
using tick_t = std::int64_t;

inline tick_t ticks()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<tick_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}
