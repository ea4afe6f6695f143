// Evaluation terms that only a whole-engine figure used to notice: each branch
// of the lone-pawn race, the trapped queen, square control and king
// centralisation. Each case names the rule it pins.
#include <gtest/gtest.h>

#include <string>

#include "eval/eval.h"
#include "search/search.h"
#include "support/fixture.h"

namespace {

int square(const char* name) { return (8 - (name[1] - '0')) * 16 + (name[0] - 'a'); }

class Terms : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        hashtable.resize(1023);
        phashtable.resize(1023);
    }

    // What a step adds to the penalty sums when run again on the evaluated
    // position, with the scratch it reads as the driver leaves it.
    static void rerun_from_zero(void (cBOARD::*step)())
    {
        for (int c = 0; c < 2; ++c) {
            board.eval_minus[c] = board.eval_plus[c] = 0;
            board.threat1[c] = board.threat2[c] = board.undeveloped[c] = 0;
            board.attack_near[c] = board.defend_near[c] = 0;
        }
        (board.*step)();
    }

    // score - material - the plus/minus sums: king centralisation + 3 x control,
    // for positions with pawns on both sides (no halving) far from the bound.
    static int residual()
    {
        const int s = side, x = xside;
        const int score = board.evaluate();
        return score - board.material_balance() -
               (board.eval_plus[s] + board.eval_minus[x] - board.eval_plus[x] - board.eval_minus[s]);
    }
};

// ------------------------------------------------------------ pawn race

struct race_case {
    const char* name;
    const char* fen;
    const char* pawn;
    int value;
    bool legal = true;   // false: kings side by side, reached only through the function
};

void PrintTo(const race_case& c, std::ostream* os) { *os << c.name; }

class PawnRace : public Terms, public testing::WithParamInterface<race_case> {};

TEST_P(PawnRace, Value)
{
    const race_case& c = GetParam();
    if (c.legal) {
        set(c.fen);
        // The driver gives the same value, from the side to move's view.
        const int sign = board.squares[square(c.pawn)].color == side ? 1 : -1;
        EXPECT_EQ(board.evaluate(), sign * c.value);
    } else {
        board.setup(c.fen);
        ASSERT_EQ(board.isok(), 0);
    }
    EXPECT_EQ(board.eval_pawn_race(square(c.pawn)), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Branches, PawnRace,
    testing::Values(
        // The enemy king on a forward diagonal, two (17s) or one (15s) step away,
        // counts one move slower: the own king, one move behind, still wins.
        race_case{ "diagonal_far", "4K3/8/2k5/8/4P3/8/8/8 w - -", "e4", 496 },
        race_case{ "diagonal_near", "8/8/8/5k2/3KP3/8/8/8 b - -", "e4", 496 },
        race_case{ "diagonal_black_pawn", "8/8/8/4p3/8/2K5/8/4k3 b - -", "e5", 496 },
        // Off the diagonals: a king as near as the other wins, one step nearer stops it.
        race_case{ "equal_distance_runs", "5K2/8/8/8/1k2P3/8/8/8 w - -", "e4", 496 },
        race_case{ "one_step_nearer_stops", "5K2/8/8/8/2k1P3/8/8/8 w - -", "e4", 0 },
        // King in front of a pawn in the enemy half: promotes; in its own half,
        // uncertain. The black pawn has the same bound mirrored.
        race_case{ "enemy_half_promotes", "8/6k1/3K4/4P3/8/8/8/8 w - -", "e5", 497 },
        race_case{ "own_half_uncertain", "8/8/6k1/3K4/4P3/8/8/8 w - -", "e4", 132 },
        race_case{ "black_enemy_half_promotes", "8/8/8/8/4p3/3k4/6K1/8 b - -", "e4", 497 },
        race_case{ "black_own_half_uncertain", "8/8/8/4p3/3k4/6K1/8/8 b - -", "e5", 132 },
        // A rook pawn on its seventh counts one move less for the own king.
        race_case{ "rook_pawn_seventh", "1K6/Pk6/8/8/8/8/8/8 w - -", "a7", 0, false }),
    [](const testing::TestParamInfo<race_case>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------- trapped queen

struct queen_case {
    const char* name;
    const char* fen;
    int colour;
    int penalty;   // what the piece pass adds to the queen's colour
};

void PrintTo(const queen_case& c, std::ostream* os) { *os << c.name; }

class TrappedQueen : public Terms, public testing::WithParamInterface<queen_case> {};

TEST_P(TrappedQueen, Penalty)
{
    set(GetParam().fen);
    board.evaluate();
    rerun_from_zero(&cBOARD::eval_pieces);
    EXPECT_EQ(board.eval_minus[GetParam().colour], GetParam().penalty);
}

INSTANTIATE_TEST_SUITE_P(
    Walks, TrappedQueen,
    testing::Values(
        // Own men end every line: no square at all.
        queen_case{ "boxed_in", "4k3/8/8/8/8/8/PP6/QK6 b - -", c_white, 60 },
        queen_case{ "black_boxed_in", "qk6/pp6/8/8/8/8/8/4K3 w - -", c_black, 60 },
        queen_case{ "open_diagonal", "4k3/8/8/8/8/8/P7/QK6 b - -", c_white, 0 },
        // An attacked empty square is walked over...
        queen_case{ "past_attacked_square", "4k3/8/8/8/8/p7/P7/QK6 b - -", c_white, 0 },
        // ...to a guarded enemy man, which ends the line, or an unguarded one,
        // which is a safe square.
        queen_case{ "guarded_man_ends_line", "4k3/8/8/8/3p4/2p5/P7/QK6 b - -", c_white, 60 },
        queen_case{ "unguarded_man_is_safe", "4k3/8/8/8/8/2p5/P7/QK6 b - -", c_white, 0 }),
    [](const testing::TestParamInfo<queen_case>& i) { return std::string(i.param.name); });

// ------------------------------------------- control and centralisation

// Kings2war 0 leaves 3 x control. Squares (kings not compared): b3 white pawn +1,
// b6 black pawn -1, the rook's g1 f1 e1 h2 h4..h8 +9, f3 black pawn -1, and h3,
// seen by the rook and a black pawn, -1 (pawns are compared first): 7. A queen
// on a1 sees a2, b1 c1 d1 e1 and the long diagonal: 12, with b3 and b6 cancelling.
TEST_F(Terms, SquareControlCountsThreeTimes)
{
    const int kept = kings2war;
    kings2war = 0;
    set("4k3/p7/8/8/6p1/8/P7/4K2R w - -");
    EXPECT_EQ(residual(), 21);
    set("4k3/p7/8/8/6p1/8/P7/4K2R b - -");
    EXPECT_EQ(residual(), -21);
    set("4k3/p7/8/8/8/8/P7/Q3K3 w - -");
    EXPECT_EQ(residual(), 36);
    kings2war = kept;
}

// White king d4 (4) against b7 (3), forces 17 and 3:
// 4 x 4 - 4 x 3 + (4 x 3 x 17) / 34 - (4 x 4 x 3) / 34 = 16 - 12 + 6 - 1 = 9.
TEST_F(Terms, KingCentralisationWeighsTheOpponentsForce)
{
    const char* fen = "6n1/pk6/8/8/3K4/8/P7/3Q3R w - -";
    const int kept = kings2war;
    kings2war = 0;
    set(fen);
    const int without = residual();
    kings2war = kept;
    set(fen);
    EXPECT_EQ(residual() - without, 9);
}

} // namespace
