// The engine's one time unit: a tick is a millisecond of wall-clock time.
// Interfaces judge the engine's clock by the wall clock, so processor time
// (which stops while the engine is descheduled) would let moves overrun.
#pragma once

#include <cstdint>

// Ticks, deadlines, budgets and elapsed times.
using tick_t = std::int64_t;

// The monotonic wall clock in milliseconds.
tick_t wall_ticks();

// Every reading goes through this pointer, which starts at `wall_ticks`; a
// test may point it at a clock of its own to walk the time rules step by step.
extern tick_t (*tick_source)();

inline tick_t ticks() { return tick_source(); }
