// Search paths that a result rarely shows: the time budget's finish and the
// overtime (with deadlines that are already past or never come, so the poll
// decides at a fixed node count), internal iterative deepening and its
// re-searches, the repetition stop of `extract` and the reply search's
// history threshold, and the easy-move stop under a clock that steps once a reading.
#include <cstdint>
#include <string>

#include "eval/eval.h"
#include "search/search.h"
#include "support/fixture.h"

namespace {

class SearchPaths : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        hashtable.resize(0xFFFF);
        post = 0;
    }

    static cMOVE quiet_think(int reg_time, int ovr_time, int max_idepth)
    {
        ::testing::internal::CaptureStdout();
        const cMOVE m = think(reg_time, ovr_time, max_idepth, nullptr);
        ::testing::internal::GetCapturedStdout();
        return m;
    }

    static cMOVE move(const char* text)
    {
        tree.gen();
        cMOVE m;
        EXPECT_TRUE(s2move(text, m)) << text;
        return m;
    }

    static void play(const char* text)
    {
        cMOVE m = move(text);
        ASSERT_TRUE(board.domove(&m)) << text;
    }
};

constexpr int never = 1 << 30;
constexpr int past = -1;   // the deadline is already behind the start
// The first clock look of the reply and capture searches.
constexpr std::int64_t first_poll = poll_mask;
constexpr std::int64_t second_poll = 2 * poll_mask + 1;

// ------------------------------------------------------------ time budget

// A budget already spent ends the search after the first iteration that
// finishes (iteration 0 here needs no clock look), whatever the depth allowed.
TEST_F(SearchPaths, SpentBudgetFinishesAfterTheFirstIteration)
{
    set("8/8/3k4/8/3PK3/8/8/8 w - - 0 1");
    const cMOVE m = quiet_think(past, 0, 5);
    EXPECT_NE(m.to, no_square);
    EXPECT_EQ(idepth, 0);
    EXPECT_EQ(nodes, 1) << "no node search ran";

    set("8/8/3k4/8/3PK3/8/8/8 w - - 0 1");
    quiet_think(never, 0, 5);
    EXPECT_EQ(idepth, 6);
}

// Iteration 0 of this position needs about 37,000 reply and capture nodes, so a
// past deadline stops it at the first clock look. The overtime is granted once:
// one tick more still lies in the past and stops the repeated iteration at the
// next look; a long overtime lets it finish, and the spent budget then ends the search.
TEST_F(SearchPaths, OvertimeIsGrantedOnceToAStoppedIteration)
{
    const char* fen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
    struct run_case {
        int ovr_time;
        std::int64_t stopped_at;   // the clock look that ends the search, or past both
    };
    for (const run_case& c :
         { run_case{ 0, first_poll }, run_case{ 1, second_poll }, run_case{ never, second_poll + 1 } }) {
        SCOPED_TRACE("overtime " + std::to_string(c.ovr_time));
        hashtable.clear();
        set(fen);
        const cMOVE m = quiet_think(past, c.ovr_time, 5);
        EXPECT_NE(m.to, no_square);
        EXPECT_EQ(idepth, 0);
        EXPECT_EQ(nodes, 1);
        // A stopped reply search still finishes its own list of replies.
        EXPECT_GE(qnodes, c.stopped_at);
        if (c.stopped_at == first_poll || c.stopped_at == second_poll) {
            EXPECT_EQ(stopsearch, 1);
            EXPECT_LT(qnodes, c.stopped_at + poll_mask + 1);
        } else {
            EXPECT_EQ(stopsearch, 0) << "the repeated iteration ran to its end";
        }
    }
}

// -------------------------------------------- internal iterative deepening

// The node search from empty tables, no null move, at ply 1 and (after a root
// move) at ply 2: the deepening runs only when the window is the root's, seen
// from the node's side, and no table move is known. Its outcomes (inside the
// window, below it with a re-search from -10000, above it with a re-search to
// 10000) each cost their own pinned number of nodes.
struct iid_case {
    const char* name;
    int ply;
    int alpha, beta;   // the node's window
    bool root_window;  // whether it is the root's
    std::int64_t nodes;
};

void PrintTo(const iid_case& c, std::ostream* os) { *os << c.name; }

class Deepening : public SearchPaths, public testing::WithParamInterface<iid_case> {};

TEST_P(Deepening, NodeCount)
{
    const iid_case& c = GetParam();
    set("r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10");
    hashtable.clear();
    ply = 1;
    tree.first[0] = 0;
    if (c.ply == 2) play("h2h3");
    stopsearch = 0;
    st = std::int64_t{ 1 } << 50;
    // Seen from the root: the node's window at an odd ply, negated at an even one.
    rootalpha = c.ply == 1 ? c.alpha : -c.beta;
    rootbeta = c.ply == 1 ? c.beta : -c.alpha;
    if (!c.root_window) --rootalpha;
    nodes = qnodes = 0;
    const int s = pvsearch(c.alpha, c.beta, 3, 0);
    EXPECT_EQ(nodes + qnodes, c.nodes) << "score " << s;
    EXPECT_EQ(ply, c.ply);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, Deepening,
    testing::Values(iid_case{ "inside", 1, -1000, 1000, true, 5603 },
                    iid_case{ "fails_low", 1, 500, 1000, true, 1333 },
                    iid_case{ "fails_high", 1, -1000, -500, true, 589 },
                    iid_case{ "not_the_root_window", 1, -1000, 1000, false, 6247 },
                    iid_case{ "even_ply", 2, -700, 300, true, 2884 },
                    iid_case{ "even_ply_not_the_root_window", 2, -700, 300, false, 5710 }),
    [](const testing::TestParamInfo<iid_case>& i) { return std::string(i.param.name); });

