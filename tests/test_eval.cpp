// The static evaluation: worked examples with their numbers, terms isolated by
// their weights, colour-mirror symmetry and the pawn hash as oracles.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "eval/eval.h"
#include "search/search.h"
#include "support/fixture.h"

namespace {

// ------------------------------------------------------------------ helpers

// The same position seen from the other side: ranks reversed, colours and the
// side to move swapped.
std::string mirror_fen(const std::string& fen)
{
    std::istringstream in(fen);
    std::string placement, stm, rights, ep;
    in >> placement >> stm >> rights >> ep;
    std::vector<std::string> ranks;
    std::stringstream ps(placement);
    for (std::string r; std::getline(ps, r, '/');) ranks.push_back(r);
    auto swap_case = [](std::string s) {
        for (char& ch : s) {
            if (ch >= 'a' && ch <= 'z')
                ch = static_cast<char>(ch - 'a' + 'A');
            else if (ch >= 'A' && ch <= 'Z')
                ch = static_cast<char>(ch - 'A' + 'a');
        }
        return s;
    };
    std::string out;
    for (auto it = ranks.rbegin(); it != ranks.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += swap_case(*it);
    }
    out += stm == "w" ? " b " : " w ";
    out += rights == "-" ? rights : swap_case(rights);
    if (ep.size() == 2) ep[1] = static_cast<char>('1' + '8' - ep[1]);
    return out + " " + (ep.empty() ? "-" : ep);
}

std::vector<std::string> perft_positions()
{
    std::vector<std::string> out;
    std::ifstream in(std::string(ZORQ_TEST_DATA_DIR) + "/perft.epd");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        out.push_back(line.substr(0, line.find(';')));
    }
    return out;
}

// Legal moves of the position on the board.
std::vector<cMOVE> legal_moves()
{
    tree.gen();
    std::vector<cMOVE> legal;
    for (int i = tree.first[ply - 1]; i < tree.first[ply]; ++i) {
        cMOVE m = tree.movestack[i];
        if (board.domove(&m)) {
            legal.push_back(m);
            board.unmove();
        }
    }
    return legal;
}

const char* const random_play_starts[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -",
};

// Random legal play from each start; visit() runs after every move with the
// position on the board.
template <class F>
void random_games(int games, int plies, unsigned seed, F visit)
{
    std::mt19937 rng(seed);
    for (const char* start : random_play_starts) {
        for (int g = 0; g < games; ++g) {
            board.setup(start);
            for (int p = 0; p < plies; ++p) {
                const std::vector<cMOVE> legal = legal_moves();
                if (legal.empty()) break;
                cMOVE m = legal[rng() % legal.size()];
                ASSERT_TRUE(board.domove(&m));
                visit();
            }
        }
    }
}

// Small search tables keep the many set-ups of these tests cheap.
class Eval : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        hashtable.resize(1023);
        phashtable.resize(1023);
    }

    // How much colour c's penalty sum moves when `weight` is set to 0.
    int penalty_share(const std::string& fen, int& weight, int c)
    {
        set(fen);
        board.evaluate();
        const int with = board.eval_minus[c];
        const int kept = weight;
        weight = 0;
        set(fen);   // empties the pawn hash, which caches weighted terms
        board.evaluate();
        const int without = board.eval_minus[c];
        weight = kept;
        return with - without;
    }
};

// ----------------------------------------------------- driver and material

struct fixed_case {
    const char* name;
    const char* fen;
    int score;
};

void PrintTo(const fixed_case& c, std::ostream* os) { *os << c.name; }

class EvalFixedScore : public Eval, public testing::WithParamInterface<fixed_case> {};

TEST_P(EvalFixedScore, Returns)
{
    set(GetParam().fen);
    EXPECT_EQ(board.evaluate(), GetParam().score);
}

