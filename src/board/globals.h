// The one position, the board-state variables beside it, and the start-up tables.
#pragma once

#include <cstdint>

#include "board/types.h"

// Defined in board/board.cpp.

extern cBOARD board;
extern int side, xside;
extern int castle;
extern int enpassant;
extern int fifty;
extern int move50;
extern std::uint64_t key;
extern int ply;
extern int force[2];
extern const cMOVE no_move;
extern cMOVELIST tree;
extern char buffer[256];   // shared scratch text (ini reader, command loop)

// Key and relation tables, built at start-up.
extern std::uint64_t zcastle[16];
extern std::uint64_t zenpassant[128];
extern std::uint64_t zobrist[12][128];
// zobrist regrouped for the key scans, 0 for every empty or impossible record
// (filled by init_key_tables). zsquare: [on-board square a8..h1 as 0..63]
// [colour * 8 + type], one load per square without a branch. zman: [colour]
// [square & 0x7F][type], for the walk over the piece lists, where a free slot
// (no_square) lands on an off-board zero.
extern std::uint64_t zsquare[64][24];
extern std::uint64_t zman[2][128][8];
extern int pseudoe[256];
extern int manhattan[256];

// ---------------------------------------------------------------- functions

std::uint64_t rand64();
std::uint64_t hash();
// The key from the 64 square records alone, whatever they hold (a record out
// of range counts as empty): the consistency check's own recomputation.
std::uint64_t square_key();
void init_key_tables();   // zcastle, zenpassant, zobrist in their fixed draw order
void init_pseudoe();
void init_manhattan();

// Whether the position the last setup() built is one the engine can hold, from
// text that says what it means: a placement of eight ranks of eight squares in
// FEN's letters and digits and a side of "w" or "b"; exactly one king per colour,
// at most 15 other men and 8 pawns per colour, no pawn on its first or last rank,
// and the side not to move not in check (board/setup.cpp).
bool position_is_legal();

inline int cBOARD::incheck() { return (attacks[plist[side][0]] & mask[side]) != 0; }
