// Regression signatures: the benchmark's positions searched from empty tables to
// iteration index 2, and its deeper second signature. A node total changes only
// when the search's behaviour changes (evaluation and move ordering included); a
// difference between the Release and the sanitizer build betrays undefined
// behaviour.
#include <cstdint>

#include "../bench/search_positions.h"
#include "search/search.h"
#include "support/fixture.h"

namespace {

constexpr int signature_idepth = 2;
constexpr std::int64_t expected_signature = 93616;

class SignatureTest : public BoardTest {};

TEST_F(SignatureTest, NodeTotalOfTheBenchmarkPositions)
{
    hashtable.resize(0xFFFFF);   // the benchmark's size: replacement depends on it
    post = 0;
    std::int64_t total = 0;
    for (const char* fen : search_positions) {
        set(fen);
        ::testing::internal::CaptureStdout();
        const cMOVE m = think(1 << 30, 0, signature_idepth, nullptr);
        ::testing::internal::GetCapturedStdout();
        EXPECT_NE(m.to, no_square) << fen;
        total += nodes + qnodes;
    }
    EXPECT_EQ(total, expected_signature);
}

// The benchmark's second signature: deeper searches whose trees hold internal
// iterative deepening and reduced null-move searches, and a search under a spent
// budget with one overtime, and an easy move stopped on a stepping clock
// (search_positions.h says which path each part takes).
constexpr std::int64_t expected_deep_signature = 616992;

std::int64_t searched(const char* fen, int reg_time, int ovr_time, int max_idepth = deep_idepth,
                      bool set_up = true)
{
    if (set_up) board.setup(fen);   // empties both tables
    ::testing::internal::CaptureStdout();
    const cMOVE m = think(reg_time, ovr_time, max_idepth, nullptr);
    ::testing::internal::GetCapturedStdout();
    EXPECT_NE(m.to, no_square) << fen;
    return nodes + qnodes;
}

TEST_F(SignatureTest, DeepNodeTotalOfTheBenchmark)
{
    hashtable.resize(0xFFFFF);
    post = 0;
    std::int64_t total = 0;
    for (const char* fen : deep_positions) total += searched(fen, 1 << 30, 0);
    const std::int64_t stopped = searched(overtime_position, overtime_budget, overtime_extra);
    EXPECT_EQ(stopsearch, 1) << "the overtime ran out at a clock look";
    EXPECT_EQ(idepth, 0);

    searched(easy_position, 1 << 30, 0, easy_fill_idepth);
    tick_source = easy_clock;
    const std::int64_t easy = searched(easy_position, easy_budget, 0, deep_idepth, false);
    tick_source = wall_ticks;
    EXPECT_EQ(idepth, 1) << "the easy move ended the search after iteration 1";
    EXPECT_EQ(total + stopped + easy, expected_deep_signature);
}

} // namespace