// Endings decided by material alone, and the pawnless near-equal rule:
// kings2war * (Ks - Kx) + 50 * (force difference).
INSTANTIATE_TEST_SUITE_P(
    Endings, EvalFixedScore,
    testing::Values(fixed_case{ "bare_kings", "4k3/8/8/8/8/8/8/4K3 w - -", 0 },
                    fixed_case{ "knight", "4k3/8/8/8/8/8/8/4KN2 w - -", 0 },
                    fixed_case{ "bishop", "4k3/8/8/8/8/8/8/4KB2 b - -", 0 },
                    fixed_case{ "minor_each", "4kb2/8/8/8/8/8/8/4KN2 w - -", 0 },
                    fixed_case{ "knight_bishop", "4k3/8/8/8/8/8/8/2B1KN2 w - -", 0 },
                    fixed_case{ "two_knights", "4k3/8/8/8/8/8/8/1N2KN2 b - -", 0 },
                    fixed_case{ "rook_vs_bishop", "4kb2/8/8/8/3K4/8/8/R7 w - -", 108 },
                    fixed_case{ "rook_vs_bishop_black", "4kb2/8/8/8/3K4/8/8/R7 b - -", -108 },
                    // King race values for the pawn's owner, negated for the other side.
                    fixed_case{ "race_runs_for_white", "k7/8/4P3/8/8/8/8/K7 b - -", -498 },
                    fixed_case{ "race_caught", "8/3k4/4P3/8/8/8/8/K7 b - -", 0 },
                    fixed_case{ "race_uncertain", "8/8/4k3/8/4K3/4P3/8/8 w - -", 108 },
                    fixed_case{ "race_black_pawn", "8/8/4p3/4k3/8/4K3/8/8 b - -", 108 },
                    fixed_case{ "race_black_pawn_other_side", "8/8/4p3/4k3/8/4K3/8/8 w - -", -108 },
                    // Kings and pawns: 100 of material, pawn terms 16 - 9, and neither the
                    // material rules nor square control.
                    fixed_case{ "kings_and_pawns", "4k3/4p3/8/8/8/8/3PP3/4K3 w - -", 107 },
                    // No mate scores, however lopsided.
                    fixed_case{ "lopsided_white", "7k/8/8/8/PPPP4/QQQQ4/RRBB4/NN2K3 w - -", 9699 },
                    fixed_case{ "lopsided_black", "7k/8/8/8/PPPP4/QQQQ4/RRBB4/NN2K3 b - -", -9699 }),
    [](const testing::TestParamInfo<fixed_case>& i) { return std::string(i.param.name); });

TEST_F(Eval, TwoBishopsAgainstABareKingGoThroughTheFullEvaluation)
{
    set("4k3/8/8/8/8/8/8/2B1KB2 w - -");
    EXPECT_GT(board.evaluate(), 600);
    EXPECT_EQ(board.pcount[0][pt_bishop], 2);
}

TEST_F(Eval, MaterialBalanceOfQueenAgainstRook)
{
    set("r3k3/ppp5/8/8/8/8/PPP5/3QK3 w - -");
    board.evaluate();
    EXPECT_EQ(board.material_balance(), 470);
}

// More pawns than files (set up from text): the pawn-count table reads its last entry.
// White: 1500 - 72 (one piece) - 18 (rook, freedom of 8+ pawns) = 1410; black:
// 500 - 72 + 18 = 446; trade_down adds 10 - 5.
TEST_F(Eval, MaterialBalanceWithTenPawns)
{
    // The engine refuses such text from outside, but the evaluation must still
    // stay inside its tables when handed one.
    board.setup("r3k3/8/8/8/8/PP6/PPPPPPPP/R3K3 w - -");
    EXPECT_FALSE(position_is_legal());
    EXPECT_EQ(board.evaluate(), board.evaluate());
    EXPECT_EQ(board.pcount[0][pt_pawn], 10);
    EXPECT_EQ(board.material_balance(), 969);
}

struct halving_case {
    const char* name;
    const char* fen;
    int in, out;
};

void PrintTo(const halving_case& c, std::ostream* os) { *os << c.name; }

class EvalHalving : public Eval, public testing::WithParamInterface<halving_case> {};

TEST_P(EvalHalving, Applies)
{
    set(GetParam().fen);
    board.evaluate();
    EXPECT_EQ(board.low_force_halving(GetParam().in), GetParam().out);
}

// Rook and bishop (force 8) against rook and two pawns (force 5).
INSTANTIATE_TEST_SUITE_P(
    LowForce, EvalHalving,
    testing::Values(halving_case{ "pieces_lead", "r3k3/pp6/8/8/8/8/8/R1B1K3 w - -", 100, 50 },
                    halving_case{ "rounds_down", "r3k3/pp6/8/8/8/8/8/R1B1K3 w - -", 101, 50 },
                    halving_case{ "lead_of_six", "r3k3/pp6/8/8/8/8/8/RNB1K3 w - -", 100, 100 },
                    halving_case{ "side_has_pawn", "r3k3/pp6/8/8/8/8/7P/R1B1K3 w - -", 100, 100 },
                    halving_case{ "against_side", "r3k3/pp6/8/8/8/8/8/R1B1K3 b - -", -101, -50 },
                    halving_case{ "side_with_pawns_ahead", "r3k3/pp6/8/8/8/8/8/R1B1K3 b - -", 100, 100 },
                    halving_case{ "zero", "r3k3/pp6/8/8/8/8/8/R1B1K3 w - -", 0, 0 }),
    [](const testing::TestParamInfo<halving_case>& i) { return std::string(i.param.name); });

