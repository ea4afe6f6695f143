// The engine's one time unit: a tick is a millisecond of processor time.
#pragma once

#include <ctime>

inline long ticks()
{
    static_assert(CLOCKS_PER_SEC >= 1000, "clock() too coarse for millisecond ticks");
    return static_cast<long>(std::clock() / (CLOCKS_PER_SEC / 1000));
}
