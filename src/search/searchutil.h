// Helpers shared by the searchers' move loops (internal to the search).
#pragma once

#include <utility>

#include "search/search.h"

// Moves the untried move with the highest ordering score (the earliest among
// equals) to place i; the rest of the list stays unsorted.
inline void pick_best(int i, int end)
{
    cMOVE* ms = tree.movestack;
    int best = i;
    for (int j = i + 1; j < end; ++j)
        if (ms[j].score > ms[best].score) best = j;
    if (best != i) std::swap(ms[i], ms[best]);
}

// The node's line becomes m followed by the child's line.
inline void update_pv(const cMOVE& m)
{
    pv[ply][ply] = m;
    const int end = pvl[ply + 1];
    for (int i = ply + 1; i < end; ++i) pv[ply][i] = pv[ply + 1][i];
    pvl[ply] = end;
}
