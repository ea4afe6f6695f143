// End-to-end: input that is not what it claims to be is refused, with a
// message, and leaves the engine as it was: lines with a NUL byte, time values
// that cannot be meant, text that is no FEN, best-move tokens that name no one
// move, malformed ini values, and directories where a file is expected; and a
// pipe as a suite, which must be read once.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "test_e2e_driver.h"

using e2e::count_of;
using e2e::engine;
using e2e::last_budget_line;
using e2e::read_file;
using e2e::scratch_dir;
using e2e::write_file;

namespace fs = std::filesystem;

namespace {

const std::string start_epd = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
const std::string after_e4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -";
const char* const usage = "usage: zorq [winboard/xboard] [person.ini] [testsuite seconds]\n";

using Input = e2e::in_scratch;
template <class CASE>
using InputCases = e2e::cases_in_scratch<CASE>;
using e2e::case_name;

} // namespace

// ---------------------------------------------------------------- NUL bytes

// A NUL early in an over-long line must not make it look short: the whole
// line is refused once and none of it runs.
TEST_F(Input, NulByteInALongLineIsRefusedWhole)
{
    const std::string fen_line = std::string("x") + '\0' + std::string(253, 'y') + "fen\n";
    const std::string move_line = std::string("force") + '\0' + std::string(260, ' ') + "e2e4\n";
    const auto r = e2e::run_script(dir, fen_line + move_line + "fen\n", { { "xboard" } });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(count_of(r.out, "Error (line too long)"), 2) << r.out;
    // one FEN only, the last line's: no move was made
    EXPECT_EQ(count_of(r.out, "/"), 7) << r.out;
    EXPECT_NE(r.out.find(start_epd + "\n"), std::string::npos) << r.out;
}

// ------------------------------------------------------------- time values

struct time_case {
    const char* name;
    const char* command;
    const char* message;   // nullptr: accepted
    const char* budget_line;
};

void PrintTo(const time_case& c, std::ostream* os) { *os << c.name; }

using TimeValues = InputCases<time_case>;

// Each command follows a level of 40 moves in 5 minutes and the clocks; a
// refused one leaves them, so the engine's next move is budgeted from them.
TEST_P(TimeValues, RefusedOrAcceptedThenAMoveIsPlayed)
{
    const time_case& c = GetParam();
    engine e(dir.path(), { { "xboard" } });
    for (const char* l : { "xboard", "protover 2", "nobook", "level 40 5 0", "time 1000", "otim 1000",
                           c.command, "go" })
        e.send(l);
    e.send("force");
    ASSERT_TRUE(e.expect("move "));
    if (c.message) {
        EXPECT_NE(e.output().find(std::string(c.message) + "\n"), std::string::npos) << e.output();
    } else {
        EXPECT_EQ(e.output().find("enter "), std::string::npos) << e.output();
    }
    EXPECT_EQ(last_budget_line(e.log()), c.budget_line);
    EXPECT_EQ(e.finish(), 0);
}

constexpr const char* level_refused = "enter level as moves, base and increment of 0 or more";
constexpr const char* level_40_5 = "max_time = 9750 reg_time = 250 ovr_time = 4875 "
                                   "opponents time = 10000 moves_remaining = 80";

