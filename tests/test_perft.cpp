// Perft against published counts, and the check-evasion filter in both forms.
#include <fstream>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include "search/search.h"
#include "support/fixture.h"

namespace {

// The deepest published depth of each position up to this many leaves.
constexpr std::int64_t leaf_budget = 1000000;

struct perft_case {
    int line;
    std::string fen;
    int depth;
    std::int64_t leaves;
};
void PrintTo(const perft_case& c, std::ostream* os) { *os << "line " << c.line << " depth " << c.depth; }

std::vector<perft_case> load_cases()
{
    std::vector<perft_case> out;
    std::ifstream in(ZORQ_TEST_DATA_DIR "/perft.epd");
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        if (text.empty() || text[0] == '#') continue;
        const auto semi = text.find(';');
        perft_case c{ line, text.substr(0, semi), 0, 0 };
        std::istringstream ops(text.substr(semi));
        std::string tag;
        long long n;
        while (ops >> tag >> n) {
            if (tag.size() < 3 || tag[0] != ';' || tag[1] != 'D') break;
            if (n <= leaf_budget) {
                c.depth = std::stoi(tag.substr(2));
                c.leaves = n;
            }
        }
        if (c.depth > 0) out.push_back(c);
    }
    return out;
}

const std::vector<perft_case>& cases()
{
    static const std::vector<perft_case> all = load_cases();
    return all;
}

class PerftFile : public BoardTestP<perft_case> {};

TEST(PerftData, FileHoldsEveryPosition) { EXPECT_EQ(cases().size(), 30u); }

TEST_P(PerftFile, PublishedCount)
{
    const perft_case& c = GetParam();
    set(c.fen);
    const auto before = position_snapshot::take();
    nodes = 0;
    EXPECT_EQ(perft(c.depth), c.leaves) << "depth " << c.depth;
    EXPECT_EQ(nodes, c.leaves);
    EXPECT_TRUE(same_position(before, position_snapshot::take()));
}

INSTANTIATE_TEST_SUITE_P(Epd, PerftFile, ::testing::ValuesIn(cases()),
                         [](const auto& tp) {
                             return "line" + std::to_string(tp.param.line) + "_d" +
                                    std::to_string(tp.param.depth);
                         });

// The deeper counts the issue names, each one a separate process.
struct deep_case {
    const char* name;
    const char* fen;
    int depth;
    std::int64_t leaves;
};
void PrintTo(const deep_case& c, std::ostream* os) { *os << c.name; }

class PerftDeep : public BoardTestP<deep_case> {};

