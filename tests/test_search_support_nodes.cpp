// Rules inside the searchers that fix numbers: the capture generator's base
// ordering scores, the capture search's test of which children are worth a
// search, and the node search's null-move and recapture conditions.
#include <string>

#include "eval/eval.h"
#include "search/search.h"
#include "support/fixture.h"

namespace {

int square(const char* t) { return ('8' - t[1]) * 16 + (t[0] - 'a'); }

struct base_case {
    const char* name;
    const char* fen;
    const char* move;   // from and to squares
    int type;
    int base;
};

void PrintTo(const base_case& c, std::ostream* os) { *os << c.name; }

class GencapBase : public BoardTestP<base_case> {};

// The listed move's score, less the piece-square gain (history is empty after
// set-up and no move is the hash move or a killer), is the generator's base.
TEST_P(GencapBase, IsTheTableValue)
{
    const base_case& c = GetParam();
    set(c.fen);
    ply = 1;
    tree.hashmove[1] = no_move;
    tree.killer1[1] = no_move;
    tree.killer2[1] = no_move;
    tree.first[1] = tree.first[0];
    tree.gencap();
    const int from = square(c.move), to = square(c.move + 2);
    const int t = board.squares[from].type;
    int found = 0;
    for (int i = tree.first[0]; i < tree.first[1]; ++i) {
        const cMOVE& m = tree.movestack[i];
        if (m.from != from || m.to != to || m.type != c.type) continue;
        ++found;
        EXPECT_EQ(m.score - pcsq[t][side][to] + pcsq[t][side][from], c.base);
    }
    EXPECT_EQ(found, 1) << c.move;
}

const base_case base_cases[] = {
    { "queen_exposed", "4k3/8/8/3r4/8/8/8/3QK3 w - - 0 1", "d1d5", mt_capture, 500 + 240 },
    { "queen_defended", "4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", mt_capture,
      100 - 975 + 150 },
    { "rook_exposed", "4k3/8/r7/8/8/8/8/R3K3 w - - 0 1", "a1a6", mt_capture, 500 + 190 },
    { "rook_defended", "4k3/1p6/n7/8/8/8/8/R3K3 w - - 0 1", "a1a6", mt_capture, 325 - 500 + 150 },
    { "bishop_exposed", "4k3/8/8/8/8/8/1p6/B3K3 w - - 0 1", "a1b2", mt_capture, 100 + 165 },
    { "knight_defended", "4k3/8/8/8/8/1p6/2p5/N3K3 w - - 0 1", "a1c2", mt_capture,
      100 - 325 + 150 },
    { "knight_exposed", "4k3/8/8/8/8/8/1pp5/N3K3 w - - 0 1", "a1c2", mt_capture, 100 + 165 },
    { "pawn_defended", "4k3/8/2p5/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", mt_capture, 100 - 100 + 150 },
    { "push_to_queen", "r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8", mt_push_q, 1025 },
    { "capture_to_queen", "r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7a8", mt_capture_q, 500 + 1025 },
    { "black_capture_to_queen", "4k3/8/8/8/8/8/1p6/R3K3 b - - 0 1", "b2a1", mt_capture_q,
      500 + 1025 },
    { "black_push_to_queen", "4k3/8/8/8/8/8/1p6/R3K3 b - - 0 1", "b2b1", mt_push_q, 1025 },
    { "en_passant_free", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", mt_ep, 250 },
    { "en_passant_attacked", "8/4k3/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", mt_ep, 150 },
    { "black_king_takes", "4k3/4R3/8/8/8/8/8/4K3 b - - 0 1", "e8e7", mt_capture, 500 + 150 },
    { "castle_short", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", mt_castle_short, 20 },
    { "castle_long", "r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "e8c8", mt_castle_long, 20 },
};

INSTANTIATE_TEST_SUITE_P(Table, GencapBase, ::testing::ValuesIn(base_cases),
                         [](const ::testing::TestParamInfo<base_case>& p) {
                             return std::string(p.param.name);
                         });

class CaptureGate : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        hashtable.resize(0xFFFF);
        stopsearch = 0;
        st = std::int64_t{ 1 } << 50;
    }
};

// exd5 is the only tactical move and gives no check: it is searched exactly
// while the pawn + the stand pat + the margin still exceeds alpha.
TEST_F(CaptureGate, ChildSearchedOnlyWhenTheGainCanPassAlpha)
{
    set("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1");
    const int standpat = board.evaluate();
    const int edge = 100 + standpat + max_pos_gain;

    qnodes = 0;
    csearch(edge - 1, 10000);
    EXPECT_GT(qnodes, 0) << "alpha " << edge - 1;

    hashtable.clear();
    qnodes = 0;
    EXPECT_EQ(csearch(edge, 10000), standpat);
    EXPECT_EQ(qnodes, 0) << "alpha " << edge;
    int s = 0;
    const cHASHENTRY* e = hashtable.probe(s);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->flags & bound_mask, bound_upper);
    EXPECT_EQ(s, standpat);
}

class NodeRules : public CaptureGate {
protected:
    static void prepare()
    {
        rootalpha = -10000;
        rootbeta = 10000;
        nodes = 1;
        qnodes = 0;
        tot_nm_red = 0;
        tot_recap_ext = 0;
    }