INSTANTIATE_TEST_SUITE_P(
    Input, TimeValues,
    ::testing::Values(
        time_case{ "negative_moves_and_base", "level -5 -3 0", level_refused, level_40_5 },
        time_case{ "negative_base", "level 40 -5 0", level_refused, level_40_5 },
        time_case{ "negative_increment", "level 40 5 -1", level_refused, level_40_5 },
        time_case{ "negative_seconds", "level 40 0:-5 0", level_refused, level_40_5 },
        time_case{ "negative_zero_minutes", "level 40 -0:30 0", level_refused, level_40_5 },
        time_case{ "seconds_no_number", "level 40 5:x 0", level_refused, level_40_5 },
        time_case{ "negative_st", "st -5", "enter time of 0 or more", level_40_5 },
        // a clock below zero (the flag not called) is an empty clock
        time_case{ "negative_time", "time -500", nullptr,
                   "max_time = 0 reg_time = 0 ovr_time = 0 opponents time = 10000 moves_remaining = 80" },
        time_case{ "negative_otim", "otim -300", nullptr,
                   "max_time = 9750 reg_time = 250 ovr_time = 4875 opponents time = 0 "
                   "moves_remaining = 80" },
        // values beyond int are read whole and capped, not left stale: a
        // very long clock (the search stops at the next line), a refusal
        time_case{ "time_beyond_int", "time 2147483648", nullptr,
                   "max_time = 2093796556 reg_time = 53687091 ovr_time = 1046898278 "
                   "opponents time = 10000 moves_remaining = 80" },
        time_case{ "otim_beyond_int", "otim 99999999999", nullptr,
                   "max_time = 9750 reg_time = 250 ovr_time = 4875 opponents time = 2147483647 "
                   "moves_remaining = 80" },
        time_case{ "st_beyond_int", "st 99999999999", nullptr,
                   "max_time = 2147483647 reg_time = 2147483647 ovr_time = 0 "
                   "opponents time = 10000 moves_remaining = 80" },
        time_case{ "st_below_int", "st -99999999999", "enter time of 0 or more", level_40_5 },
        time_case{ "level_moves_beyond_int", "level 2147483648 5 0", nullptr,
                   "max_time = 10000 reg_time = 0 ovr_time = 0 opponents time = 10000 "
                   "moves_remaining = 2147483647" },
        time_case{ "level_below_int", "level 40 -99999999999 0", level_refused, level_40_5 }),
    case_name());

// At the console "st" refuses a negative time too, and a good one after it runs.
TEST_F(Input, NegativeStAtTheConsole)
{
    engine e(dir.path());
    for (const char* l : { "nobook", "st 5", "st -5", "go", "force" }) e.send(l);
    ASSERT_TRUE(e.expect("move "));
    EXPECT_NE(e.output().find("enter time of 0 or more\n"), std::string::npos);
    EXPECT_EQ(last_budget_line(e.log()),
              "max_time = 10 reg_time = 10 ovr_time = 0 opponents time = 0 moves_remaining = 0");
    EXPECT_EQ(e.finish(), 0);
}

// ------------------------------------------------------------ text not FEN

struct fen_case {
    const char* name;
    const char* text;
};

void PrintTo(const fen_case& c, std::ostream* os) { *os << c.name; }

using NotFen = InputCases<fen_case>;

