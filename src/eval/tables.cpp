// Piece-square and king-danger tables.
#include <cstdio>

#include "eval/eval.h"

namespace {

// Ring class of each square; one point more per ring toward the centre.
constexpr int zone[128] = {
    0, 1, 6, 6, 6, 6, 1, 0,  0, 0, 0, 0, 0, 0, 0, 0,
    1, 2, 3, 3, 3, 3, 2, 1,  0, 0, 0, 0, 0, 0, 0, 0,
    6, 3, 4, 4, 4, 4, 3, 6,  0, 0, 0, 0, 0, 0, 0, 0,
    6, 3, 4, 5, 5, 4, 3, 6,  0, 0, 0, 0, 0, 0, 0, 0,
    6, 3, 4, 5, 5, 4, 3, 6,  0, 0, 0, 0, 0, 0, 0, 0,
    6, 3, 4, 4, 4, 4, 3, 6,  0, 0, 0, 0, 0, 0, 0, 0,
    1, 2, 3, 3, 3, 3, 2, 1,  0, 0, 0, 0, 0, 0, 0, 0,
    0, 1, 6, 6, 6, 6, 1, 0,  0, 0, 0, 0, 0, 0, 0, 0,
};

// Value by piece type and zone class; the rook and pawn rows are unused.
constexpr int value[6][7] = {
    { 0, 1, 3, 3, 4, 4, 2 },
    { 0, 1, 2, 3, 4, 5, 1 },
    { 0, 0, 0, 0, 0, 0, 0 },
    { 2, 4, 6, 10, 11, 12, 4 },
    { 0, 4, 12, 12, 16, 18, 1 },
    { 0, 0, 0, 0, 0, 0, 0 },
};

} // namespace

// The rook and pawn rows are fixed data; the others are built by init_pcsq.
int pcsq[6][2][128] = {
    {},
    {},
    {
        {
          5,   5,   5,   5,   5,   5,   5,   5,  0, 0, 0, 0, 0, 0, 0, 0,
          5,   5,   5,   5,   5,   5,   5,   5,  0, 0, 0, 0, 0, 0, 0, 0,
          5,   5,   5,   5,   5,   5,   5,   5,  0, 0, 0, 0, 0, 0, 0, 0,
          0,   0,   3,   4,   4,   3,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,
          0,   0,   3,   4,   4,   3,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,
          0,   0,   3,   4,   4,   3,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,
          0,   0,   3,   4,   4,   3,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,
          0,   1,   3,   4,   4,   3,   1,   0,  0, 0, 0, 0, 0, 0, 0, 0,
        },
        {
          0,   1,   3,   4,   4,   3,   1,   0,  0, 0, 0, 0, 0, 0, 0, 0,
          0,   0,   3,   4,   4,   3,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,
          0,   0,   3,   4,   4,   3,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,
          0,   0,   3,   4,   4,   3,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,
          0,   0,   3,   4,   4,   3,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,
          5,   5,   5,   5,   5,   5,   5,   5,  0, 0, 0, 0, 0, 0, 0, 0,
          5,   5,   5,   5,   5,   5,   5,   5,  0, 0, 0, 0, 0, 0, 0, 0,
          5,   5,   5,   5,   5,   5,   5,   5,  0, 0, 0, 0, 0, 0, 0, 0,
        },
    },
    {},
    {},
    {
        {
          0,   0,   0,   0,   0,   0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,
         10,  15,  24,  32,  32,  24,  15,  10,  0, 0, 0, 0, 0, 0, 0, 0,
         10,  15,  24,  32,  32,  24,  15,  10,  0, 0, 0, 0, 0, 0, 0, 0,
          6,  11,  18,  27,  27,  16,  11,   6,  0, 0, 0, 0, 0, 0, 0, 0,
          4,   7,  18,  25,  25,  16,   7,   4,  0, 0, 0, 0, 0, 0, 0, 0,
          4,   6,  12,  12,  12,   4,   6,   4,  0, 0, 0, 0, 0, 0, 0, 0,
          2,   3,   4,  -7,  -7,   4,   3,   2,  0, 0, 0, 0, 0, 0, 0, 0,
          0,   0,   0,   0,   0,   0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,
        },
        {
          0,   0,   0,   0,   0,   0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,
          2,   3,   4,  -7,  -7,   4,   3,   2,  0, 0, 0, 0, 0, 0, 0, 0,
          4,   6,  12,  12,  12,   4,   6,   4,  0, 0, 0, 0, 0, 0, 0, 0,
          4,   7,  18,  25,  25,  16,   7,   4,  0, 0, 0, 0, 0, 0, 0, 0,
          6,  11,  18,  27,  27,  16,  11,   6,  0, 0, 0, 0, 0, 0, 0, 0,
         10,  15,  24,  32,  32,  24,  15,  10,  0, 0, 0, 0, 0, 0, 0, 0,
         10,  15,  24,  32,  32,  24,  15,  10,  0, 0, 0, 0, 0, 0, 0, 0,
          0,   0,   0,   0,   0,   0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,
        },
    },
};

