// Transposition table: replacement, mate-score conversion, aging, sizing.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "search/search.h"
#include "search/searchutil.h"

namespace {

// Exercises the global transposition table through store and probe, which take the position from
// the global key and the distance from the root from the global ply. A test therefore plays out a
// search by changing those two between calls. An entry's flags hold the bound in the low bits and
// the age above them in steps of 4, and the age decides whether a shallower result may replace a
// deeper one. The last tests cover hash_cut, which judges an entry against a search window without
// the table.
class HashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A small table, and a fresh start for each test: resizing also leaves the age at 4, which
        // the age tests count from.
        hashtable.resize(1023);
        key = 0x123456789ABCDEF0ull;
        ply = 1;
    }

    static cMOVE move(int from, int to, int type)
    {
        cMOVE m;
        m.from = static_cast<std::uint8_t>(from);
        m.to = static_cast<std::uint8_t>(to);
        m.type = static_cast<std::uint8_t>(type);
        return m;
    }

    // Reads the slot the current key selects without comparing keys, so it shows what was stored
    // even where probe would miss or convert the score.
    static int stored_depth() { return hashtable.slot()->depth; }
    static int stored_score() { return hashtable.slot()->score; }
};

TEST_F(HashTest, ClearedSlotTakesDepthZeroAndOtherAgeTakesAnyDepth)
{
    const cMOVE m = move(0x64, 0x44, mt_double);
    // Depth 0 gets in because a cleared slot has age bits 0, which differ from the current age of
    // 4.
    hashtable.store(0, 17, bound_lower, &m);
    int s = 0;
    ASSERT_NE(hashtable.probe(s), nullptr);
    EXPECT_EQ(s, 17);
    EXPECT_EQ(stored_depth(), 0);
    EXPECT_EQ(hashtable.slot()->flags, bound_lower | 4);

    hashtable.store(9, 30, bound_exact, &m);
    hashtable.inc_age();
    hashtable.store(1, 40, bound_upper, &m);   // shallower, but the slot is of another age
    EXPECT_EQ(stored_depth(), 1);
    EXPECT_EQ(stored_score(), 40);
    // One inc_age took the age from 4 to 8, and the entry carries the age of the store that wrote
    // it.
    EXPECT_EQ(hashtable.slot()->flags & age_mask, 8);
}

TEST_F(HashTest, ReplacementByDepthWithinOneAge)
{
    const cMOVE m = move(0x64, 0x44, mt_double);
    hashtable.store(5, 10, bound_exact, &m);
    hashtable.store(3, 20, bound_exact, &m);
    EXPECT_EQ(stored_score(), 10) << "a shallower store of the same age is dropped";
    hashtable.store(5, 30, bound_exact, &m);
    EXPECT_EQ(stored_score(), 30) << "an equal depth replaces";
    hashtable.inc_age();
    hashtable.store(3, 40, bound_exact, &m);
    EXPECT_EQ(stored_score(), 40) << "an entry of the previous search gives way";
    EXPECT_EQ(stored_depth(), 3);
}

TEST_F(HashTest, DifferentPositionInSameSlotIsOverwritten)
{
    const cMOVE m = move(0x64, 0x44, mt_double);
    hashtable.store(2, 10, bound_exact, &m);
    const std::uint64_t first = key;
    // Equal depth and equal age let the second store replace the first, so the first key must miss
    // afterwards although it selects the same slot.
    key ^= 0x1'0000'0000ull;   // same low 32 bits, same slot
    hashtable.store(2, 20, bound_lower, &m);
    int s = 0;
    EXPECT_NE(hashtable.probe(s), nullptr);
    EXPECT_EQ(s, 20);
    key = first;
    EXPECT_EQ(hashtable.probe(s), nullptr) << "a hit needs all 64 key bits";
}

