// What making and taking back a move share: the record an emptied square gets,
// the man each move type promotes to, and the rook's part in castling.
#pragma once

#include "board/board.h"

inline constexpr cSQUARE empty_square{};

// The man a move type promotes to, or -1 when it promotes nothing.
inline constexpr int promo_piece[16] = { -1, -1, pt_queen, pt_queen, -1, -1, -1, -1,
                                         -1, pt_rook, pt_bishop, pt_knight, pt_rook, pt_bishop, pt_knight, -1 };

// Rook corner and destination of a castling move by colour and wing (0 short,
// 1 long), with the rights kept and the mark set.
struct rookmove {
    int corner, dest, keep, mark;
};
inline constexpr rookmove castle_rook[2][2] = {
    { { 0x77, 0x75, 0xFC, castled_wk }, { 0x70, 0x73, 0xFC, castled_wq } },
    { { 0x07, 0x05, 0xF3, castled_bk }, { 0x00, 0x03, 0xF3, castled_bq } },
};

// The men of `bits` whose attacked squares depend on the occupancy: queens,
// rooks and bishops. A king, knight or pawn that a move neither moves nor takes
// attacks the same squares after it, so his map is left as it stands rather
// than withdrawn and drawn again; the history record still names the whole
// affected set.
inline unsigned sliders_in(const cBOARD& b, unsigned bits)
{
    unsigned out = 0;
    while (bits) {
        const int n = __builtin_ctz(bits);
        bits &= bits - 1;
        const unsigned t = static_cast<unsigned>(b.squares[b.plist[n >> 4][n & 15]].type);
        out |= static_cast<unsigned>(t - 1u < 3u) << n;   // queen 1, rook 2, bishop 3
    }
    return out;
}
