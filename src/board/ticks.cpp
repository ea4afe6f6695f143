/*
 * Backs ticks() with CLOCK_MONOTONIC by default.
 */
#include "board/ticks.h"

#include <ctime>

tick_t wall_ticks()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    // Truncates: 2 s and 5999999 ns give 2005.
    return static_cast<tick_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

tick_t (*tick_source)() = wall_ticks;