TEST_F(HashTest, MateScoresAreHeldRelativeToTheStoringNode)
{
    const int s = 10000 - 7;   // the side to move mates 7 plies from the root
    ply = 4;
    hashtable.store(2, s, bound_exact, &no_move);
    // Adding the ply turns distance from the root into distance from this node: 9993 at ply 4 is
    // held as 9997, a mate 3 plies on.
    EXPECT_EQ(stored_score(), s + 4);
    // For a mate score the depth passed in, 2, gives way to one derived from the score: 9997 -
    // 9936 = 61. Such an entry thus outlasts ordinary shallow stores of the same age.
    EXPECT_EQ(stored_depth(), s + 4 - 9936);
    ply = 2;
    int read = 0;
    ASSERT_NE(hashtable.probe(read), nullptr);
    // The reading node's own ply is taken off again: 9997 - 2 = 9995, a mate 5 plies from the
    // root.
    EXPECT_EQ(read, s + 2);

    // Mated in the storing node itself, at ply 3.
    hashtable.clear();
    ply = 3;
    hashtable.store(1, 3 - 10001, bound_exact, &no_move);
    // Negative scores shift the other way: -9998 at ply 3 becomes -10001, and its size gives the
    // depth, 10001 - 9936 = 65.
    EXPECT_EQ(stored_score(), -10001);
    EXPECT_EQ(stored_depth(), 65);
    ply = 5;
    ASSERT_NE(hashtable.probe(read), nullptr);
    EXPECT_EQ(read, 5 - 10001);
}

TEST_F(HashTest, ScoresAtTheMateMarginAreUnchanged)
{
    ply = 6;
    // 9700 on either side still counts as an ordinary score. Were it converted, 9700 stored at ply
    // 6 would be held as 9706 and read at ply 2 as 9704.
    for (int s : { 9700, -9700 }) {
        hashtable.clear();
        hashtable.store(4, s, bound_lower, &no_move);
        EXPECT_EQ(stored_score(), s);
        EXPECT_EQ(stored_depth(), 4);
        int read = 0;
        ply = 2;
        ASSERT_NE(hashtable.probe(read), nullptr);
        EXPECT_EQ(read, s);
        // Back to the storing ply for the second score.
        ply = 6;
    }
}

TEST_F(HashTest, HitCopiesTheMoveIntoTheHashMove)
{
    const cMOVE m = move(0x76, 0x55, mt_quiet);
    hashtable.store(3, 12, bound_upper, &m);
    // The move goes to the slot of the ply that probes, not of the ply that stored, which was 1.
    ply = 7;
    tree.hashmove[7] = no_move;
    tree.hashmove[7].score = 99;
    int s = 0;
    const cHASHENTRY* e = hashtable.probe(s);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->flags & bound_mask, bound_upper);
    EXPECT_EQ(tree.hashmove[7].from, 0x76);
    EXPECT_EQ(tree.hashmove[7].to, 0x55);
    EXPECT_EQ(tree.hashmove[7].type, mt_quiet);
    EXPECT_EQ(tree.hashmove[7].score, 99) << "the score field is not written";
}

TEST_F(HashTest, UsageCountsWritesOverAnotherAge)
{
    // Usage rises only when the overwritten entry's age differs from the current one, so the
    // repeat below leaves it at 1 and the store after inc_age makes it 2.
    hashtable.store(1, 0, bound_exact, &no_move);   // cleared slot: age bits 0 differ
    EXPECT_EQ(hashtable.usage, 1u);
    hashtable.store(1, 0, bound_exact, &no_move);
    EXPECT_EQ(hashtable.usage, 1u);
    hashtable.inc_age();
    hashtable.store(0, 0, bound_exact, &no_move);
    EXPECT_EQ(hashtable.usage, 2u);
}