TEST_P(PerftDeep, PublishedCount)
{
    const deep_case& c = GetParam();
    set(c.fen);
    EXPECT_EQ(perft(c.depth), c.leaves);
    EXPECT_EQ(ply, 1);
    EXPECT_EQ(board.hist.count, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Issue, PerftDeep,
    ::testing::Values(
        deep_case{ "start_d5", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 5, 4865609 },
        deep_case{ "kiwipete_d4",
                   "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 4,
                   4085603 },
        deep_case{ "rook_ending_d5", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 5, 674624 },
        deep_case{ "promotions_d4",
                   "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4,
                   422333 },
        deep_case{ "discovered_d4", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 4,
                   2103487 },
        deep_case{ "middlegame_d4",
                   "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 4,
                   3894594 }),
    [](const auto& tp) { return std::string(tp.param.name); });

using PerftTest = BoardTest;

TEST_F(PerftTest, DepthZeroAndNegativeCountOneLeaf)
{
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    nodes = 0;
    EXPECT_EQ(perft(0), 1);
    EXPECT_EQ(perft(-3), 1);
    EXPECT_EQ(nodes, 2);
}

TEST_F(PerftTest, MatedAndStalematedSidesCountNothing)
{
    set("7k/6Q1/6K1/8/8/8/8/8 b - -");   // mate
    EXPECT_EQ(perft(1), 0);
    EXPECT_EQ(perft(3), 0);
    set("7k/5Q2/6K1/8/8/8/8/8 b - -");   // stalemate
    EXPECT_EQ(perft(2), 0);
}

// Lists and history bound the depth: refused, with no count, before anything is made.
TEST_F(PerftTest, DepthBeyondTheListBoundsIsRefused)
{
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    const auto before = position_snapshot::take();
    EXPECT_EQ(perft(max_lists - ply + 1), std::nullopt);
    EXPECT_EQ(perft(1000), std::nullopt);
    EXPECT_TRUE(same_position(before, position_snapshot::take()));
    EXPECT_EQ(perft(3), 8902);
}

// Knight check on f6: the four capture promotions on e8 pass the filter; the push
// promotions to d8 pass it too (d8 lies on the king's diagonal) and domove refuses them.
TEST_F(PerftTest, FilterKeepsCapturePromotionsOutOfCheck)
{
    set("4n3/3P4/5K2/8/8/8/8/k7 w - -");
    ASSERT_TRUE(board.incheck());
    int capture_promotions = 0, push_promotions_passed = 0;
    for (int i = tree.first[0]; i < tree.first[1]; ++i) {
        const cMOVE& m = tree.movestack[i];
        if (m.from != 0x13) continue;
        EXPECT_FALSE(evasion_filter(m));
        if (m.to == 0x04) ++capture_promotions;
        if (m.to == 0x03) ++push_promotions_passed;
    }
    EXPECT_EQ(capture_promotions, 4);
    EXPECT_EQ(push_promotions_passed, 4);
    // The king has seven steps: g7 is covered by the knight.
    EXPECT_EQ(perft(1), 4 + 7);
}

TEST_F(PerftTest, FilterPassesOverNonCapturingKnightJumps)
{
    // Black knight on d3 checks the king on e1; the white knight on b2 may take it,
    // the one on g1 may only jump to squares a knight's jump from the king.
    set("4k3/8/8/8/8/3n4/1N6/4K1N1 w - -");
    ASSERT_TRUE(board.incheck());
    bool takes = false, jump = false;
    for (int i = tree.first[0]; i < tree.first[1]; ++i) {
        const cMOVE& m = tree.movestack[i];
        if (m.from == 0x61 && m.to == 0x53) {
            takes = true;
            EXPECT_FALSE(evasion_filter(m));
        }
        if (m.from == 0x76 && m.to == 0x55) {   // Nf3: a knight's jump from e1, no capture
            jump = true;
            EXPECT_TRUE(evasion_filter(m));
        }
    }
    EXPECT_TRUE(takes);
    EXPECT_TRUE(jump);
}

TEST_F(PerftTest, FilterPassesEnPassantOfACheckingPawn)
{
    // d7-d5 gives check to the king on e4; e5xd6 takes it en passant.
    set("4k3/8/8/3pP3/4K3/8/8/8 w - d6");
    ASSERT_TRUE(board.incheck());
    bool seen = false;
    for (int i = tree.first[0]; i < tree.first[1]; ++i) {
        const cMOVE& m = tree.movestack[i];
        if (m.type != mt_ep) continue;
        seen = true;
        EXPECT_FALSE(evasion_filter(m));
        cMOVE copy = m;
        EXPECT_EQ(board.domove(&copy), 1);
        board.unmove();
    }
    EXPECT_TRUE(seen);
}

// The in-place form keeps exactly the legal moves: as many as perft(1), each one
// that domove makes, and first[ply] at the new end.
TEST_F(PerftTest, InPlaceFormKeepsExactlyTheLegalMoves)
{
    for (const char* fen : { "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
                             "4n3/3P4/5K2/8/8/8/8/k7 w - -",
                             "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
                             "4k3/8/8/8/1b6/8/3P4/4K2r w - -" }) {
        set(fen);
        const std::int64_t legal = perft(1).value();
        tree.gen();
        const auto before = position_snapshot::take();
        EXPECT_EQ(evasion_filter_inplace(), legal);
        EXPECT_EQ(tree.first[1] - tree.first[0], legal);
        EXPECT_TRUE(same_position(before, position_snapshot::take()));
        for (int i = tree.first[0]; i < tree.first[1]; ++i) {
            cMOVE m = tree.movestack[i];
            ASSERT_EQ(board.domove(&m), 1);
            board.unmove();
        }
    }
}

} // namespace
