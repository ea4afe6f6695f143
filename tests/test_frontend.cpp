// The bounded argument readers of the command loop.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "frontend/frontend.h"

namespace {

// Checks the readers that turn command text into numbers and tokens, and the arithmetic that
// clamps at the int range. Each reader takes a text pointer and a target and returns whether it
// succeeded. The two integer readers differ on numbers outside int: scan_int refuses them, while
// scan_int_capped takes the nearest limit and moves past all the digits.
struct int_case {
    const char* name;
    const char* text;
    bool readable;
    int value;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// int_case.
void PrintTo(const int_case& c, std::ostream* os) { *os << c.name; }

class ScanInt : public ::testing::TestWithParam<int_case> {};

TEST_P(ScanInt, ReadsLikeScanfOrLeavesTheTarget)
{
    const int_case& c = GetParam();
    // No readable case expects 77, so a target still holding it was not written.
    int target = 77;
    const char* p = c.text;
    EXPECT_EQ(scan_int(p, target), c.readable);
    EXPECT_EQ(target, c.readable ? c.value : 77);
    if (!c.readable) {
        // Compares addresses, not text: a refused read must leave p where it began, even before
        // leading blanks.
        EXPECT_EQ(p, c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ScanInt,
    ::testing::Values(int_case{ "plain", " 42", true, 42 },
                      int_case{ "signed", "\t-5 6", true, -5 },
                      int_case{ "plus", "+3", true, 3 },
                      int_case{ "digits_then_text", "5x", true, 5 },
                      int_case{ "int_max", "2147483647", true, INT_MAX },
                      int_case{ "int_min", "-2147483648", true, INT_MIN },
                      int_case{ "above_int", "2147483648", false, 0 },
                      int_case{ "below_int", "-2147483649", false, 0 },
                      int_case{ "very_long", "99999999999999999999999", false, 0 },
                      int_case{ "no_number", "abc", false, 0 },
                      int_case{ "lone_sign", "- 4", false, 0 },
                      int_case{ "empty", "", false, 0 }),
    [](const ::testing::TestParamInfo<int_case>& i) { return std::string(i.param.name); });

// The time values' reader reads a number outside int whole, capped, and
// leaves p after it; text that is no number is refused as by scan_int.
TEST(ScanIntCapped, ReadsWholeAndCaps)
{
    const struct {
        const char* text;
        int value;
        const char* rest;
    } cases[] = {
        { " 42 7", 42, " 7" },
        { "2147483648 0", INT_MAX, " 0" },
        { "99999999999999999999999:30", INT_MAX, ":30" },
        { "-2147483649", INT_MIN, "" },
        { "-99999999999999999999999 x", INT_MIN, " x" },
    };
    for (const auto& c : cases) {
        int target = 77;
        const char* p = c.text;
        ASSERT_TRUE(scan_int_capped(p, target)) << c.text;
        EXPECT_EQ(target, c.value) << c.text;
        // What is left shows that the digits beyond the limit were consumed too; ":30" must remain
        // for whoever reads next.
        EXPECT_STREQ(p, c.rest) << c.text;
    }
    for (const char* text : { "abc", "- 4", "" }) {
        int target = 77;
        const char* p = text;
        EXPECT_FALSE(scan_int_capped(p, target)) << text;
        EXPECT_EQ(target, 77);
        EXPECT_EQ(p, text);
    }
}

TEST(ScanToken, RefusesWhatDoesNotFit)
{
    // Room for 15 characters and the terminating null.
    char out[16];
    const char* p = "  abcdefghijklmno next";   // 15 characters fit
    ASSERT_TRUE(scan_token(p, out, sizeof out));
    EXPECT_STREQ(out, "abcdefghijklmno");
    p = "abcdefghijklmnop";   // 16 do not
    EXPECT_FALSE(scan_token(p, out, sizeof out));
    // Blanks alone hold no token, so this fails for want of text rather than for length.
    p = "   \t";
    EXPECT_FALSE(scan_token(p, out, sizeof out));
}

TEST(Saturation, ClampsAtTheIntRange)
{
    // The true results of the clamped cases lie outside int, where plain signed arithmetic would
    // be undefined behaviour.
    EXPECT_EQ(sat_mul(INT_MAX, 2), INT_MAX);
    EXPECT_EQ(sat_mul(INT_MIN, 10), INT_MIN);
    EXPECT_EQ(sat_mul(-7, 10), -70);
    EXPECT_EQ(sat_add(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(sat_add(INT_MAX, 1), INT_MAX);
}

} // namespace
