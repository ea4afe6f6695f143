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
    int top = ms[i].score;   // the leader's score in a register, not reloaded per move
    for (int j = i + 1; j < end; ++j) {
        const int s = ms[j].score;
        if (s > top) {
            top = s;
            best = j;
        }
    }
    if (best != i) std::swap(ms[i], ms[best]);
}

// Whether a table hit with score s (already at this ply) settles a node with
// window alpha..beta by its bound; an exact score inside the window first
// rebuilds the line from the hash move.
inline bool hash_cut(const cHASHENTRY& e, int s, int alpha, int beta)
{
    switch (e.flags & bound_mask) {
    case bound_lower: return s >= beta;
    case bound_exact:
        if (alpha < s && s < beta) {
            const cMOVE hm = tree.hashmove[ply];
            extract(&hm);
        }
        return true;
    default: return s <= alpha;
    }
}

// The node's line becomes m followed by the child's line.
inline void update_pv(const cMOVE& m)
{
    pv[ply][ply] = m;
    const int end = pvl[ply + 1];
    for (int i = ply + 1; i < end; ++i) pv[ply][i] = pv[ply + 1][i];
    pvl[ply] = end;
}