// Refused like an illegal position: the position and its history stay.
TEST_P(NotFen, RefusedAndThePositionKept)
{
    for (const bool xboard : { true, false }) {
        const std::string script = std::string(xboard ? "xboard\n" : "") + "force\ne2e4\nsetboard "
            + GetParam().text + "\nfen\nundo\nfen\n";
        const auto r = e2e::run_script(dir, script, xboard ? e2e::engine::options{ { "xboard" } }
                                                            : e2e::engine::options{});
        EXPECT_EQ(r.status, 0);
        const std::size_t refused = r.out.find("tellusererror Illegal position\n");
        ASSERT_NE(refused, std::string::npos) << r.out;
        EXPECT_EQ(r.out.substr(refused), "tellusererror Illegal position\n" + after_e4 + "\n" + start_epd + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Input, NotFen,
    ::testing::Values(
        fen_case{ "unknown_letter", "rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -" },
        fen_case{ "rank_written_nine", "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -" },
        fen_case{ "rank_of_nine_squares", "rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -" },
        fen_case{ "rank_of_seven_squares", "rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -" },
        fen_case{ "seven_ranks", "rnbqkbnr/pppppppp/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -" },
        fen_case{ "nine_ranks", "rnbqkbnr/pppppppp/8/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -" },
        fen_case{ "side_x", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq -" },
        fen_case{ "side_two_letters", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR wb KQkq -" },
        // file letters for castling rights: read as none before
        fen_case{ "castling_file_letters", "r3k2r/8/8/8/8/8/8/R3K2R w HAha - 0 1" }),
    case_name());

// In the suites a line that is no FEN is skipped with its message; the good
// lines around it run.
TEST_F(Input, SuitesSkipTextThatIsNoFen)
{
    fs::create_directory(dir.path() / "tests");
    write_file(dir.path() / "tests" / "bad.epd",
               "6k1/5ppp/8/8/8/8/5PPP/R5K1 x - - bm Ra8#; id \"side x\";\n"
               "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - bm Ra8#; id \"good\";\n"
               "6k1/5ppp/9/8/8/8/5PPP/R5K1 w - - bm Ra8#; id \"rank nine\";\n"
               "r5k1/5ppp/8/8/8/8/5PPP/R3K2R w HA - bm Ra8+; id \"file letters\";\n");
    const auto r = e2e::run_script(dir, "sd 2\nrunsuite bad\nevalsuite bad\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(count_of(r.out, "line 1 skipped: not a position the engine can hold"), 2) << r.out;
    EXPECT_EQ(count_of(r.out, "line 3 skipped: not a position the engine can hold"), 2) << r.out;
    EXPECT_EQ(count_of(r.out, "line 4 skipped: not a position the engine can hold"), 2) << r.out;
    EXPECT_NE(r.out.find("1 6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -  Ra8# id \"good\"\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(count_of(read_file(dir.path() / "tests" / "right.epd"), "\n"), 1);
    EXPECT_EQ(count_of(read_file(dir.path() / "tests" / "evals.epd"), "\n"), 1);
}

// --------------------------------------------------------- ambiguous moves

// Two rooks reach e1: "Re1" names neither, so the field has no readable move,
// which is reported, and the position is a miss whatever the engine plays.
TEST_F(Input, AmbiguousBestMoveIsNoReadableMove)
{
    fs::create_directory(dir.path() / "tests");
    write_file(dir.path() / "tests" / "amb.epd",
               "4k3/8/8/8/8/8/4q3/R4RK1 w - - bm Re1; id \"two rooks\";\n"
               "4k3/8/8/8/8/8/4q3/R4RK1 w - - bm Rfe1; id \"by file\";\n");
    const auto r = e2e::run_script(dir, "sd 3\nrunsuite amb\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("line 1: no readable move in the bm field: Re1\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("line 2: no readable move"), std::string::npos) << r.out;
    const std::string wrong = read_file(dir.path() / "tests" / "wrong.epd");
    EXPECT_NE(wrong.find("bm Re1; id \"two rooks\";\n"), std::string::npos) << wrong;
    EXPECT_EQ(read_file(dir.path() / "tests" / "right.epd").find("two rooks"), std::string::npos);
}

// --------------------------------------------------------------- ini values

struct ini_case {
    const char* name;
    const char* pair;      // the ks_defect pair and what follows it
    const char* message;   // the start-up output begins with this
};

void PrintTo(const ini_case& c, std::ostream* os) { *os << c.name; }

using IniValues = InputCases<ini_case>;

// A second ini file whose third pair is at fault: the message names the
// parameter, and the engine starts.
TEST_P(IniValues, ReportedWithTheParameterName)
{
    const ini_case& c = GetParam();
    write_file(dir.path() / "my.ini",
               std::string("main_hash_entries 1023\npawn_hash_entries 1023\n") + c.pair);
    const auto r = e2e::run_script(dir, "bye\n", { { "xboard", "my.ini" } });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string(c.message) + "\n") << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Input, IniValues,
    ::testing::Values(
        ini_case{ "trailing_letters", "ks_defect 12abc\nks_exponent 3\n",
                  "ini value 12abc of ks_defect is not a decimal number; it and the later values are not read" },
        ini_case{ "empty_value", "ks_defect\nks_exponent 3\n",
                  "ini value ks_exponent of ks_defect is not a decimal number; it and the later values are not read" },
        ini_case{ "hexadecimal", "ks_defect 0x10\n",
                  "ini value 0x10 of ks_defect is not a decimal number; it and the later values are not read" },
        ini_case{ "exponent", "ks_defect 1e3\n",
                  "ini value 1e3 of ks_defect is not a decimal number; it and the later values are not read" },
        ini_case{ "too_large_for_int", "ks_defect 99999999999999999999\n",
                  "ini value 99999999999999999999 of ks_defect is outside -10000 to 10000; it and the "
                  "later values are not read" },
        ini_case{ "ends_after_a_label", "ks_defect",
                  "ini file my.ini ends before the value of ks_defect; it and the later values are not read" },
        ini_case{ "ends_early", "ks_defect 5\n",
                  "ini file my.ini ends before the value of ks_exponent; it and the later values are not read" }),
    case_name());

TEST_F(Input, HashSizeBeyondItsTypeIsReported)
{
    write_file(dir.path() / "my.ini", "main_hash_entries 4294967296\n");
    auto r = e2e::run_script(dir, "bye\n", { { "xboard", "my.ini" } });
    EXPECT_EQ(r.out, "ini value 4294967296 of main_hash_entries is outside 0 to 4294967295; it and the "
                     "later values are not read\n");
    write_file(dir.path() / "my.ini", "main_hash_entries -1\n");
    r = e2e::run_script(dir, "bye\n", { { "xboard", "my.ini" } });
    EXPECT_EQ(r.out, "ini value -1 of main_hash_entries is outside 0 to 4294967295; it and the "
                     "later values are not read\n");
}

// ------------------------------------------------------------ directories

// An ini path that is a directory cannot be opened: default.ini gets the
// reader's message, a second ini file the usage line, as a missing one does.
TEST(InputDirectories, IniThatIsADirectory)
{
    scratch_dir dir;
    fs::create_directory(dir.path() / "default.ini");
    auto r = e2e::run_script(dir, "bye\n", { { "xboard" } });
    EXPECT_EQ(r.out, "couldnt open ini file!\n");

    fs::create_directory(dir.path() / "mine");
    r = e2e::run_script(dir, "bye\n", { { "xboard", "mine" } });
    EXPECT_EQ(r.out, std::string("couldnt open ini file!\n") + usage);
}

// A suite that is a directory is a file that cannot be opened: the commands
// say so and every result file keeps its earlier lines; the command-line form
// prints the usage line, as for a missing suite.
TEST_F(Input, SuiteThatIsADirectoryTouchesNoResultFile)
{
    const fs::path tests = dir.path() / "tests";
    fs::create_directories(tests / "d.epd");
    for (const char* f : { "right.epd", "wrong.epd", "evals.epd" })
        write_file(tests / f, std::string("earlier line of ") + f + "\n");
    const auto r = e2e::run_script(dir, "runsuite d\nevalsuite d\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(count_of(r.out, "couldnt open file!\n"), 2) << r.out;

    const auto s = e2e::run_script(dir, "", { { "d", "1" } });
    EXPECT_EQ(s.out, usage);
    for (const char* f : { "right.epd", "wrong.epd", "evals.epd" })
        EXPECT_EQ(read_file(tests / f), std::string("earlier line of ") + f + "\n") << f;
}

// A suite on the command line that is a pipe fed once: the start-up check
// must not take what the writer sent, or the run would wait for another
// writer for ever.
TEST_F(Input, SuiteThatIsAPipeIsReadOnce)
{
    const fs::path tests = dir.path() / "tests";
    fs::create_directory(tests);
    const fs::path fifo = tests / "p.epd";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] {
        std::ofstream(fifo) << "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - bm Ra8#; id \"mate\";\n"
                               "6k1/5ppp/8/8/8/8/5PPP/1R4K1 w - - bm Rb8#; id \"mate b\";\n";
    });
    const auto r = e2e::run_script(dir, "", { { "p", "1" } }, 30);
    // let a writer still waiting for its reader finish, whatever the run did
    const int unblock = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    writer.join();
    if (unblock >= 0) ::close(unblock);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("id \"mate b\""), std::string::npos) << r.out;
    EXPECT_EQ(count_of(read_file(tests / "right.epd"), "\n"), 2);
}