TEST_F(HashTest, AgeRunsThroughSixteenValues)
{
    EXPECT_EQ(hashtable.age, 4u);
    // Ages are multiples of 4 from 0 to 60, so 60 + 4 wraps to 0 and the bound bits stay
    // untouched.
    hashtable.age = 56;
    hashtable.inc_age();
    EXPECT_EQ(hashtable.age, 60u);
    hashtable.inc_age();
    EXPECT_EQ(hashtable.age, 0u);
    hashtable.inc_age();
    EXPECT_EQ(hashtable.age, 4u);
}

TEST_F(HashTest, ClearEmptiesEverySlot)
{
    hashtable.store(7, 55, bound_exact, &no_move);
    hashtable.inc_age();
    hashtable.usage = 9;
    hashtable.clear();
    EXPECT_EQ(hashtable.age, 4u);
    EXPECT_EQ(hashtable.usage, 0u);
    // The mask is also the last valid index, hence <= rather than <.
    for (std::uint64_t i = 0; i <= hashtable.size_mask; ++i) {
        const cHASHENTRY& e = hashtable.table[i];
        ASSERT_TRUE(e.key == 0 && e.score == 0 && e.depth == 0 && e.flags == 0 && e.from == no_square
                    && e.to == no_square)
            << "slot " << i;
    }
}

TEST_F(HashTest, ResizeAcceptsOnlyAllOnesCounts)
{
    hashtable.resize(0);
    EXPECT_EQ(hashtable.size_mask, 0u);
    hashtable.store(2, 5, bound_exact, &no_move);
    key = 42;   // every key shares the one slot
    int s = 0;
    // The slot is occupied, but by the fixture's key, so the full key comparison must reject it.
    EXPECT_EQ(hashtable.probe(s), nullptr);

    hashtable.resize(1023);
    EXPECT_EQ(hashtable.size_mask, 1023u);

    ::testing::internal::CaptureStdout();
    hashtable.resize(1000);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Error in hash table size (must be of the form (2^k)-1) for some k.\n"
              "Using default main hash size.\n");
    // The default is 2^20 - 1, not the 1023 in force before.
    EXPECT_EQ(hashtable.size_mask, 0xFFFFFu);
}


// What a hit's bound settles for a window: the cut decision all three searchers
// share, and the line rebuilt only for an exact score strictly inside it.
struct cut_case {
    const char* name;
    int bound;
    int score;
    bool cut;
    // True only for ExactInside: an exact score on either edge of the window cuts without a line.
    bool line_rebuilt;
};
void PrintTo(const cut_case& c, std::ostream* os) { *os << c.name; }

class HashCutTest : public ::testing::TestWithParam<cut_case> {};

TEST_P(HashCutTest, BoundAgainstWindow)
{
    constexpr int alpha = -10, beta = 50;
    const cut_case& c = GetParam();
    cHASHENTRY e{};
    e.flags = static_cast<std::uint8_t>(c.bound);
    ply = 3;
    tree.hashmove[ply] = no_move;   // extract stops at once and marks the line empty
    // A marker that differs from ply, so that pvl[ply] == ply below can only come from a rebuilt
    // line.
    pvl[ply] = 99;
    EXPECT_EQ(hash_cut(e, c.score, alpha, beta), c.cut);
    EXPECT_EQ(pvl[ply] == ply, c.line_rebuilt);
}

INSTANTIATE_TEST_SUITE_P(Bounds, HashCutTest,
                         ::testing::Values(cut_case{ "LowerAtBeta", bound_lower, 50, true, false },
                                           cut_case{ "LowerBelowBeta", bound_lower, 49, false, false },
                                           cut_case{ "UpperAtAlpha", bound_upper, -10, true, false },
                                           cut_case{ "UpperAboveAlpha", bound_upper, -9, false, false },
                                           cut_case{ "ExactInside", bound_exact, 0, true, true },
                                           cut_case{ "ExactAtAlpha", bound_exact, -10, true, false },
                                           cut_case{ "ExactAtBeta", bound_exact, 50, true, false }),
                         [](const ::testing::TestParamInfo<cut_case>& i) { return std::string(i.param.name); });

} // namespace
