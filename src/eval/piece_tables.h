// Constant tables of the piece terms (eval_piecez.cpp) and the mirrored-table
// builder that king safety shares.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "board/board.h"

namespace piece_tables {

// Proximity points by king distance.
inline constexpr int proxim_val[9] = { 0, 12, 12, 6, 2, 0, 0, 0, 0 };

struct table2 {
    int v[2][128];
};
struct table1 {
    int v[128];
};

// Outposts, white's half; black's is the same mirrored top to bottom.
inline constexpr int outpost_white[8][8] = {
    { 0, 0, 0, 0, 0, 0, 0, 0 },
    { 0, 0, 6, 12, 12, 6, 0, 0 },
    { 0, 0, 12, 18, 18, 12, 0, 0 },
    { 0, 0, 12, 15, 15, 12, 0, 0 },
    { 0, 0, 0, 6, 6, 0, 0, 0 },
    { 0, 0, 0, 0, 0, 0, 0, 0 },
    { 0, 0, 0, 0, 0, 0, 0, 0 },
    { 0, 0, 0, 0, 0, 0, 0, 0 },
};

// A two-colour 0x88 table from white's 8x8 half, black's half being the same
// mirrored top to bottom.
constexpr table2 mirrored_table(const int (&white)[8][8])
{
    table2 t{};
    for (int r = 0; r < 8; ++r) {
        for (int f = 0; f < 8; ++f) {
            t.v[0][r * 16 + f] = white[r][f];
            t.v[1][(7 - r) * 16 + f] = white[r][f];
        }
    }
    return t;
}

// Square of the pawn that shuts in a bishop standing on the given square.
constexpr table2 make_bishop_trap()
{
    table2 t{};
    t.v[0][0x01] = t.v[0][0x10] = 0x21;   // b8, a7 -> b6
    t.v[0][0x06] = t.v[0][0x17] = 0x26;   // g8, h7 -> g6
    t.v[1][0x71] = t.v[1][0x60] = 0x51;   // b1, a2 -> b3
    t.v[1][0x76] = t.v[1][0x67] = 0x56;   // g1, h2 -> g3
    return t;
}

// 1 on the colour's own back rank.
constexpr table2 make_piece_home()
{
    table2 t{};
    for (int f = 0; f < 8; ++f) {
        t.v[0][0x70 + f] = 1;
        t.v[1][f] = 1;
    }
    return t;
}

constexpr table1 make_border()
{
    table1 t{};
    for (int r = 1; r <= 6; ++r)
        for (int f = 1; f <= 6; ++f) t.v[r * 16 + f] = 9;
    for (int f = 1; f <= 6; ++f) {
        t.v[f] = 7;
        t.v[0x70 + f] = 5;
    }
    for (int r = 1; r <= 6; ++r) {
        t.v[r * 16] = 6;
        t.v[r * 16 + 7] = 4;
    }
    t.v[0x00] = 2;
    t.v[0x07] = 3;
    t.v[0x70] = 1;
    t.v[0x77] = 0;
    return t;
}

constexpr table1 make_center()
{
    table1 t{};
    for (int r = 2; r <= 5; ++r)
        for (int f = 2; f <= 5; ++f) t.v[r * 16 + f] = 3;
    t.v[0x33] = t.v[0x34] = t.v[0x43] = t.v[0x44] = 5;
    return t;
}

// Bit patterns: a rook on sq is shut in by its own king on k when
// rook_trap[sq] & (rook_trap[k] >> 1) is non-zero.
constexpr table1 make_rook_trap()
{
    table1 t{};
    t.v[0x00] = 64;
    t.v[0x01] = 192;
    t.v[0x02] = 128;
    t.v[0x05] = 8;
    t.v[0x06] = 12;
    t.v[0x07] = 4;
    t.v[0x10] = 64;
    t.v[0x17] = 4;
    t.v[0x60] = 16;
    t.v[0x67] = 1;
    t.v[0x70] = 16;
    t.v[0x71] = 48;
    t.v[0x72] = 32;
    t.v[0x75] = 2;
    t.v[0x76] = 3;
    t.v[0x77] = 1;
    return t;
}

inline constexpr table2 outpost = mirrored_table(outpost_white);
inline constexpr table2 bishop_trap = make_bishop_trap();
inline constexpr table2 piece_home = make_piece_home();
inline constexpr table1 border = make_border();
inline constexpr table1 center = make_center();
inline constexpr table1 rook_trap = make_rook_trap();

static_assert(outpost.v[0][0x23] == 18 && outpost.v[1][0x53] == 18 && outpost.v[1][0x33] == 6);
static_assert(border.v[0x11] == 9 && border.v[0x01] == 7 && border.v[0x71] == 5);
static_assert(center.v[0x22] == 3 && center.v[0x44] == 5 && center.v[0x11] == 0);

} // namespace piece_tables
