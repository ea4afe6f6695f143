// Generators, move text, perft and the check-evasion filter.
#pragma once

#include <cstdint>
#include <optional>

#include "board/globals.h"

// One man's pseudo-legal moves, appended to the current ply's list.
void genwp(int sq);
void genbp(int sq);
void genwb(int sq);
void genbb(int sq);
void genwr(int sq);
void genbr(int sq);
void genwq(int sq);
void genbq(int sq);
void genwk(int sq);
void genbk(int sq);
void genwn(int sq);
void genbn(int sq);

// The generator of the man on sq, by his type, for the side to move; false (and
// nothing generated) when the square is empty.
bool gen_man(int sq);

// Coordinate text (e2e4, e7e8q) to the matching move of the current ply's list.
bool s2move(const char* s, cMOVE& m);

// Leaves of the legal-move tree `depth` plies down (a negative depth counts as 0);
// no count, and nothing made, when the depth is more than the list bounds above
// this ply can hold.
std::optional<std::int64_t> perft(int depth);

// Relation of sq to the side to move's king: 0 none, 1 same line, 2 knight jump.
inline int onking(int sq) { return pseudoe[board.plist[side][0] + 128 - sq]; }

// Check-evasion filter, skipping form, for a side to move that is in check: true
// when m cannot end the check and is passed over (king moves never are).
inline bool evasion_filter(const cMOVE& m)
{
    if (board.squares[m.from].type == pt_king) return false;
    const int r = onking(m.to);
    return r == 0 || (r == 2 && !is_capture_type(m.type));
}

// In-place form: reduces the current ply's list to its legal moves (when in check
// the filter first), sets first[ply] to the new end, returns how many remain.
int evasion_filter_inplace();