// ------------------------------------------------------------ extract

// Exact entries that lead round a cycle of knight moves: the rebuilt line stops
// where the position would repeat, instead of running round to the ply limit.
TEST_F(SearchPaths, ExtractStopsWhereThePositionWouldRepeat)
{
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    play("g1f3");
    play("g8f6");
    ply = 1;
    tree.first[0] = 0;
    const char* cycle[] = { "f3g1", "f6g8", "g1f3", "g8f6" };
    int made = 0;
    for (const char* text : cycle) {
        tree.gen();
        cMOVE m = move(text);
        hashtable.store(5, 0, bound_exact, &m);
        ASSERT_TRUE(board.domove(&m)) << text;
        ++made;
    }
    for (; made > 0; --made) board.unmove();
    ASSERT_EQ(fifty, 2);
    ASSERT_EQ(ply, 1);

    tree.gen();
    const cMOVE first = move("f3g1");
    extract(&first);
    // f3g1 f6g8 reach the start position (fifty 4); playing on would repeat it.
    ASSERT_EQ(pvl[1], 3);
    EXPECT_EQ(pv[1][1].to, first.to);
    EXPECT_EQ(pv[1][2].from, 0x25);   // f6
    EXPECT_EQ(pv[1][2].to, 0x06);     // g8
    EXPECT_EQ(board.hist.count, 3);
}

// ----------------------------------------------------- reply search

// A cut-off in the reply search feeds the history and the killers only for a
// move ordered at 149 or below. The one searched reply here is the checking
// (and mating) Qd8, set to exactly 149 and 150 through its history counter.
TEST_F(SearchPaths, ReplySearchCutFeedsTheHistoryUpTo149)
{
    for (int target : { 149, 150 }) {
        SCOPED_TRACE("ordering score " + std::to_string(target));
        set("6k1/5ppp/8/8/8/8/8/3Q2K1 w - - 0 1");
        clear_historic_full();
        maxhist[0] = maxhist[1] = 0;
        ply = 2;
        tree.first[0] = tree.first[1] = 0;
        stopsearch = 0;
        st = std::int64_t{ 1 } << 50;
        tree.killer1[2].to = tree.killer2[2].to = no_square;
        tree.hashmove[2].to = no_square;

        const cMOVE qd8 = move("d1d8");
        tree.gen();
        int base = 0;
        for (int i = tree.first[1]; i < tree.first[2]; ++i)
            if (tree.movestack[i].from == qd8.from && tree.movestack[i].to == qd8.to) base = tree.movestack[i].score;
        ASSERT_LT(base, 149);
        historic[side][qd8.from][qd8.to] = static_cast<std::uint32_t>(target - base);

        const int standpat = board.evaluate();
        const int s = isearch(standpat, standpat + 1);
        EXPECT_GE(s, standpat + 1) << "Qd8 cuts";
        const bool bumped = tree.killer1[2].to == qd8.to && tree.killer1[2].from == qd8.from;
        EXPECT_EQ(bumped, target <= 149);
        EXPECT_EQ(historic[side][qd8.from][qd8.to], static_cast<std::uint32_t>(target - base + (target <= 149)));
    }
}

// ------------------------------------------------------------ easy move

// A clock that moves one tick at every reading, so elapsed times count
// readings and the easy-move rule meets the same numbers on every machine.
tick_t step_now = 0;
tick_t step_clock() { return ++step_now; }

struct StepClock {
    StepClock() { tick_source = step_clock; }
    ~StepClock() { tick_source = wall_ticks; }
};

// Rxd5 wins the queen. A second search of the same position starts from the
// stored root score, so in iteration 0 only Rxd5 scores above the window: the
// easy move. When it is still best after iteration 1 and a fifth of the budget
// is spent, the search ends there, unless the engine's previous move (two
// records back) scored far higher than the easy move now does. Without the
// stored score the window is open and every move scores above it: no easy move.
TEST_F(SearchPaths, EasyMoveEndsTheSearchAfterAFifthOfTheBudget)
{
    const char* fen = "k7/8/8/3q4/8/8/3R4/K7 w - - 0 1";
    struct run_case {
        const char* name;
        int reg_time;
        int previous_score;   // score of the move two records back; none when 0
        bool easy_stop;
        bool stored = true;   // a first search leaves the root score in the table
    };
    const run_case cases[] = {
        {"budget_fifth_spent", 100, 0, true},
        {"budget_fifth_not_spent", 1 << 20, 0, false},
        {"score_fell_against_previous_move", 100, 9000, false},
        {"every_move_above_an_open_window", 100, 0, false, false},
    };
    for (const run_case& c : cases) {
        SCOPED_TRACE(c.name);
        set(fen);
        if (c.previous_score != 0) {
            // Two moves there and back leave the position as it was.
            play("d2d3");
            board.hist.entries[board.hist.count - 1].move.score = c.previous_score;
            play("d5d6");
            play("d3d2");
            play("d6d5");
            board.hist.entries[board.hist.count - 2].move.score = c.previous_score;
        }
        if (c.stored) quiet_think(never, 0, 3);   // the root probe then hits
        StepClock clock;
        const cMOVE m = quiet_think(c.reg_time, 0, 8);
        EXPECT_EQ(m.from, 0x63);
        EXPECT_EQ(m.to, 0x33);
        if (c.easy_stop)
            EXPECT_EQ(idepth, 1);
        else
            EXPECT_GT(idepth, 1);
    }
}

} // namespace
