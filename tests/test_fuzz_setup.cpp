// Random set-up text straight into the board: set-up never breaks, and every
// position it accepts as one the engine can hold is consistent, writes back
// as the same text, and survives move generation and a shallow perft.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "board/board.h"
#include "eval/eval.h"
#include "search/search.h"
#include "support/fixture.h"

namespace {

std::string random_text(std::mt19937& rng)
{
    static const std::string men = "kqrbnpKQRBNP12345678";
    static const std::string any = "kqrbnpKQRBNP12345678/ -wbKQkqa-h09\\;x";
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::string t;
    if (below(3) == 0) {
        for (int k = below(90); k > 0; --k) t += any[below(static_cast<int>(any.size()))];
        return t;
    }
    // Mostly two kings and a random handful of men, so that many texts are
    // positions the engine can hold; now and then a character changed.
    char cells[64];
    for (char& c : cells) c = 0;
    cells[below(64)] = 'K';
    for (int at = below(64);; at = below(64)) {
        if (!cells[at]) {
            cells[at] = 'k';
            break;
        }
    }
    for (int k = below(24); k > 0; --k) {
        const int at = below(64);
        if (!cells[at]) cells[at] = men[below(12)];
    }
    for (int r = 0; r < 8; ++r) {
        if (r) t += '/';
        int run = 0;
        for (int f = 0; f < 8; ++f) {
            const char c = cells[r * 8 + f];
            if (!c) {
                ++run;
                continue;
            }
            if (run) t += static_cast<char>('0' + run);
            run = 0;
            t += c;
        }
        if (run) t += static_cast<char>('0' + run);
    }
    if (below(4) == 0) t[below(static_cast<int>(t.size()))] = any[below(static_cast<int>(any.size()))];
    t += below(2) ? " w " : " b ";
    t += below(2) ? "KQkq" : "-";
    if (below(3)) {
        t += " -";
    } else {
        t += ' ';
        t += static_cast<char>('a' + below(8));
        t += below(2) ? '3' : '6';
    }
    return t;
}

TEST(FuzzSetup, AcceptedPositionsAreConsistentAndRoundTrip)
{
    build_tables();
    hashtable.resize(1023);   // every set-up clears both tables
    phashtable.resize(1023);
    std::mt19937 rng(20270101);
    int held = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::string text = random_text(rng);
        SCOPED_TRACE(text);
        board.setup(text.c_str());
        if (!position_is_legal()) continue;
        ++held;
        ASSERT_EQ(board.isok(), 0);
        char epd[256];
        board.buildepd(epd);
        board.setup(epd);
        ASSERT_TRUE(position_is_legal());
        char again[256];
        board.buildepd(again);
        ASSERT_STREQ(epd, again);
        ASSERT_TRUE(perft(2).has_value());
        ASSERT_EQ(board.isok(), 0);
    }
    // the generator must reach the interesting case often
    EXPECT_GT(held, 100);
}

} // namespace