// Both board checks of one evaluation are live and name themselves.
TEST_F(Eval, InconsistentBoardEndsTheProgram)
{
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    board.material[0] += 1;
    EXPECT_DEATH(board.evaluate(), "Assertion `isok\\(\\)==0' failed");
    EXPECT_DEATH(board.eval_pieces(),
                 "eval_piecez.cpp:8: void cBOARD::eval_pieces\\(\\): Assertion `\\(t=isok\\(\\)\\)==0' failed");
    board.material[0] -= 1;
}

// ------------------------------------------------------------- pawn race

struct race_case {
    const char* name;
    const char* fen;
    int pawn;   // square
    int value;
};

void PrintTo(const race_case& c, std::ostream* os) { *os << c.name; }

class EvalPawnRace : public Eval, public testing::WithParamInterface<race_case> {};

TEST_P(EvalPawnRace, Value)
{
    set(GetParam().fen);
    EXPECT_EQ(board.eval_pawn_race(GetParam().pawn), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Races, EvalPawnRace,
    testing::Values(race_case{ "runs", "k7/8/4P3/8/8/8/8/K7 b - -", 0x24, 498 },
                    race_case{ "caught", "8/3k4/4P3/8/8/8/8/K7 b - -", 0x24, 0 },
                    race_case{ "king_in_front", "8/8/4k3/8/4K3/4P3/8/8 w - -", 0x54, 108 },
                    race_case{ "king_two_ahead", "8/4k3/8/4K3/8/4P3/8/8 w - -", 0x54, 495 },
                    race_case{ "start_rank_keeps_six", "8/8/4k3/8/4K3/8/4P3/8 w - -", 0x64, 494 },
                    race_case{ "rook_pawn_king_on_file", "8/K7/3k4/P7/8/8/8/8 w - -", 0x30, 0 },
                    race_case{ "rook_pawn_king_beside", "8/1K6/3k4/P7/8/8/8/8 w - -", 0x30, 497 },
                    race_case{ "black_pawn", "8/8/4p3/4k3/8/4K3/8/8 b - -", 0x24, 108 }),
    [](const testing::TestParamInfo<race_case>& i) { return std::string(i.param.name); });

// ------------------------------------------------------------ pawn terms

TEST(PassedScaling, ShrinksWithTheOpponentsForce)
{
    EXPECT_EQ(passed_scaled(160, 34), 120);
    EXPECT_EQ(passed_scaled(160, 0), 160);
    EXPECT_EQ(passed_scaled(-60, 34), -45);
}

// d7: 160 and 30 for the square rule; its connection is looked for on d7 and d6
// only, so the e4 pawn (guarding d5) adds nothing. e4: 32.
TEST_F(Eval, PassedPawnsOnTheSeventhAndFourth)
{
    set("7k/3P4/8/8/4P3/8/8/K7 w - -");
    board.evaluate();
    EXPECT_EQ(board.eval_plus[0], 222);
    EXPECT_EQ(board.passed_files[0], 0x18);
    EXPECT_EQ(board.eval_plus[1], 0);
}

// d6: 120 and 30 for the square rule, scaled by black's force 5 (the rook):
// 150 + (5 * 150) / -136 = 145.
TEST_F(Eval, PassedPawnScaledByTheOpponentsForce)
{
    set("K7/8/3P4/8/8/8/8/1r5k w - -");
    board.evaluate();
    EXPECT_EQ(board.eval_plus[0], 145);   // white has no piece terms to add
}

// The black f7 pawn leaves e6 one free neighbour file: the hidden bonus only.
TEST_F(Eval, HiddenPasserIsNotPassed)
{
    set("4k3/5p2/4P3/8/8/8/8/K7 w - -");
    board.evaluate();
    EXPECT_EQ(board.eval_plus[0], 16);
    EXPECT_EQ(board.passed_files[0], 0);
    EXPECT_EQ(board.passed_files[1], 0);
    EXPECT_EQ(board.eval_plus[1], 0);
}

// How many times a weight enters a colour's penalty sum.
struct share_case {
    const char* name;
    const char* fen;
    int* weight;
    int colour;
    int times;
};

void PrintTo(const share_case& c, std::ostream* os) { *os << c.name; }

class EvalShare : public Eval, public testing::WithParamInterface<share_case> {};

TEST_P(EvalShare, OfWeight)
{
    const share_case& p = GetParam();
    EXPECT_EQ(penalty_share(p.fen, *p.weight, p.colour), p.times * *p.weight);
}

INSTANTIATE_TEST_SUITE_P(
    Pawns, EvalShare,
    testing::Values(
        // Isolated pawns pay for that alone, even doubled and blocked.
        share_case{ "isolated", "4k3/8/8/3p4/3P4/3P4/8/4K3 w - -", &isolated_pawn, 0, 2 },
        share_case{ "isolated_not_doubled", "4k3/8/8/3p4/3P4/3P4/8/4K3 w - -", &doubled_pawn, 0, 0 },
        share_case{ "isolated_not_immobile", "4k3/8/8/3p4/3P4/3P4/8/4K3 w - -", &immobile_pawn, 0, 0 },
        // The edge counts as a file without pawns.
        share_case{ "edge_pair_end", "4k3/8/8/8/8/8/PP6/4K3 w - -", &end_pawn, 0, 2 },
        share_case{ "edge_pair_weak", "4k3/8/8/8/8/8/PP6/4K3 w - -", &weak_pawn, 0, 2 },
        share_case{ "edge_pair_isolated", "4k3/8/8/8/8/8/PP6/4K3 w - -", &isolated_pawn, 0, 0 },
        share_case{ "rear_pawn_doubled", "4k3/8/8/8/8/4P3/3PP3/4K3 w - -", &doubled_pawn, 0, 1 },
        share_case{ "rear_pawn_end", "4k3/8/8/8/8/4P3/3PP3/4K3 w - -", &end_pawn, 0, 3 },
        share_case{ "rear_pawn_weak", "4k3/8/8/8/8/4P3/3PP3/4K3 w - -", &weak_pawn, 0, 2 },
        share_case{ "blocked", "4k3/8/8/8/4p3/3PP3/8/4K3 w - -", &immobile_pawn, 0, 1 },
        share_case{ "black_blocked", "4k3/8/3pp3/4P3/8/8/8/4K3 w - -", &immobile_pawn, 1, 1 }),
    [](const testing::TestParamInfo<share_case>& i) { return std::string(i.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Pieces, EvalShare,
    testing::Values(
        // Threats of the side to move: one threatened man, or the second-largest level.
        share_case{ "in_check_hangs", "4k3/7p/8/8/1b6/8/7P/R3K3 w - -", &hanging_piece, 0, 1 },
        share_case{ "check_and_bishop_fork", "4k2r/p7/8/8/1b5B/8/P7/R3K3 w - -", &forked_piece, 0, 3 },
        share_case{ "check_and_bishop_no_hang", "4k2r/p7/8/8/1b5B/8/P7/R3K3 w - -", &hanging_piece, 0, 0 },
        share_case{ "two_pawns_fork", "4k3/8/8/1p4p1/P6P/8/8/1R2K3 w - -", &forked_piece, 0, 1 },
        share_case{ "one_pawn_hangs", "4k3/8/8/1p6/P7/8/8/1R2K3 w - -", &hanging_piece, 0, 1 },
        share_case{ "not_to_move_no_threat", "4k3/8/8/1p6/P7/8/8/1R2K3 b - -", &hanging_piece, 0, 0 },
        // Rook files.
        share_case{ "rook_open", "4k3/8/8/8/8/8/8/R3K3 w - -", &rook_on_open, 0, -1 },
        share_case{ "rook_half_open", "4k3/p7/8/8/8/8/8/R3K3 w - -", &rook_on_hopen, 0, -1 },
        share_case{ "rook_half_open_not_open", "4k3/p7/8/8/8/8/8/R3K3 w - -", &rook_on_open, 0, 0 },
        share_case{ "rook_own_pawn_not_open", "4k3/8/8/8/8/8/P7/R3K3 w - -", &rook_on_open, 0, 0 },
        share_case{ "rook_own_pawn_not_half", "4k3/8/8/8/8/8/P7/R3K3 w - -", &rook_on_hopen, 0, 0 },
        share_case{ "rook_trapped_by_king", "4k3/8/8/8/8/8/6PP/5KR1 w - -", &rook_trapped, 0, 1 },
        // The patterns pair a king and a rook on opposite back ranks one way only.
        share_case{ "rook_trap_across", "5R2/8/8/k7/8/8/5P2/1K6 w - -", &rook_trapped, 0, 1 },
        share_case{ "rook_trap_across_mirrored", "1k6/5p2/8/8/K7/8/8/5r2 b - -", &rook_trapped, 1, 0 },
        share_case{ "rook_on_seventh", "4k3/7R/8/8/8/8/8/4K3 w - -", &rook_on_7th, 1, 1 },
        share_case{ "black_rook_on_first", "4k3/8/8/8/8/8/3K4/7r w - -", &rook_on_7th, 0, 1 },
        // A bishop shut in by a defended pawn.
        share_case{ "bishop_trapped", "4k3/5p1B/6p1/8/8/8/8/4K3 w - -", &bishop_trapped, 0, 1 },
        share_case{ "bishop_pawn_undefended", "4k3/7B/6p1/8/8/8/8/4K3 w - -", &bishop_trapped, 0, 0 },
        share_case{ "black_bishop_trapped", "4k3/8/8/8/8/6P1/5P2/4K1b1 b - -", &bishop_trapped, 1, 1 },
        // Development, applied after the pass.
        share_case{ "undeveloped", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", &unmoved_piece, 0, 4 },
        share_case{ "queen_home", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", &premature_queen, 0, 0 },
        share_case{ "queen_out", "rnbqkbnr/pppppppp/8/8/8/3Q4/PPPPPPPP/RNB1KBNR w KQkq -", &premature_queen, 0, 4 }),
    [](const testing::TestParamInfo<share_case>& i) { return std::string(i.param.name); });

// Line points of white's men aimed at the black king.
struct lines_case {
    const char* name;
    const char* fen;
    int points;
};

void PrintTo(const lines_case& c, std::ostream* os) { *os << c.name; }

class EvalLineAttack : public Eval, public testing::WithParamInterface<lines_case> {};

TEST_P(EvalLineAttack, Points)
{
    set(GetParam().fen);
    board.evaluate();
    EXPECT_EQ(board.attack_lines[0], GetParam().points);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, EvalLineAttack,
    testing::Values(
        // b1 up the file: b6 is within two of a8 and scores 4.
        lines_case{ "rook_file", "k7/8/8/8/8/8/8/1R4K1 w - -", 4 },
        // An own pawn on the rook's forward line ends the walk, without halving.
        lines_case{ "rook_own_pawn_ahead", "k7/8/8/8/8/1P6/8/1R4K1 w - -", 0 },
        // A guarded enemy pawn quarters the rook's value.
        lines_case{ "rook_quartered", "k7/8/8/2p5/1p6/8/8/1R4K1 w - -", 1 },
        // The queen's step rounds toward the king's file: d1 walks up the d-file.
        lines_case{ "queen_rounds", "4k3/8/8/8/8/8/8/3Q2K1 w - -", 4 },
        // King on the bishop's file: the step is +15 whatever side the king is on.
        lines_case{ "bishop_king_on_file", "3k4/7p/8/3B4/8/8/8/6K1 w - -", 0 },
        // An own pawn off the forward line halves the bishop's value...
        lines_case{ "bishop_halved", "7k/8/8/8/8/2P5/8/B5K1 w - -", 1 },
        // ...and ends its walk when an enemy man stands in front of it.
        lines_case{ "bishop_stopped", "7k/8/8/8/2p5/2P5/8/B5K1 w - -", 0 }),
    [](const testing::TestParamInfo<lines_case>& i) { return std::string(i.param.name); });

TEST_F(Eval, KingInCheckIsTheLargestThreat)
{
    set("4k2r/p7/8/8/1b5B/8/P7/R3K3 w - -");
    board.evaluate();
    EXPECT_EQ(board.threat1[0], 10);
    EXPECT_EQ(board.threat2[0], 3);
}

// ----------------------------------------------------------- king safety

struct king_case {
    const char* name;
    const char* fen;
    int danger;              // index into king_safe
    int colour = c_white;    // the king examined
};

void PrintTo(const king_case& c, std::ostream* os) { *os << c.name; }

class EvalKingSafety : public Eval, public testing::WithParamInterface<king_case> {};

// Without the piece terms' proximity and line points, the king pays king_safe[danger].
TEST_P(EvalKingSafety, Danger)
{
    set(GetParam().fen);
    board.evaluate();
    for (int c = 0; c < 2; ++c)
        board.eval_minus[c] = board.attack_lines[c] = board.attack_near[c] = board.defend_near[c] = 0;
    board.eval_king_safety();
    EXPECT_EQ(board.eval_minus[GetParam().colour], king_safe[GetParam().danger]);
}

INSTANTIATE_TEST_SUITE_P(
    Shield, EvalKingSafety,
    // g1 placement 4, full shield, escapes f1 and h1 (an opposite pair) 4.
    testing::Values(king_case{ "castled", "rnbqkbnr/pppppppp/8/8/8/8/5PPP/6K1 w kq -", 8 },
                    // Attacker's force 8: placement and shield scale to nothing.
                    king_case{ "little_force", "4kb1r/pppppppp/8/8/8/8/5PPP/6K1 w k -", 4 },
                    // h1 is examined as g1 for the shield: placement 8, one escape 4.
                    king_case{ "corner", "rnbqkbnr/pppppppp/8/8/8/8/5PPP/7K w kq -", 12 }),
    [](const testing::TestParamInfo<king_case>& i) { return std::string(i.param.name); });

INSTANTIATE_TEST_SUITE_P(
    BothKings, EvalKingSafety,
    testing::Values(
        // g8 placement 4, full shield, escapes f8 and h8 (an opposite pair) 4.
        king_case{ "black_castled", "6k1/5ppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQ -", 8, c_black },
        // A white pawn on g6: no own pawn on the centre file but an enemy one (24),
        // and a stormer two rows away (8); escapes f8, h8 and g7 cost nothing.
        king_case{ "black_storm", "6k1/5p1p/6P1/8/8/8/PPPPPP1P/RNBQKBNR b KQ -", 36, c_black },
        king_case{ "white_storm", "rnbqkbnr/pppppp1p/8/8/8/6p1/5P1P/6K1 w kq -", 36, c_white },
        // Out of its own half (black: the 4th rank, white: the 5th) a king's own
        // pawns count 21 per side file and 24 for the centre; placement 20.
        king_case{ "black_out_of_half", "rnbq1bnr/3ppp2/8/8/4k3/8/8/RNBQKBNR b KQ -", 86, c_black },
        king_case{ "white_out_of_half", "rnbqkbnr/8/8/4K3/8/8/3PPP2/RNBQ1BNR w kq -", 86, c_white },
        // One rank back, in its own half, the same king counts its shield: its
        // pawns stand behind it (20 per file); placement 16.
        king_case{ "black_in_half", "rnbq1bnr/3ppp2/8/4k3/8/8/8/RNBQKBNR b KQ -", 76, c_black }),
    [](const testing::TestParamInfo<king_case>& i) { return std::string(i.param.name); });

// Danger sums beyond the curve read its ends.
TEST_F(Eval, KingDangerOutsideTheCurveReadsItsEnds)
{
    const char* fen = "rnbqkbnr/pppppppp/8/8/8/8/8/6K1 w kq -";
    struct weights {
        int w5, w6, esc;
    };
    for (const weights& w : { weights{ 1000, 1000, 8 }, weights{ -1000, -1000, -1000 } }) {
        const int k5 = shield5, k6 = shield6, ke = no_escape;
        shield5 = w.w5;
        shield6 = w.w6;
        no_escape = w.esc;
        set(fen);
        board.evaluate();
        for (int c = 0; c < 2; ++c)
            board.eval_minus[c] = board.attack_lines[c] = board.attack_near[c] = board.defend_near[c] = 0;
        board.eval_king_safety();
        EXPECT_EQ(board.eval_minus[0], w.w5 > 0 ? king_safe[255] : king_safe[0]);
        shield5 = k5;
        shield6 = k6;
        no_escape = ke;
    }
}

// ------------------------------------------------ symmetry and pawn hash

// The same position turned half round: ranks and files reversed, colours and
// the side to move swapped. The lone-pawn race is symmetric under this turn
// (a king "behind" its pawn on the pawn's rank is the one to its right for
// white and to its left for black), where the plain mirror is not.
std::string rotate_fen(const std::string& fen)
{
    std::istringstream in(fen);
    std::string placement, stm, rights, ep;
    in >> placement >> stm >> rights >> ep;
    std::string grid(64, '.');
    int r = 0, f = 0;
    for (char ch : placement) {
        if (ch == '/') {
            ++r;
            f = 0;
        } else if (ch >= '1' && ch <= '8') {
            f += ch - '0';
        } else if (r < 8 && f < 8) {
            grid[r * 8 + f++] = ch;
        }
    }
    std::string out;
    for (int row = 0; row < 8; ++row) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            char ch = grid[(7 - row) * 8 + (7 - file)];
            if (ch == '.') {
                ++empty;
                continue;
            }
            if (empty) out += static_cast<char>('0' + empty);
            empty = 0;
            out += static_cast<char>(ch >= 'a' ? ch - 'a' + 'A' : ch - 'A' + 'a');
        }
        if (empty) out += static_cast<char>('0' + empty);
        if (row < 7) out += '/';
    }
    out += stm == "w" ? " b - " : " w - ";
    if (ep.size() == 2)
        out += std::string{ static_cast<char>('h' - (ep[0] - 'a')), static_cast<char>('1' + '8' - ep[1]) };
    else
        out += "-";
    return out;
}

// Rules that are not colour-symmetric, as prescribed:
//  - the rook-trap patterns pair a king on one back rank with a rook on the other
//    for one arrangement only (king b1 / rook f8 counts, king b8 / rook f1 does
//    not): such positions are compared with rook_trapped at 0, and the pairs
//    themselves are pinned among the share cases;
//  - a bishop on the enemy king's rank or file picks its line by file alone, so
//    its line points may differ: the mirror's king safety is recomputed with the
//    position's line points, and everything else must match;
//  - the lone-pawn race (see rotate_fen).
bool rook_across_the_board()
{
    for (int c = 0; c < 2; ++c) {
        const int ok = board.plist[c][0];
        for (int slot = 1; slot < 16; ++slot) {
            const int sq = board.plist[c][slot];
            if (!onboard(sq) || board.squares[sq].type != pt_rook) continue;
            if ((row_of(ok) <= 1 && row_of(sq) >= 6) || (row_of(ok) >= 6 && row_of(sq) <= 1)) return true;
        }
    }
    return false;
}

bool bishop_on_enemy_king_line()
{
    for (int c = 0; c < 2; ++c) {
        const int ek = board.plist[c ^ 1][0];
        for (int slot = 1; slot < 16; ++slot) {
            const int sq = board.plist[c][slot];
            if (!onboard(sq) || board.squares[sq].type != pt_bishop) continue;
            if (row_of(sq) == row_of(ek) || file_of(sq) == file_of(ek)) return true;
        }
    }
    return false;
}

struct eval_parts {
    int score, balance;
    int plus[2], minus[2], lines[2];
};

eval_parts evaluate_parts()
{
    eval_parts p{};
    p.score = board.evaluate();
    p.balance = board.material_balance();
    for (int c = 0; c < 2; ++c) {
        p.plus[c] = board.eval_plus[c];
        p.minus[c] = board.eval_minus[c];
        p.lines[c] = board.attack_lines[c];
    }
    return p;
}

// King-safety penalties of both colours on the evaluated board with the given
// line points; the board's scratch is left as it was.
void king_safety_with(const int lines[2], int out[2])
{
    int minus[2], kept[2];
    for (int c = 0; c < 2; ++c) {
        minus[c] = board.eval_minus[c];
        kept[c] = board.attack_lines[c];
        board.eval_minus[c] = 0;
        board.attack_lines[c] = lines[c];
    }
    board.eval_king_safety();
    for (int c = 0; c < 2; ++c) {
        out[c] = board.eval_minus[c];
        board.eval_minus[c] = minus[c];
        board.attack_lines[c] = kept[c];
    }
}

TEST_F(Eval, MirroredPositionScoresTheSame)
{
    std::vector<std::string> fens = perft_positions();
    ASSERT_FALSE(fens.empty());
    char epd[256];
    random_games(6, 50, 12345u, [&] {
        board.buildepd(epd);
        fens.push_back(epd);
    });
    // Lone-pawn races, the king beside its pawn on either side among them.
    for (const char* race : { "8/8/4k3/8/3KP3/8/8/8 w - -", "8/8/4k3/8/4PK2/8/8/8 w - -",
                              "8/8/8/3kp3/8/8/4K3/8 b - -", "8/8/8/4pk2/8/8/4K3/8 w - -",
                              "k7/8/4P3/8/8/8/8/K7 b - -", "8/3k4/4P3/8/8/8/8/K7 b - -",
                              "8/8/8/4p3/3k4/6K1/8/8 b - -", "8/K7/3k4/P7/8/8/8/8 w - -" })
        fens.push_back(race);

    int rotated = 0, without_rook_trap = 0, lines_recomputed = 0;
    for (const std::string& fen : fens) {
        set(fen);
        const int score = board.evaluate();
        EXPECT_EQ(board.evaluate(), score) << "pawn-hash hit differs: " << fen;
        const std::string mirrored = mirror_fen(fen);

        if (board.material[0] + board.material[1] == 100) {
            const std::string turned = rotate_fen(fen);
            set(turned);
            EXPECT_EQ(board.evaluate(), score) << fen << " turned round: " << turned;
            ++rotated;
            continue;
        }

        bool cross = rook_across_the_board();
        bool bishop = bishop_on_enemy_king_line();
        set(mirrored);
        cross = cross || rook_across_the_board();
        bishop = bishop || bishop_on_enemy_king_line();
        const int kept = rook_trapped;
        if (cross) {
            rook_trapped = 0;
            ++without_rook_trap;
        }

        set(fen);
        const eval_parts pos = evaluate_parts();
        set(mirrored);
        const eval_parts mir = evaluate_parts();
        rook_trapped = kept;

        if (mir.score == pos.score) continue;
        // Only line points of a bishop on the enemy king's line may tell them apart.
        ++lines_recomputed;
        EXPECT_FALSE(mir.lines[0] == pos.lines[1] && mir.lines[1] == pos.lines[0])
            << fen << " scores " << pos.score << ", mirrored " << mirrored << " " << mir.score;
        EXPECT_TRUE(bishop) << fen << ": line points " << pos.lines[0] << "/" << pos.lines[1]
                            << ", mirrored " << mir.lines[1] << "/" << mir.lines[0];
        const int own[2] = { mir.lines[0], mir.lines[1] };
        const int swapped[2] = { pos.lines[1], pos.lines[0] };
        int ks_own[2], ks_swapped[2];
        king_safety_with(own, ks_own);
        king_safety_with(swapped, ks_swapped);
        EXPECT_EQ(mir.balance, pos.balance) << fen;
        for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(mir.plus[c], pos.plus[c ^ 1]) << fen << " colour " << c;
            EXPECT_EQ(mir.minus[c] - ks_own[c] + ks_swapped[c], pos.minus[c ^ 1]) << fen << " colour " << c;
        }
        // The mirror's score with the position's line points: its sum moves by the
        // change of the penalties, before the halving, which may have applied.
        const int s = side, x = xside;
        const int shift = (ks_swapped[x] - ks_own[x]) - (ks_swapped[s] - ks_own[s]);
        bool explained = false;
        for (int before : { mir.score, 2 * mir.score, 2 * mir.score + 1, 2 * mir.score - 1 })
            if (board.low_force_halving(before) == mir.score && board.low_force_halving(before + shift) == pos.score)
                explained = true;
        EXPECT_TRUE(explained) << fen << " scores " << pos.score << ", mirrored " << mirrored << " "
                               << mir.score << ", line points move it by " << shift;
    }
    std::cout << "[          ] " << fens.size() << " positions: " << rotated << " lone-pawn races turned round, "
              << without_rook_trap << " compared without rook_trapped, " << lines_recomputed
              << " with the king safety recomputed on the position's line points\n";
}

// A hit restores exactly what a miss computes, and a stale entry of another
// structure in the same slot is never taken: with one entry all structures share it.
TEST_F(Eval, PawnHashHitEqualsMiss)
{
    phashtable.resize(0);
    random_games(4, 60, 777u, [&] {
        const int warm = board.evaluate();
        int plus[2], minus[2];
        std::uint8_t files[2];
        for (int c = 0; c < 2; ++c) {
            plus[c] = board.eval_plus[c];
            minus[c] = board.eval_minus[c];
            files[c] = board.passed_files[c];
        }
        phashtable.clear();
        EXPECT_EQ(board.evaluate(), warm);
        for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(board.eval_plus[c], plus[c]);
            EXPECT_EQ(board.eval_minus[c], minus[c]);
            EXPECT_EQ(board.passed_files[c], files[c]);
        }
        EXPECT_EQ(board.evaluate(), warm);
    });
}

// Structures that share a key share the entry, so a hit can name passed files
// where the pawns on the board have no pawn of that colour at all: those files
// add no dynamic term (and read nothing off the board).
TEST_F(Eval, CollidingPawnEntryNamingEmptyFilesAddsNothing)
{
    phashtable.resize(0);
    set("k6r/8/8/8/8/8/P7/4K2R w - -");
    const int miss = board.evaluate();
    phashtable.table[0].passed_files[0] |= 0x01;   // h-file: no white pawn
    phashtable.table[0].passed_files[1] |= 0xFF;   // no black pawn anywhere
    EXPECT_EQ(board.evaluate(), miss);
    EXPECT_EQ(board.eval_plus[1], 0);
}

// Weights big enough to overflow a 16-bit cache entry give the same score on a hit.
TEST_F(Eval, OversizedPawnWeightsHitEqualsMiss)
{
    const int kept = isolated_pawn;
    isolated_pawn = 20000;
    set("4k3/p1p1p1p1/8/8/8/8/P1P1P1P1/4K3 w - -");
    const int miss = board.evaluate();
    EXPECT_EQ(board.eval_minus[0], 32767);
    EXPECT_EQ(board.evaluate(), miss);
    isolated_pawn = kept;
}

} // namespace
