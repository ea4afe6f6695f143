// The 43 parameters and the ini-file reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "eval/eval.h"
#include "search/search.h"
#include "support/fixture.h"

namespace {

struct param_ref {
    const char* name;
    void* target;
    bool is_unsigned;
    long long builtin;
};

// In file order.
const param_ref all_params[43] = {
    { "main_hash_entries", &main_hash_entries, true, 4194303 },
    { "pawn_hash_entries", &pawn_hash_entries, true, 65535 },
    { "ks_defect", &ks_defect, false, 32 },
    { "ks_exponent", &ks_exponent, false, 3 },
    { "ext_base", &ext_base, false, 48 },
    { "ext_check", &ext_check, false, 64 },
    { "ext_p27th", &ext_p27th, false, 48 },
    { "ext_mate", &ext_mate, false, 48 },
    { "ext_1reply", &ext_1reply, false, 48 },
    { "ext_recap", &ext_recap, false, 32 },
    { "max_pos_value", &max_pos_value, false, 500 },
    { "max_pos_gain", &max_pos_gain, false, 100 },
    { "forked_piece", &forked_piece, false, 40 },
    { "hanging_piece", &hanging_piece, false, 20 },
    { "premature_queen", &premature_queen, false, 4 },
    { "rook_restricted", &rook_restricted, false, 15 },
    { "rook_trapped", &rook_trapped, false, 40 },
    { "rook_on_7th", &rook_on_7th, false, 30 },
    { "rook_connected", &rook_connected, false, 5 },
    { "rook_on_open", &rook_on_open, false, 15 },
    { "rook_on_hopen", &rook_on_hopen, false, 10 },
    { "rook_behind_passed", &rook_behind_passed, false, 30 },
    { "bishop_trapped", &bishop_trapped, false, 100 },
    { "bishop_restricted", &bishop_restricted, false, 15 },
    { "bishop_pair", &bishop_pair, false, 40 },
    { "space", &space, false, 3 },
    { "isolated_pawn", &isolated_pawn, false, 30 },
    { "doubled_pawn", &doubled_pawn, false, 10 },
    { "immobile_pawn", &immobile_pawn, false, 4 },
    { "weak_pawn", &weak_pawn, false, 4 },
    { "end_pawn", &end_pawn, false, 4 },
    { "unmoved_piece", &unmoved_piece, false, 7 },
    { "kings2war", &kings2war, false, 4 },
    { "shield0", &shield0, false, 6 },
    { "shield1", &shield1, false, 9 },
    { "shield2", &shield2, false, 18 },
    { "shield3", &shield3, false, 20 },
    { "shield4", &shield4, false, 21 },
    { "shield5", &shield5, false, 24 },
    { "shield6", &shield6, false, 28 },
    { "ropenbyking", &ropenbyking, false, 20 },
    { "rhopenbyking", &rhopenbyking, false, 10 },
    { "no_escape", &no_escape, false, 8 },
};

long long get(const param_ref& p)
{
    // Each read widened on its own: a shared conditional type would be unsigned.
    return p.is_unsigned ? static_cast<long long>(*static_cast<const std::uint32_t*>(p.target))
                         : static_cast<long long>(*static_cast<const int*>(p.target));
}

// Files of this test live in the temporary directory until the case ends.
std::vector<std::string> written_files;

std::string temp_file(const std::string& name, const std::string& text)
{
    const std::string path = testing::TempDir() + "zorq_ini_" + std::to_string(getpid()) + "_" + name;
    std::ofstream(path) << text;
    written_files.push_back(path);
    return path;
}

// Pairs first..last (1-based), each value = its position + offset.
std::string pairs(int first, int last, int offset, const char* label = nullptr)
{
    std::string s;
    for (int i = first; i <= last; ++i)
        s += std::string(label ? label : all_params[i - 1].name) + " " + std::to_string(i + offset) + "\n";
    return s;
}

// Each case starts from the built-in values, however the cases are run.
class IniFile : public testing::Test {
protected:
    void SetUp() override { restore(); }
    void TearDown() override
    {
        for (const std::string& f : written_files) std::remove(f.c_str());
        written_files.clear();
    }
    static void restore()
    {
        for (const param_ref& p : all_params) {
            if (p.is_unsigned)
                *static_cast<std::uint32_t*>(p.target) = static_cast<std::uint32_t>(p.builtin);
            else
                *static_cast<int*>(p.target) = static_cast<int>(p.builtin);
        }
    }
};

TEST(IniFileBuiltIn, ValuesWithoutAFile)
{
    for (const param_ref& p : all_params) EXPECT_EQ(get(p), p.builtin) << p.name;
}

TEST_F(IniFile, MissingFileLeavesEverythingAndSaysSo)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(read_ini_file("/nonexistent/zorq/default.ini"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "couldnt open ini file!");
    for (const param_ref& p : all_params) EXPECT_EQ(get(p), p.builtin) << p.name;
}

// Values are taken by position; labels are never compared, and any white space separates.
TEST_F(IniFile, ValuesByPositionWhateverTheLabelsAndLayout)
{
    std::string text;
    for (int i = 1; i <= 43; ++i) {
        const char* sep = i % 3 == 0 ? "\n\n" : i % 3 == 1 ? " \t" : " ";
        text += "same" + std::string(sep) + std::to_string(1000 + i) + (i % 2 ? " " : "\n");
    }
    text += "trailing 7 words are not read";
    EXPECT_EQ(read_ini_file(temp_file("layout.ini", text).c_str()), 1);
    for (int i = 0; i < 43; ++i) EXPECT_EQ(get(all_params[i]), 1001 + i) << all_params[i].name;
}

TEST_F(IniFile, PartialFileSetsOnlyItsPairs)
{
    EXPECT_EQ(read_ini_file(temp_file("partial.ini", pairs(1, 5, 100)).c_str()), 1);
    for (int i = 0; i < 43; ++i)
        EXPECT_EQ(get(all_params[i]), i < 5 ? i + 101 : all_params[i].builtin) << all_params[i].name;
}

TEST_F(IniFile, SecondFileOverridesTheFirstWhereItHasPairs)
{
    read_ini_file(temp_file("first.ini", pairs(1, 43, 100)).c_str());
    read_ini_file(temp_file("second.ini", pairs(1, 20, 200, "x")).c_str());
    for (int i = 0; i < 43; ++i)
        EXPECT_EQ(get(all_params[i]), i < 20 ? i + 201 : i + 101) << all_params[i].name;
}

TEST_F(IniFile, MalformedValueStopsReadingThere)
{
    const std::string text = pairs(1, 11, 500) + "max_pos_gain many\n" + pairs(13, 43, 500);
    EXPECT_EQ(read_ini_file(temp_file("malformed.ini", text).c_str()), 1);
    for (int i = 0; i < 43; ++i)
        EXPECT_EQ(get(all_params[i]), i < 11 ? i + 501 : all_params[i].builtin) << all_params[i].name;

    // A negative sign where an int is expected is fine; a word is not.
    restore();
    EXPECT_EQ(read_ini_file(temp_file("word.ini", pairs(1, 2, 0) + "ks_defect -5 ks_exponent abc\n").c_str()), 1);
    EXPECT_EQ(ks_defect, -5);
    EXPECT_EQ(ks_exponent, 3);
}

struct malformed_case {
    const char* label;
    std::string text;      // what stands after the first twelve pairs
    const char* message;   // what the reader says about max_pos_gain
};

void PrintTo(const malformed_case& c, std::ostream* os) { *os << c.label; }

class IniMalformed : public IniFile, public testing::WithParamInterface<malformed_case> {};

// Each value that is not what it claims is reported with its parameter's name;
// the pairs before it are taken, it and all later ones keep what they had.
TEST_P(IniMalformed, ReportedAndTheRestKept)
{
    const malformed_case& c = GetParam();
    const std::string text = pairs(1, 11, 500) + c.text;
    testing::internal::CaptureStdout();
    EXPECT_EQ(read_ini_file(temp_file("bad.ini", text).c_str()), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    for (int i = 0; i < 43; ++i)
        EXPECT_EQ(get(all_params[i]), i < 11 ? i + 501 : all_params[i].builtin) << all_params[i].name;
}

INSTANTIATE_TEST_SUITE_P(Forms, IniMalformed,
    testing::Values(malformed_case { "letters_after_digits", "max_pos_gain 12abc\nforked_piece 1\n",
                        "ini value 12abc of max_pos_gain is not a decimal number" },
        malformed_case { "label_without_value", "max_pos_gain\nforked_piece 1\n",
                         "ini value forked_piece of max_pos_gain is not a decimal number" },
        malformed_case { "hexadecimal", "max_pos_gain 0x10\n", "ini value 0x10 of max_pos_gain is not a decimal number" },
        malformed_case { "exponent", "max_pos_gain 1e3\n", "ini value 1e3 of max_pos_gain is not a decimal number" },
        malformed_case { "sign_alone", "max_pos_gain -\n", "ini value - of max_pos_gain is not a decimal number" },
        malformed_case { "beyond_long_long", "max_pos_gain 99999999999999999999999\n",
                         "ini value 99999999999999999999999 of max_pos_gain is outside -10000 to 10000" },
        malformed_case { "longer_than_the_scratch_text", "max_pos_gain " + std::string(280, '0') + "5\n",
                         "of max_pos_gain is not a decimal number of at most 255 characters" },
        malformed_case { "ends_after_label", "max_pos_gain",
                         "ends before the value of max_pos_gain; it and the later values are not read\n" },
        malformed_case { "ends_before_label", "", "ends before the value of max_pos_gain" }),
    [](const testing::TestParamInfo<malformed_case>& i) { return std::string(i.param.label); });

// The hash sizes are unsigned: a sign would wrap, a value past 32 bits would be cut.
TEST_F(IniFile, HashSizeOutsideItsTypeIsRefused)
{
    for (const char* v : { "-1", "4294967296" }) {
        restore();
        testing::internal::CaptureStdout();
        read_ini_file(temp_file("hash.ini", std::string("main_hash_entries ") + v + "\n").c_str());
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(std::string("ini value ") + v + " of main_hash_entries is outside 0 to 4294967295"),
                  std::string::npos) << out;
        EXPECT_EQ(main_hash_entries, 4194303u);
    }
}

// A directory opens for reading on Linux; the reader takes it for a file it
// cannot open. A pipe (a shell's process substitution) reads like a file.
TEST_F(IniFile, DirectoryCannotBeOpenedPipeCan)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(read_ini_file(testing::TempDir().c_str()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "couldnt open ini file!");

    const std::string fifo = testing::TempDir() + "zorq_ini_fifo_" + std::to_string(getpid());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    written_files.push_back(fifo);
    std::thread writer([&] { std::ofstream(fifo) << pairs(1, 43, 100); });
    EXPECT_EQ(read_ini_file(fifo.c_str()), 1);
    writer.join();
    EXPECT_EQ(no_escape, 143);
}

// A label longer than the scratch text is cut; its value and the later pairs still read.
TEST_F(IniFile, OverlongLabelIsSkippedWhole)
{
    const std::string text = pairs(1, 2, 0) + std::string(1000, 'k') + " 77\n" + pairs(4, 43, 0);
    EXPECT_EQ(read_ini_file(temp_file("longlabel.ini", text).c_str()), 1);
    EXPECT_EQ(ks_defect, 77);
    EXPECT_EQ(no_escape, 43);
}

struct range_case {
    const char* label;
    int position;           // 1-based place of the pair
    const char* value;
    bool taken;
};

void PrintTo(const range_case& c, std::ostream* os) { *os << c.label; }

class IniRange : public IniFile, public testing::WithParamInterface<range_case> {};

// A value just inside its range is taken; one just outside is refused like a
// malformed value, with a message naming the parameter, and the later pairs
// are not read.
TEST_P(IniRange, InsideTakenOutsideRefused)
{
    const range_case& c = GetParam();
    const param_ref& p = all_params[c.position - 1];
    const std::string text = pairs(1, c.position - 1, 100) + p.name + " " + c.value + "\n"
        + pairs(c.position + 1, 43, 100);
    testing::internal::CaptureStdout();
    EXPECT_EQ(read_ini_file(temp_file("range.ini", text).c_str()), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    if (c.taken) {
        EXPECT_EQ(out, "");
        EXPECT_EQ(std::to_string(get(p)), c.value);
        EXPECT_EQ(get(all_params[42]), 143) << "the later pairs are read";
    } else {
        EXPECT_NE(out.find(std::string(" of ") + p.name + " is outside -10000 to 10000"), std::string::npos)
            << out;
        EXPECT_EQ(out.back(), '\n');
        EXPECT_EQ(get(p), p.builtin);
        EXPECT_EQ(get(all_params[42]), all_params[42].builtin) << "the later pairs are not read";
    }
    if (c.position > 1) {
        EXPECT_EQ(get(all_params[c.position - 2]), c.position - 1 + 100);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, IniRange,
    testing::Values(range_case { "weight_top_inside", 13, "10000", true },
        range_case { "weight_top_outside", 13, "10001", false },
        range_case { "weight_bottom_inside", 27, "-10000", true },
        range_case { "weight_bottom_outside", 27, "-10001", false },
        range_case { "margin_outside", 12, "10001", false },
        range_case { "unread_outside", 5, "-10001", false },
        range_case { "beyond_int", 43, "3000000000", false },
        range_case { "hash_size_own_rules", 1, "4294967295", true }),
    [](const testing::TestParamInfo<range_case>& i) { return std::string(i.param.label); });

// The message names the parameter at the refused pair's place, for every place:
// the reader's table is in the file's order.
TEST_F(IniFile, RefusedValueNamedAtEveryPlace)
{
    for (int i = 3; i <= 43; ++i) {
        restore();
        const std::string text = pairs(1, i - 1, 0) + "x 20000\n";
        testing::internal::CaptureStdout();
        read_ini_file(temp_file("place.ini", text).c_str());
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(std::string(" of ") + all_params[i - 1].name + " is"), std::string::npos)
            << "place " << i << ": " << out;
    }
}

// Every weight at an end of its range (all at the top, all at the bottom, and
// the two ends alternating), on crowded positions and through a short search:
// the sanitizer build aborts on any sum that overflows.
class WeightBounds : public IniFile {
protected:
    void SetUp() override
    {
        IniFile::SetUp();
        build_tables();
        hashtable.resize(1023);
        phashtable.resize(1023);
        post = 0;
    }
    void TearDown() override
    {
        restore();
        IniFile::TearDown();
    }
};

TEST_F(WeightBounds, NoSumOverflowsAtEitherEnd)
{
    const char* const positions[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - -",
        "8/8/3k4/8/3PK3/8/8/8 w - -",
        // Crowded: evaluated only, their capture trees are too wide to search.
        "qqqqkqqq/qqqqqqqq/8/8/8/8/QQQQQQQQ/QQQQKQQQ w - -",   // fifteen queens a side
        "rrrrkrrr/pppppppp/8/8/8/8/PPPPPPPP/RRRRKRRR b - -",
    };
    const int searched = 4;
    for (int pattern = 0; pattern < 3; ++pattern) {
        for (int i = 2; i < 43; ++i) {
            const bool top = pattern == 0 || (pattern == 2 && i % 2 == 0);
            *static_cast<int*>(all_params[i].target) = top ? param_max : param_min;
        }
        for (int n = 0; n < 6; ++n) {
            const char* fen = positions[n];
            SCOPED_TRACE(std::string("pattern ") + std::to_string(pattern) + ": " + fen);
            board.setup(fen);
            ASSERT_TRUE(position_is_legal());
            const int s = board.evaluate();
            EXPECT_GT(s, -mate_value);
            EXPECT_LT(s, mate_value);
            if (n >= searched) continue;
            testing::internal::CaptureStdout();
            // Weights this large can make the capture search's tree explode, so
            // the search gets a budget; what it checks is only that no sum overflows.
            const cMOVE m = think(100, 0, 2, nullptr);
            testing::internal::GetCapturedStdout();
            EXPECT_NE(m.to, no_square);
        }
    }
}

} // namespace
