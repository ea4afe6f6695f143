// Piece-square and king-danger tables, the start-up symmetry check, and the
// pawn hash's sizing.
#include <gtest/gtest.h>

#include <string>

#include "eval/eval.h"
#include "support/fixture.h"

namespace {

// Pins the evaluation's global tables to literal values and formulas, then the check that compares
// white's piece-square entries with black's, and last the pawn hash's size rule and clearing.
// These tables are shared state, so the test that alters an entry puts it back. Squares are
// indexed as row * 16 + file with row 0 at rank 8, which makes d2 0x63.
class EvalTables : public BoardTest {};

TEST_F(EvalTables, KnightRowAndTellingEntries)
{
    static const int knight_white[8][8] = {
        { 1, 5, 2, 2, 2, 2, 5, 1 },         { 5, 13, 13, 13, 13, 13, 13, 5 },
        { 2, 13, 17, 17, 17, 17, 13, 2 },   { 2, 13, 17, 19, 19, 17, 13, 2 },
        { 1, 12, 16, 18, 18, 16, 12, 1 },   { 1, 12, 16, 16, 16, 16, 12, 1 },
        { 4, 12, 12, 12, 12, 12, 12, 4 },   { 0, 4, 1, 1, 1, 1, 4, 0 },
    };
    for (int r = 0; r < 8; ++r)
        for (int f = 0; f < 8; ++f)
            EXPECT_EQ(pcsq[pt_knight][0][r * 16 + f], knight_white[r][f]) << "row " << r << " file " << f;

    EXPECT_EQ(pcsq[pt_king][0][0x74], 2);
    EXPECT_EQ(pcsq[pt_king][1][0x04], 2);
    EXPECT_EQ(pcsq[pt_knight][0][0x33], 19);
    EXPECT_EQ(pcsq[pt_pawn][0][0x63], -7);   // d2
    EXPECT_EQ(pcsq[pt_pawn][1][0x13], -7);   // d7
    EXPECT_EQ(pcsq[pt_pawn][1][0x65], 24);   // f2, black's seventh rank
    EXPECT_EQ(pcsq[pt_rook][0][0x71], 1);    // b1
    EXPECT_EQ(pcsq[pt_bishop][0][0x33], 13);
    EXPECT_EQ(pcsq[pt_queen][1][0x44], 6);
}

TEST_F(EvalTables, KingSafeCurve)
{
    // Integer form of i + i * i / 100, with the 50 rounding to nearest: 13 gives (169 + 1300 + 50)
    // / 100 = 15, where truncation would give 14.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(king_safe[i], (i * i + 100 * i + 50) / 100) << i;
    EXPECT_EQ(king_safe[0], 0);
    EXPECT_EQ(king_safe[8], 9);
    EXPECT_EQ(king_safe[13], 15);
    EXPECT_EQ(king_safe[50], 75);
    EXPECT_EQ(king_safe[100], 200);
    EXPECT_EQ(king_safe[255], 905);
}

TEST_F(EvalTables, SymmetryCheckIsSilentForTheBuiltTables)
{
    testing::internal::CaptureStdout();
    const int n = check_pcsq_symmetry();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(n, 0);
}

// One differing entry, on either colour's side, prints one line naming the white square.
TEST_F(EvalTables, SymmetryCheckNamesTheWhiteSquareOfADifference)
{
    for (int c = 0; c < 2; ++c) {
        int& entry = c == 0 ? pcsq[pt_pawn][0][100] : pcsq[pt_pawn][1][mirror_sq(100)];
        const int kept = entry;
        entry += 1;
        testing::internal::CaptureStdout();
        const int n = check_pcsq_symmetry();
        // Both passes expect the same text, because a changed black entry is reported under its
        // white counterpart, 100 (0x64, e2).
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "5 100\n") << "colour " << c;
        EXPECT_EQ(n, 1);
        // Without this the second pass would raise black's entry to match white's raised one, and
        // the check would find no difference.
        entry = kept;
    }
}

TEST(PawnHash, ResizeTakesOnlyTheFormTwoToTheKMinusOne)
{
    testing::internal::CaptureStdout();
    phashtable.resize(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(phashtable.size_mask, 0u);

    phashtable.resize(1023);
    EXPECT_EQ(phashtable.size_mask, 1023u);

    testing::internal::CaptureStdout();
    // A refused count does not keep the earlier 1023 but falls back to 65535.
    phashtable.resize(1000);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error in hash table size (must be of the form (2^k)-1) for some k.\n"
              "Using default pawn hash size.\n");
    EXPECT_EQ(phashtable.size_mask, 65535u);

    // Every field is non-zero so that clear() has something to wipe.
    phashtable.table[17] = cPAWNENTRY{ 5, { 1, 2 }, { 3, 4 }, { 6, 7 } };
    phashtable.clear();
    const cPAWNENTRY& e = phashtable.table[17];
    EXPECT_EQ(e.key, 0u);
    EXPECT_EQ(e.minus[0] | e.minus[1] | e.passed[0] | e.passed[1], 0);
    EXPECT_EQ(e.passed_files[0] | e.passed_files[1], 0);
}

} // namespace
