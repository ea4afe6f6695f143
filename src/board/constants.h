// Encodings of squares, men, moves and castling, and the fixed tables beside them.
#pragma once

#include <cstdint>

// Squares are 0x88 indices, row 0 = rank 8 (a8 = 0, h1 = 0x77).
constexpr int no_square = 0x88;
constexpr int no_slot = 16;

constexpr bool onboard(int sq) { return (sq & 0x88) == 0; }
constexpr int row_of(int sq) { return sq >> 4; }
constexpr int file_of(int sq) { return sq & 7; }

enum { c_white = 0, c_black = 1, c_none = 2 };

enum { pt_king = 0, pt_queen, pt_rook, pt_bishop, pt_knight, pt_pawn, pt_empty };

enum {
    mt_capture = 0,
    mt_ep,
    mt_capture_q,
    mt_push_q,
    mt_castle_short,
    mt_castle_long,
    mt_quiet,
    mt_push,
    mt_double,
    mt_capture_r,
    mt_capture_b,
    mt_capture_n,
    mt_push_r,
    mt_push_b,
    mt_push_n,
    mt_none
};

enum {
    castle_wk = 1,
    castle_wq = 2,
    castle_bk = 4,
    castle_bq = 8,
    castled_wk = 0x10,
    castled_wq = 0x20,
    castled_bk = 0x40,
    castled_bq = 0x80
};

constexpr bool is_capture_type(int t) { return t == 0 || t == 1 || t == 2 || (t >= 9 && t <= 11); }

// Piece bit of the man of colour c in list slot `slot`: white bits 0-15, black 16-31.
constexpr unsigned pbit(int c, int slot) { return ((0x8001u << c) & 0x10001u) << slot; }

inline constexpr int delta[16] = { -17, -15, 17, 15, -1, -16, 1, 16,
                                   -18, -33, -31, -14, 18, 33, 31, 14 };
inline constexpr unsigned mask[2] = { 0xFFFF0000u, 0x0000FFFFu };
inline constexpr int matval[8] = { 0, 975, 500, 325, 325, 100, 0, 0 };
inline constexpr int capval[8] = { 0, 975, 500, 325, 325, 100, 0, 0 };
inline constexpr int forceval[8] = { 0, 12, 5, 3, 3, 0, 0, 0 };

// A 128-entry table indexed by 0x88 square, built at compile time.
struct sqtable {
    int v[128];
    constexpr int operator[](int sq) const { return v[sq]; }
};

constexpr sqtable make_castlemask()
{
    sqtable t{};
    for (int sq = 0; sq < 128; ++sq) t.v[sq] = onboard(sq) ? 0xFF : 0;
    t.v[0x00] = 0xF7;   // a8: black long
    t.v[0x04] = 0xF3;   // e8: both black rights
    t.v[0x07] = 0xFB;   // h8: black short
    t.v[0x70] = 0xFD;   // a1: white long
    t.v[0x74] = 0xFC;   // e1: both white rights
    t.v[0x77] = 0xFE;   // h1: white short
    return t;
}

// 1 on the seventh rank of either colour (rows 1 and 6).
constexpr sqtable make_p27()
{
    sqtable t{};
    for (int f = 0; f < 8; ++f) t.v[0x10 + f] = t.v[0x60 + f] = 1;
    return t;
}

inline constexpr sqtable castlemask = make_castlemask();
inline constexpr sqtable p27 = make_p27();
static_assert(castlemask[0x74] == 0xFC && castlemask[0x08] == 0 && castlemask[0x44] == 0xFF);
extern const std::uint64_t random_numbers[1024];
