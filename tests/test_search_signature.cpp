// Regression signature: the benchmark's positions searched from empty tables to
// iteration index 2. The node total changes only when the search's behaviour
// changes (evaluation and move ordering included); a difference between the
// Release and the sanitizer build betrays undefined behaviour.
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

} // namespace
