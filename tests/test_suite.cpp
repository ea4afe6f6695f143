// The EPD suite runner: echo lines, result files, summary, and whole runs of a
// real suite and of the program's suite form.
#include "support/scratch.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "frontend/log.h"
#include "frontend/testbench.h"
#include "search/search.h"

namespace fs = std::filesystem;

namespace {

// Each test runs in a fresh directory of its own with a tests/ folder, and with
// the program's start-up tables built.
class SuiteRun : public ScratchDirTest {
protected:
    void copy_suite(const char* data_name, const char* as)
    {
        fs::copy_file(fs::path(ZORQ_TEST_DATA_DIR) / data_name, dir_ / "tests" / as);
    }

    // Runs the suite with a deep budget: every search here stops by depth.
    std::string run(const char* file, int max_idepth, int* result = nullptr)
    {
        ::testing::internal::CaptureStdout();
        const int r = run_suite(file, 1000000, max_idepth);
        std::fflush(stdout);
        if (result) *result = r;
        return ::testing::internal::GetCapturedStdout();
    }
};

// The summary line: read back its numbers and print them again in the runner's
// layout, which must give the same text.
bool is_summary(const std::string& s)
{
    double depth;
    unsigned long long total, kn, kq, pct, fh;
    if (std::sscanf(s.c_str(), "%lf %lluK [%lluK %lluK (%llu%%)] %llu%%", &depth, &total, &kn, &kq,
            &pct, &fh)
        != 6)
        return false;
    char again[200];
    std::snprintf(again, sizeof again, "%g %lluK [%lluK %lluK (%llu%%)] %llu%%", depth, total, kn,
        kq, pct, fh);
    return s == again && total == kn + kq && pct == 100 * kq / total;
}

// The summary at the end of tests/wrong.epd, with the run's ticks and the
// average branching factor.
bool is_file_summary(const std::string& s)
{
    double depth, time, bf;
    unsigned long long total, kn, kq, pct, fh;
    if (std::sscanf(s.c_str(), "#%lf %lf %lluK [%lluK %lluK (%llu%%)] %llu%%  %lf", &depth, &time,
            &total, &kn, &kq, &pct, &fh, &bf)
        != 8)
        return false;
    char again[240];
    std::snprintf(again, sizeof again, "#%g %g %lluK [%lluK %lluK (%llu%%)] %llu%%  %g", depth,
        time, total, kn, kq, pct, fh, bf);
    return s == again;
}

// Finds `want` in order as whole lines of `have`, with think's own lines between.
::testing::AssertionResult in_order(
    const std::vector<std::string>& have, const std::vector<std::string>& want)
{
    std::size_t i = 0;
    for (const std::string& w : want) {
        while (i < have.size() && have[i] != w) ++i;
        if (i == have.size()) return ::testing::AssertionFailure() << "missing line: " << w;
        ++i;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// The small suite holds a comment with "bm ", a solved mate for each colour (one
// without "id "), an "id " before its "bm ", a line without "bm ", a miss with an
// operation between the moves and the id, an over-long line, a position with
// three kings, and a last line without a line feed (a stalemate: its field names
// no legal move, which is reported and counts as a miss).
TEST_F(SuiteRun, SmallSuiteEchoFilesAndSummary)
{
    copy_suite("suite_mini.epd", "mini.epd");
    int result = 0;
    const std::string out = run("tests/mini.epd", 3, &result);
    EXPECT_EQ(result, 1);

    EXPECT_EQ(std::count(out.begin(), out.end(), '\a'), 2) << out;
    std::string plain = out;
    plain.erase(std::remove(plain.begin(), plain.end(), '\a'), plain.end());
    const auto lines = lines_of(plain);
    EXPECT_TRUE(in_order(lines,
        {
            "1 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -  Rd8# id \"mate.white\"",
            "Rd8",
            "2 3r2k1/5ppp/8/8/8/8/5PPP/6K1 b - -  Rd1# i dunno",
            "Rd1",
            "3 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -  Kf1 id \"miss\"",
            "Rd8",
            "line 7 skipped: longer than 383 characters",
            "line 8 skipped: not a position the engine can hold: k7/8/8/8/8/8/8/K6k w - - ",
            "line 9: no readable move in the bm field: Kg8",
            "4 7k/5Q2/6K1/8/8/8/8/8 b - -  Kg8 id \"stalemate\"",
            "",
        }))
        << out;
    EXPECT_EQ(out.find("early"), std::string::npos);
    EXPECT_EQ(out.find("comment"), std::string::npos);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(is_summary(lines.back())) << lines.back();

    EXPECT_EQ(slurp("tests/right.epd"),
        "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8#; id \"mate.white\";\n"
        "3r2k1/5ppp/8/8/8/8/5PPP/6K1 b - - bm Rd1#; i dunno;\n");
    const auto wrong = lines_of(slurp("tests/wrong.epd"));
    ASSERT_EQ(wrong.size(), 3u);
    EXPECT_EQ(wrong[0], "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Kf1; id \"miss\";");
    EXPECT_EQ(wrong[1], "7k/5Q2/6K1/8/8/8/8/8 b - - bm Kg8; id \"stalemate\";");
    EXPECT_TRUE(is_file_summary(wrong[2])) << wrong[2];
    EXPECT_NE(slurp("tests/wrong.epd").back(), '\n');
}

// A stalemate does no search at all, so every count of the summary is its
// starting value: thousands of nodes and capture nodes start at 1, and so do the
// cut-off counts, to which the search's own 1s are added.
TEST_F(SuiteRun, CountersStartAtOne)
{
    std::ofstream("tests/one.epd") << "7k/5Q2/6K1/8/8/8/8/8 b - - bm Kg8; id \"s\";\n";
    std::string out = run("tests/one.epd", 3);
    out.erase(std::remove(out.begin(), out.end(), '\a'), out.end());
    const auto lines = lines_of(out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "0 2K [1K 1K (50%)] 100%");
    std::string wrong = slurp("tests/wrong.epd");
    ASSERT_EQ(wrong.rfind("7k/5Q2/6K1/8/8/8/8/8 b - - bm Kg8; id \"s\";\n", 0), 0u) << wrong;
    wrong.erase(0, wrong.find('\n') + 1);
    EXPECT_TRUE(is_file_summary(wrong)) << wrong;
    EXPECT_EQ(wrong.rfind("#0 ", 0), 0u) << wrong;
    EXPECT_EQ(wrong.substr(wrong.find(' ', 3)), " 2K [1K 1K (50%)] 100%  0") << wrong;
}

TEST_F(SuiteRun, NoTestPositionsGiveZeroAverages)
{
    std::ofstream("tests/none.epd") << "# only a comment\nand a line without moves\n\n";
    const auto lines = lines_of(run("tests/none.epd", 3));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "0 2K [1K 1K (50%)] 100%");
    EXPECT_EQ(slurp("tests/right.epd"), "");
    EXPECT_TRUE(is_file_summary(slurp("tests/wrong.epd")));
}

TEST_F(SuiteRun, UnopenableSuiteTouchesNothing)
{
    std::ofstream("tests/right.epd") << "kept\n";
    int result = 1;
    EXPECT_EQ(run("tests/absent.epd", 3, &result), "couldnt open file!\n");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(slurp("tests/right.epd"), "kept\n");
    EXPECT_FALSE(fs::exists("tests/wrong.epd"));
}

// Without a tests/ folder the result files cannot be opened: the run says so
// and still searches every position.
TEST_F(SuiteRun, MissingResultFolderStillRuns)
{
    std::ofstream("one.epd") << "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8#; id \"m\";\n";
    fs::remove_all("tests");
    int result = 0;
    const std::string out = run("one.epd", 3, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(out.rfind("/a/a/a\n", 0), 0u) << out;
    EXPECT_NE(out.find("\nRd8\n"), std::string::npos) << out;
}

// A real suite, run end to end at a short time per position: the run reaches
// its summary and every position lands in exactly one result file.
TEST_F(SuiteRun, RealSuiteExcerptCompletes)
{
    copy_suite("suite_wac40.epd", "wac40.epd");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(run_suite("tests/wac40.epd", 20, 60), 1);
    std::fflush(stdout);
    const auto lines = lines_of(::testing::internal::GetCapturedStdout());
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(is_summary(lines.back())) << lines.back();
    const auto right = lines_of(slurp("tests/right.epd"));
    const auto wrong = lines_of(slurp("tests/wrong.epd"));
    ASSERT_FALSE(wrong.empty());
    EXPECT_EQ(right.size() + wrong.size() - 1, 40u);
    EXPECT_TRUE(is_file_summary(wrong.back())) << wrong.back();
}

namespace {

// Runs the built program in `dir` with `args`, no input; gives its exit status.
int run_program(const fs::path& dir, const std::string& args, std::string& out)
{
    const std::string cmd = "cd '" + dir.string() + "' && timeout 120 '" ZORQ_BINARY "' " + args
        + " < /dev/null > out.txt 2>&1";
    const int status = std::system(cmd.c_str());
    out = slurp(dir / "out.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// "zorq SUITE SECONDS" runs tests/SUITE.epd and ends with status 0; both test
// positions end their searches early (a mate for each colour).
TEST_F(SuiteRun, CommandLineSuiteForm)
{
    std::ofstream("tests/cli.epd") << "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8#; id \"m\";\n"
                                      "3r2k1/5ppp/8/8/8/8/5PPP/6K1 b - - bm Rd1#; id \"b\";\n";
    std::string out;
    EXPECT_EQ(run_program(dir_, "cli 1", out), 0);
    const auto lines = lines_of(out);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(is_summary(lines.back())) << out;
    EXPECT_EQ(lines_of(slurp("tests/right.epd")).size(), 2u);
    EXPECT_EQ(out.find("type: help"), std::string::npos) << "no banner in suite mode";

    EXPECT_EQ(run_program(dir_, "nosuch 1", out), 0);
    EXPECT_NE(out.find("usage: zorq [winboard/xboard] [person.ini] [testsuite seconds]\n"),
        std::string::npos)
        << out;
}

struct own_output_case {
    const char* label;
    const char* output;   // the result file that is in place
    const char* suite;    // the name the run is given for it
    bool link;            // the name is a hard link to the result file
};

void PrintTo(const own_output_case& c, std::ostream* os) { *os << c.label; }

class SuiteOwnOutput : public SuiteRun, public ::testing::WithParamInterface<own_output_case> {};

// A suite that is one of the run's result files is refused, whatever name
// reaches it, and the file keeps every byte.
TEST_P(SuiteOwnOutput, RefusedAndUntouched)
{
    const own_output_case& c = GetParam();
    const std::string text = "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8#; id \"m\";\n#0 1 2K";
    std::ofstream(c.output) << text;
    std::ofstream("tests/other.epd") << "kept\n";
    const char* other = std::string(c.output) == "tests/wrong.epd" ? "tests/right.epd" : "tests/wrong.epd";
    std::ofstream(other) << "kept\n";
    if (c.link) fs::create_hard_link(c.output, c.suite);
    int result = 1;
    const std::string out = run(c.suite, 3, &result);
    EXPECT_EQ(result, 0);
    EXPECT_NE(out.find(std::string("runsuite: ") + c.output + " is where the results go"),
        std::string::npos)
        << out;
    EXPECT_EQ(slurp(c.output), text);
    EXPECT_EQ(slurp(other), "kept\n");
}

INSTANTIATE_TEST_SUITE_P(Files, SuiteOwnOutput,
    ::testing::Values(own_output_case { "wrong", "tests/wrong.epd", "tests/wrong.epd", false },
        own_output_case { "right", "tests/right.epd", "tests/right.epd", false },
        own_output_case { "other_spelling", "tests/wrong.epd", "./tests/../tests/wrong.epd", false },
        own_output_case { "hard_link", "tests/right.epd", "tests/alias.epd", true }),
    [](const ::testing::TestParamInfo<own_output_case>& i) { return std::string(i.param.label); });

// The cut-off rate is first-move cut-offs over all cut-offs, each total
// starting at 1: a real search has fewer of the first, so the rate is below
// 100 and an inverted division would show above it.
TEST_F(SuiteRun, CutOffRateIsFirstOverAll)
{
    std::ofstream("tests/one.epd")
        << "r1b1k2r/ppppnppp/2n2q2/2b5/3NP3/2P1B3/PP3PPP/RN1QKB1R w KQkq - bm Nxc6; id \"q\";\n";
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(run_suite("tests/one.epd", 1000000, 4), 1);
    std::fflush(stdout);
    const auto lines = lines_of(::testing::internal::GetCapturedStdout());
    ASSERT_FALSE(lines.empty());
    unsigned long long rate = 0;
    ASSERT_EQ(std::sscanf(lines.back().substr(lines.back().rfind(' ') + 1).c_str(), "%llu%%", &rate), 1)
        << lines.back();
    // The one search's own counts are still in the globals.
    EXPECT_LT(fh1, fhn) << "the position must have later-move cut-offs";
    EXPECT_EQ(rate, static_cast<unsigned long long>(100 * (1 + fh1) / (1 + fhn)));
    EXPECT_LT(rate, 100u);
}

// Solved means the engine's move is one of the field's moves, read as standard
// notation in the position: a pawn's e4 or h5 never solves a queen's Qe4 or
// Qh5+, O-O is the king's castling, a given origin file must match, any move
// of a field of two counts, and a field naming no move is reported and missed.
TEST_F(SuiteRun, MoveExactVerdict)
{
    copy_suite("suite_moves.epd", "moves.epd");
    const std::string out = run("tests/moves.epd", 3);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\a'), 4) << out;
    EXPECT_TRUE(in_order(lines_of(out),
        { "e4", "e4", "h5", "h5", "Kg1", "Ngxf3", "Ngxf3", "Rd8",
            "line 9: no readable move in the bm field: Qh4 Zz9" }))
        << out;
    EXPECT_EQ(slurp("tests/right.epd"),
        "7k/4Qppb/8/8/8/4P3/PP6/RKB5 w - - bm e4!; id \"pawn.e4\";\n"
        "5r1k/4pp1p/6n1/8/3P3P/4P1P1/6K1/3Q4 w - - bm h5; id \"pawn.h5\";\n"
        "8/8/4ppp1/4pkp1/4p1p1/8/8/4K2R w K - bm O-O; id \"castle\";\n"
        "4k3/8/8/8/8/5q2/3N4/4K1N1 w - - bm Ngxf3; id \"knight.g\";\n"
        "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Ra1 Rd8#; id \"two\";\n");
    const auto wrong = lines_of(slurp("tests/wrong.epd"));
    ASSERT_EQ(wrong.size(), 5u);
    EXPECT_EQ(wrong[0], "7k/4Qppb/8/8/8/4P3/PP6/RKB5 w - - bm Qe4; id \"pawn.not.queen.e4\";");
    EXPECT_EQ(wrong[1], "5r1k/4pp1p/6n1/8/3P3P/4P1P1/6K1/3Q4 w - - bm Qh5+; id \"pawn.not.queen.h5\";");
    EXPECT_EQ(wrong[2], "4k3/8/8/8/8/5q2/3N4/4K1N1 w - - bm Ndxf3; id \"knight.d\";");
    EXPECT_EQ(wrong[3], "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Qh4 Zz9; id \"unreadable\";");
    EXPECT_TRUE(is_file_summary(wrong[4])) << wrong[4];
}

struct stop_case {
    const char* label;
    const char* fen;
    const char* bm;
    bool early;   // three iterations running on a field's move end the search
};

void PrintTo(const stop_case& c, std::ostream* os) { *os << c.label; }

class TestPositionStop : public SuiteRun, public ::testing::WithParamInterface<stop_case> {};

// The search's own test-position stop compares moves the way the verdict does.
TEST_P(TestPositionStop, ComparesMoves)
{
    const stop_case& c = GetParam();
    board.setup(c.fen);
    hashtable.clear();
    clear_historic();
    ::testing::internal::CaptureStdout();
    think(1 << 30, 0, 7, c.bm);
    ::testing::internal::GetCapturedStdout();
    if (c.early)
        EXPECT_LT(idepth, 7);
    else
        EXPECT_GT(idepth, 7);
}

constexpr const char* interpose = "7k/4Qppb/8/8/8/4P3/PP6/RKB5 w - - 0 1";
constexpr const char* trap = "5r1k/4pp1p/6n1/8/3P3P/4P1P1/6K1/3Q4 w - - 0 1";
// Either knight takes the queen: "Nxd5" fits both and so names neither.
constexpr const char* two_takers = "6k1/8/8/3q4/1N3N2/8/8/6K1 w - - 0 1";

INSTANTIATE_TEST_SUITE_P(Fields, TestPositionStop,
    ::testing::Values(stop_case { "pawn_e4", interpose, "e4", true },
        stop_case { "queen_Qe4", interpose, "Qe4", false },
        stop_case { "pawn_h5", trap, "h5", true },
        stop_case { "queen_Qh5", trap, "Qh5+", false },
        stop_case { "ambiguous_capture", two_takers, "Nxd5", false },
        stop_case { "both_captures_named", two_takers, "Nbxd5 Nfxd5", true }),
    [](const ::testing::TestParamInfo<stop_case>& i) { return std::string(i.param.label); });
