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