// Holds zeros until init_king_safe runs; an index must already lie in 0 to 255, as nothing here
// limits it.
int king_safe[256];

// The curve is defined by its single-precision steps; for 0..255 it equals
// floor((i*i + 100*i + 50) / 100).
void init_king_safe()
{
    // The result grows faster than its index: 10 gives 11, 100 gives 200 and 255 gives 905.
    for (int i = 0; i < 256; ++i) {
        // Scaling by a tenth before squaring yields i*i/100; for i = 50 that is 25, and the linear
        // part then brings it to 75.
        float f = static_cast<float>(i) * 0.1f;
        f = f * f;
        f = f + static_cast<float>(i);
        // The half turns the truncating cast below into rounding to nearest: 8 gives 0.64 + 8 +
        // 0.5 = 9.14, stored as 9, and 7 gives 7.99, stored as 7.
        f = f + 0.5f;
        king_safe[i] = static_cast<int>(f);
    }
}

// One point more on the four rows of the opponent's half.
void init_pcsq()
{
    // Rook and pawn must stay out of this list, or their fixed tables would be overwritten from
    // the unused rows of value.
    static constexpr int built[4] = { pt_king, pt_queen, pt_bishop, pt_knight };
    for (int t : built) {
        for (int sq = 0; sq < 128; ++sq) {
            // The right-hand half of each 16-wide row is off the board; its entries keep the zeros
            // of static storage.
            if (!onboard(sq)) continue;
            const int r = row_of(sq);
            // The shift gives 1 for rows 0 to 3 and 0 for rows 4 to 7. White's man on d5 (row 3,
            // zone 5) thus gets value[t][5] + 1, and on d4 (row 4, zone 5) value[t][5] alone. Both
            // colours can read the same zone square because that table is symmetric top to bottom.
            pcsq[t][0][sq] = value[t][zone[sq]] + ((7 - r) >> 2);
            pcsq[t][1][sq] = value[t][zone[sq]] + (r >> 2);
        }
    }
}

// Compares each white entry with black's on the mirrored square, prints type and square for every
// mismatch and returns their number, so 0 means the colours agree. It covers the hand-written rook
// and pawn tables as well as the built ones. Call it after init_pcsq: before that the built types
// are all zero and match trivially.
int check_pcsq_symmetry()
{
    int differences = 0;
    for (int t = 0; t < 6; ++t) {
        for (int sq = 0; sq < 128; ++sq) {
            if (!onboard(sq)) continue;
            // An edit to one colour's half of a fixed table shows up here unless the other half
            // gets the same change on the mirrored row.
            if (pcsq[t][0][sq] != pcsq[t][1][mirror_sq(sq)]) {
                std::printf("%d %d\n", t, sq);
                // Flushing per line gets each mismatch out at once even when the output is a pipe
                // or a file.
                std::fflush(stdout);
                ++differences;
            }
        }
    }
    return differences;
}