    void play(const char* text)
    {
        cMOVE m;
        ASSERT_TRUE(s2move(text, m)) << text;
        ASSERT_TRUE(board.domove(&m)) << text;
    }
};

// A rook (force 5) is enough for the null move, a bishop (force 3) is not; a
// null move that reaches beta returns its own score and stores nothing.
TEST_F(NodeRules, NullMoveNeedsForceFive)
{
    set("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    prepare();
    const int s = pvsearch(-10000, -500, 2, allow_null);
    EXPECT_EQ(tot_nm_red, 1);
    EXPECT_GE(s, -500);
    int probed = 0;
    EXPECT_EQ(hashtable.probe(probed), nullptr);

    set("4k3/8/8/8/8/8/8/B3K3 w - - 0 1");
    prepare();
    pvsearch(-10000, -500, 2, allow_null);
    EXPECT_EQ(tot_nm_red, 0);
}

// Nxe4 after ...dxe4 restores the balance the pawn's capture found and is
// extended; fxe4 after ...dxe4 took a knight does not restore it.
TEST_F(NodeRules, RecaptureExtendedOnlyWhenItRestoresTheBalance)
{
    set("4k3/8/8/3p4/4P3/2N5/8/4K3 b - - 0 1");
    play("d5e4");
    prepare();
    pvsearch(-10000, 10000, 1, 0);
    EXPECT_EQ(tot_recap_ext, 1);

    set("4k3/8/8/3p4/4N3/5P2/8/4K3 b - - 0 1");
    play("d5e4");
    prepare();
    pvsearch(-10000, 10000, 1, 0);
    EXPECT_EQ(tot_recap_ext, 0);
}

// In check with Kg2 the only legal move, both searchers cut off on it. The
// history bonus goes only to a move scored at most 127: the capture search's is
// 1, the node search's (depth + 1)^2 with the depth after its single-reply
// extension.
TEST_F(NodeRules, CutOffRewardsOnlyMovesScoredUpTo127)
{
    const char* fen = "k7/8/8/8/8/8/7P/r6K w - - 0 1";
    const int h1 = 0x77, g2 = 0x66;
    struct searcher {
        const char* name;
        int bonus;
        int (*run)();
    };
    const searcher searchers[] = {
        { "csearch", 1, [] { return csearch(-10000, -5000); } },
        { "pvsearch", 9, [] { return pvsearch(-10000, -5000, 1, 0); } },
    };
    for (const searcher& sr : searchers) {
        for (int score : { 127, 128 }) {
            SCOPED_TRACE(std::string(sr.name) + " score " + std::to_string(score));
            set(fen);
            tree.hashmove[1] = no_move;
            tree.killer1[1] = no_move;
            tree.killer2[1] = no_move;
            tree.gen();
            int plain = 0;
            for (int i = tree.first[0]; i < tree.first[1]; ++i) {
                const cMOVE& m = tree.movestack[i];
                if (m.from == h1 && m.to == g2) plain = m.score;
            }
            ASSERT_LE(plain, 127);
            const std::uint32_t start = static_cast<std::uint32_t>(score - plain);
            historic[c_white][h1][g2] = start;
            prepare();
            EXPECT_GE(sr.run(), -5000);
            const bool rewarded = score <= 127;
            EXPECT_EQ(historic[c_white][h1][g2], start + (rewarded ? sr.bonus : 0));
            EXPECT_EQ(tree.killer1[1].to, rewarded ? g2 : no_square);
            int s = 0;
            const cHASHENTRY* e = hashtable.probe(s);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->flags & bound_mask, bound_lower);
            EXPECT_EQ(e->to, g2);
            EXPECT_EQ(e->depth, sr.bonus == 1 ? 0 : 2);
        }
    }
}

} // namespace
