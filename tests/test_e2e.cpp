// End-to-end: the built zorq in a scratch directory, commands on its standard
// input, checks on its standard output, its log and its exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "test_e2e_driver.h"

using e2e::count_of;
using e2e::engine;
using e2e::last_budget_line;
using e2e::lines_of;
using e2e::scratch_dir;

namespace {

const char* const start_epd = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
const char* const usage = "usage: zorq [winboard/xboard] [person.ini] [testsuite seconds]\n";


// Coordinate move text and a line end, as "move" and "Hint:" give it.
bool is_move_line(const std::string& s)
{
    if (s.size() != 5 && s.size() != 6) return false;
    for (int k = 0; k < 4; ++k) {
        const char lo = k % 2 ? '1' : 'a';
        if (s[k] < lo || s[k] > lo + 7) return false;
    }
    return s.back() == '\n' && (s.size() == 5 || std::string("qrbn").find(s[4]) != std::string::npos);
}

// A decimal integer, with a line end when `line_end` says so.
bool is_number(std::string s, bool line_end = false)
{
    if (line_end) {
        if (s.empty() || s.back() != '\n') return false;
        s.pop_back();
    }
    std::size_t k = (!s.empty() && s[0] == '-') ? 1 : 0;
    if (k == s.size()) return false;
    for (; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9') return false;
    return true;
}

// The moves of a "list" line: each a blank, its SAN, a blank, a score, a tab.
std::vector<std::string> listed_moves(const std::string& line)
{
    std::vector<std::string> sans;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t tab = line.find('\t', at);
        if (tab == std::string::npos || line[at] != ' ') return { "malformed" };
        const std::string entry = line.substr(at + 1, tab - at - 1);
        const std::size_t blank = entry.find(' ');
        if (blank == std::string::npos || !is_number(entry.substr(blank + 1))) return { "malformed" };
        sans.push_back(entry.substr(0, blank));
        at = tab + 1;
    }
    return sans;
}

using E2e = e2e::in_scratch;
template <class CASE>
using E2eCases = e2e::cases_in_scratch<CASE>;
using e2e::case_name;

// ------------------------------------------------------------- arguments

struct args_case {
    const char* name;
    std::vector<std::string> args;
    bool with_default_ini;
    const char* expected_start;   // the output starts with this
    bool banner;
};

void PrintTo(const args_case& c, std::ostream* os) { *os << c.name; }

class E2eArgs : public ::testing::TestWithParam<args_case> {};

TEST_P(E2eArgs, StartsOrPrintsUsageAndExitsZero)
{
    const args_case& c = GetParam();
    scratch_dir dir;
    if (c.with_default_ini) dir.add_default_ini();
    e2e::write_file(dir.path() / "my.ini", "main_hash_entries 1023\n");
    const auto r = e2e::run_script(dir, "bye\n", { c.args });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind(c.expected_start, 0), 0u) << r.out;
    EXPECT_EQ(r.out.find("ZORQ_134 QX") != std::string::npos, c.banner) << r.out;
    EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Forms, E2eArgs,
    ::testing::Values(
        args_case{ "none", {}, true, "ZORQ_134 QX zorq developers 2027\n\ntype: help for instructions\n\n", true },
        args_case{ "xboard", { "xboard" }, true, "", false },
        args_case{ "winboard", { "winboard" }, true, "", false },
        // a second file of one pair sets it and says where it ended
        args_case{ "ini_that_exists", { "my.ini" }, true,
                   "ini file my.ini ends before the value of pawn_hash_entries; it and the later "
                   "values are not read\nZORQ_134 QX", true },
        args_case{ "ini_that_does_not", { "nothere.ini" }, true, usage, false },
        args_case{ "lone_number", { "10" }, true, usage, false },
        args_case{ "zero_is_an_ini_name", { "0" }, true, usage, false },
        args_case{ "suite_file_missing", { "nosuch", "10" }, true, usage, false },
        args_case{ "number_not_last", { "nosuch", "10", "xboard" }, true, usage, false },
        // the reader's message gets a line end of its own
        args_case{ "no_default_ini", { "xboard" }, false, "couldnt open ini file!\n", false }),
    [](const ::testing::TestParamInfo<args_case>& i) { return std::string(i.param.name); });

TEST(E2eSuite, SuiteFormRunsTheFileAndEnds)
{
    scratch_dir dir;
    dir.add_default_ini();
    e2e::fs::create_directory(dir.path() / "tests");
    e2e::write_file(dir.path() / "tests" / "mini.epd",
                    "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - bm Ra8#; id \"mate\";\n");
    engine e(dir.path(), { { "mini", "1" } });
    EXPECT_EQ(e.finish(60), 0);
    EXPECT_EQ(e.output().find("ZORQ_134"), std::string::npos);
    EXPECT_NE(e.output().find("Ra8"), std::string::npos) << e.output();
    EXPECT_NE(e2e::read_file(dir.path() / "tests" / "right.epd").find("6k1/5ppp"), std::string::npos);
    EXPECT_EQ(e.errors(), "");
}

// -------------------------------------------------------------- protocol

TEST_F(E2e, HandshakeAndGameThroughTheProtocol)
{
    engine e(dir.path(), { { "xboard" } });
    e.send("xboard");
    ASSERT_TRUE(e.expect("feature done=0\n\n"));
    e.send("protover 2");
    ASSERT_TRUE(e.expect("feature done=1\n"));
    EXPECT_EQ(e.last(),
              "feature setboard=1\nfeature reuse=0\nfeature colors=1\nfeature pause=0\n"
              "feature sigint=0\nfeature sigterm=0\nfeature time=1\nfeature analyze=1\n"
              "feature done=1\n");
    // the interface's answers to the features are no commands
    e.send("accepted setboard");
    ASSERT_TRUE(e.expect("unkown command\n"));

    // the engine plays black after "new" and answers a user move
    e.send("new");
    e.send("e2e4");
    ASSERT_TRUE(e.expect("move "));
    ASSERT_TRUE(e.expect("\n"));
    const std::string reply = e.last();
    ASSERT_TRUE(is_move_line(reply)) << reply;

    // force, then take both moves back
    e.send("force");
    e.send("undo");
    e.send("undo");
    e.send("fen");
    ASSERT_TRUE(e.expect(std::string(start_epd) + "\n"));

    // a game to its result: the engine to move mates at once
    e.send("setboard 6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1");
    e.send("go");
    ASSERT_TRUE(e.expect("move a1a8\n1-0 {White mates}\n"));
    EXPECT_EQ(e.finish(), 0);
}

TEST_F(E2e, ExitLeavesAnalysisUnderTheProtocolAndQuitsAtTheConsole)
{
    // xboard sends "exit" to leave analyze mode: the engine must stay
    const auto r = e2e::run_script(dir, "xboard\nst 1\nanalyze\nexit\nfen\nquit\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(std::string(start_epd) + "\n"), std::string::npos) << r.out;

    const auto c = e2e::run_script(dir, "exit\nfen\n");
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.out.find(start_epd), std::string::npos) << c.out;
}

TEST_F(E2e, ColoursGoForceAndHint)
{
    engine e(dir.path());
    ASSERT_TRUE(e.expect("type: help for instructions\n\n"));
    e.send("zobrist");
    ASSERT_TRUE(e.expect("\n"));
    const unsigned long long white_key = std::stoull(e.last());
    // "white" with white to move keeps the key, "black" complements it
    e.send("white");
    e.send("force");
    e.send("zobrist");
    ASSERT_TRUE(e.expect("\n"));
    EXPECT_EQ(std::stoull(e.last()), white_key);
    e.send("black");
    e.send("force");
    e.send("zobrist");
    ASSERT_TRUE(e.expect("\n"));
    EXPECT_EQ(std::stoull(e.last()), ~white_key);
    e.send("fen");
    ASSERT_TRUE(e.expect("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -\n"));

    // "go" lets the engine play the side to move, once, then it waits
    e.send("nobook");
    e.send("st 5");
    e.send("go");
    ASSERT_TRUE(e.expect("move "));
    ASSERT_TRUE(e.expect("\n"));
    e.send("force");
    e.send("hint");
    ASSERT_TRUE(e.expect("Hint: "));
    ASSERT_TRUE(e.expect("\n"));
    EXPECT_TRUE(is_move_line(e.last())) << e.last();

    // no legal move: "hint" prints nothing
    e.send("setboard 7k/5Q2/6K1/8/8/8/8/8 b - -");
    e.send("hint");
    e.send("zobrist");
    ASSERT_TRUE(e.expect("\n"));
    EXPECT_TRUE(is_number(e.last(), true)) << e.last();
    EXPECT_EQ(e.finish(), 0);
    EXPECT_EQ(count_of(e.output(), "move "), 1) << e.output();
}

// ------------------------------------------------------------ time control

TEST_F(E2e, BudgetsFollowTheClockModesInTicks)
{
    engine e(dir.path(), { { "xboard" } });
    e.send("xboard");
    e.send("protover 2");
    e.send("nobook");
    // a level of 40 moves; the protocol's clocks are centiseconds
    e.send("level 40 5 0");
    e.send("time 1000");
    e.send("otim 1000");
    e.send("go");
    e.send("force");   // waiting input cuts the search short
    ASSERT_TRUE(e.expect("move "));
    EXPECT_EQ(last_budget_line(e.log()),
              "max_time = 9750 reg_time = 250 ovr_time = 4875 opponents time = 10000 "
              "moves_remaining = 80");

    // sudden death: a third of the clock difference is added first
    e.send("level 0 5 0");
    e.send("time 600");
    e.send("otim 300");
    e.send("go");
    e.send("force");
    ASSERT_TRUE(e.expect("move "));
    EXPECT_EQ(last_budget_line(e.log()),
              "max_time = 6767 reg_time = 233 ovr_time = 3383 opponents time = 3000 "
              "moves_remaining = 0");
    // behind on the clock: the third of -4000 truncates toward zero, to -1333
    e.send("time 500");
    e.send("otim 900");
    e.send("go");
    e.send("force");
    ASSERT_TRUE(e.expect("move "));
    EXPECT_EQ(last_budget_line(e.log()),
              "max_time = 3545 reg_time = 122 ovr_time = 1772 opponents time = 9000 "
              "moves_remaining = 0");
    e.send("otim 300");

    // a base given as minutes:seconds is a level too
    e.send("level 40 0:30 0");
    e.send("time 1000");
    e.send("go");
    e.send("force");
    ASSERT_TRUE(e.expect("move "));
    EXPECT_EQ(last_budget_line(e.log()),
              "max_time = 9750 reg_time = 250 ovr_time = 4875 opponents time = 3000 "
              "moves_remaining = 80");

    // after "xboard", "st" is whole seconds per move, not doubled, and the
    // interface's limit: the budget keeps the reserve below it
    e.send("st 1");
    e.send("go");
    e.send("force");
    ASSERT_TRUE(e.expect("move "));
    EXPECT_EQ(last_budget_line(e.log()),
              "max_time = 1000 reg_time = 750 ovr_time = 0 opponents time = 3000 "
              "moves_remaining = 79");
    // the clock the interface keeps sending leaves that budget alone
    e.send("time 30000");
    e.send("otim 30000");
    e.send("go");
    e.send("force");
    ASSERT_TRUE(e.expect("move "));
    EXPECT_EQ(last_budget_line(e.log()),
              "max_time = 1000 reg_time = 750 ovr_time = 0 opponents time = 300000 "
              "moves_remaining = 79");
    // nor a depth limit: "sd" searches to its depth, whatever the clock
    e.send("sd 2");
    e.send("time 30000");
    e.send("go");
    e.send("force");
    ASSERT_TRUE(e.expect("move "));
    EXPECT_EQ(last_budget_line(e.log()),
              "max_time = 1073741823 reg_time = 1073741823 ovr_time = 0 opponents time = 300000 "
              "moves_remaining = 79");
    EXPECT_EQ(e.finish(), 0);
}

TEST_F(E2e, ConsoleBudgets)
{
    engine e(dir.path());
    e.send("nobook");
    e.send("force");
    e.send("go");
    e.send("force");
    ASSERT_TRUE(e.expect("move "));
    // the start values
    EXPECT_EQ(last_budget_line(e.log()),
              "max_time = 60 reg_time = 60 ovr_time = 0 opponents time = 0 moves_remaining = 0");
    // "st" at the console doubles its number
    e.send("st 5");
    e.send("go");
    e.send("force");
    ASSERT_TRUE(e.expect("move "));
    EXPECT_EQ(last_budget_line(e.log()),
              "max_time = 10 reg_time = 10 ovr_time = 0 opponents time = 0 moves_remaining = 0");
    // a level whose count has run out of step: no own move left gives one,
    // and the reserve stays on the clock
    e.send("new");
    e.send("force");
    e.send("e2e4");
    e.send("level 1 5 0");   // moves_remaining 2
    e.send("e7e5");          // 1
    e.send("time 100");
    e.send("go");            // white: (0 + 1) / 2 = 0 own moves
    e.send("force");
    ASSERT_TRUE(e.expect("move "));
    EXPECT_EQ(last_budget_line(e.log()),
              "max_time = 250 reg_time = 750 ovr_time = 0 opponents time = 0 moves_remaining = 1");
    EXPECT_EQ(e.finish(), 0);
}

// The move count of a level follows the game as the interface counts it:
// takebacks give their half-moves back, and moves made or taken back in force
// mode count as well.
TEST_F(E2e, LevelCountFollowsTakebacksAndForceMode)
{
    engine e(dir.path(), { { "xboard" } });
    for (const char* l : { "xboard", "protover 2", "new", "nobook", "level 10 0:20 0", "time 2000",
                           "otim 2000", "e2e4" })
        e.send(l);
    ASSERT_TRUE(e.expect("move "));
    for (const char* l : { "time 2000", "otim 1900", "g1f3" }) e.send(l);
    ASSERT_TRUE(e.expect("move "));
    // the same move of the game as the second search
    for (const char* l : { "remove", "time 2000", "otim 1800", "d2d4" }) e.send(l);
    ASSERT_TRUE(e.expect("move "));
    // and as the first
    for (const char* l : { "remove", "remove", "time 2000", "otim 1700", "e2e4" }) e.send(l);
    ASSERT_TRUE(e.expect("move "));
    // in force mode: back to the start, three moves, one taken back; the
    // engine then plays white's second move
    for (const char* l : { "force", "undo", "undo", "d2d4", "d7d5", "c2c4", "undo", "time 2000", "go" })
        e.send(l);
    ASSERT_TRUE(e.expect("move "));
    e.send("force");
    std::vector<std::string> counts;
    for (const std::string& l : e2e::budget_lines(e.log()))
        counts.push_back(l.substr(l.find("moves_remaining = ")));
    EXPECT_EQ(counts, (std::vector<std::string>{ "moves_remaining = 19", "moves_remaining = 17",
                                                 "moves_remaining = 17", "moves_remaining = 19",
                                                 "moves_remaining = 18" }));
    EXPECT_EQ(e.finish(), 0);
}

// A game set up with Black to move counts, as the interfaces number it, from
// a half-move before: White's first control comes after its own second move
// at 3 moves a control, Black's after its third. Each step plays the given
// moves in force mode, then the engine searches (cut short by the next line)
// and its move is taken back; one step also takes back a whole turn. Handed
// to White before any move, the game counts as one set up with White to move.
const char* const setup_after_e4 = "setboard rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";

struct setup_count_case {
    const char* name;
    std::vector<std::vector<std::string>> steps;   // lines before each "go" (the set-up first)
    std::vector<int> moves_remaining;               // logged at each search
};

void PrintTo(const setup_count_case& c, std::ostream* os) { *os << c.name; }

using E2eSetupCount = E2eCases<setup_count_case>;

TEST_P(E2eSetupCount, LevelCountFromABlackToMoveSetup)
{
    const setup_count_case& c = GetParam();
    engine e(dir.path(), { { "xboard" } });
    for (const char* l : { "xboard", "protover 2", "nobook", "new", "level 3 1 0", "force",
                           "time 1000", "otim 1000" })
        e.send(l);
    for (const auto& step : c.steps) {
        for (const std::string& l : step) e.send(l);
        e.send("go");
        e.send("force");
        ASSERT_TRUE(e.expect("move ")) << e.output();
        e.send("undo");
    }
    std::vector<std::string> counts, expected;
    for (const std::string& l : e2e::budget_lines(e.log()))
        counts.push_back(l.substr(l.find("moves_remaining = ")));
    for (const int n : c.moves_remaining) expected.push_back("moves_remaining = " + std::to_string(n));
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(e.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    E2e, E2eSetupCount,
    ::testing::Values(
        // White's own moves left are moves_remaining / 2: 2, 1, then 3 in the
        // second control; a turn taken back gives its count back
        setup_count_case{ "engine_white",
                          { { setup_after_e4, "e7e5" },
                            { "g1f3", "b8c6" },
                            { "f1c4", "f8c5" },
                            { "c2c3", "g8f6", "remove" },
                            { "c2c3", "g8f6" },
                            { "d2d4", "e5d4" },
                            { "c3d4", "c5b4" } },
                          { 4, 2, 6, 6, 4, 2, 6 } },
        // Black's are (moves_remaining + 1) / 2: 3, 2, 1, then 3 again
        setup_count_case{ "engine_black",
                          { { setup_after_e4 },
                            { "e7e5", "g1f3" },
                            { "b8c6", "f1c4" },
                            { "f8c5", "c2c3" },
                            { "g8f6", "d2d4", "remove" },
                            { "g8f6", "d2d4" } },
                          { 5, 3, 1, 5, 5, 3 } },
        // handed to White before any move ("white", or mirrored by "flip"):
        // a position set up with White to move, counted from 0
        setup_count_case{ "white_on_move_before_any_move",
                          { { setup_after_e4, "white" }, { "d2d4", "d7d5" }, { "g1f3", "g8f6" },
                            { "b1c3", "b8c6" } },
                          { 6, 4, 2, 6 } },
        setup_count_case{ "flipped_before_any_move",
                          { { setup_after_e4, "flip" }, { "d2d4", "d7d5" }, { "g1f3", "g8f6" },
                            { "b1c3", "b8c6" } },
                          { 6, 4, 2, 6 } },
        // and the start position handed to Black counts as one set up with
        // Black to move
        setup_count_case{ "start_handed_to_black",
                          { { "black" }, { "e7e5", "g1f3" }, { "b8c6", "b1c3" }, { "f8c5", "d2d3" } },
                          { 5, 3, 1, 5 } }),
    case_name());

// Taken back past a "level" given in mid-game: the control has not begun, so
// a whole one is left, not the last move of one.
TEST_F(E2e, TakebackPastAMidGameLevelLeavesAWholeControl)
{
    const auto r = e2e::run_script(dir,
                                   "xboard\nprotover 2\nnew\nnobook\nforce\ne2e4\ne7e5\ng1f3\nb8c6\n"
                                   "level 10 0:20 0\nundo\ntime 2000\notim 2000\ngo\n",
                                   { { "xboard" } });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(last_budget_line(r.log),
              "max_time = 18000 reg_time = 2000 ovr_time = 9000 opponents time = 20000 "
              "moves_remaining = 20");
}

// The last moves before a control and a nearly empty clock: budget and
// overtime together leave the reserve of 250 ticks on the clock.
struct reserve_case {
    const char* name;
    const char* level;   // the count gives the engine (white) its own moves left
    const char* time;
    const char* budget_line;
};

void PrintTo(const reserve_case& c, std::ostream* os) { *os << c.name; }

using E2eReserve = E2eCases<reserve_case>;

TEST_P(E2eReserve, LevelBudgetNeverSpendsTheWholeClock)
{
    const reserve_case& c = GetParam();
    engine e(dir.path(), { { "xboard" } });
    e.send("xboard");
    e.send("protover 2");
    e.send("nobook");
    e.send(c.level);
    e.send(c.time);
    e.send("otim 1000");
    e.send("go");
    e.send("force");
    ASSERT_TRUE(e.expect("move "));
    EXPECT_EQ(last_budget_line(e.log()), c.budget_line);
    EXPECT_EQ(e.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    E2e, E2eReserve,
    ::testing::Values(
        reserve_case{ "one_own_move_left", "level 1 0:20 0", "time 1000",
                      "max_time = 250 reg_time = 9750 ovr_time = 0 opponents time = 10000 "
                      "moves_remaining = 2" },
        // 600 - 250 reserve - 100 for the move after this one leaves 250
        reserve_case{ "two_own_moves_left_one_latency_kept", "level 2 0:20 0", "time 60",
                      "max_time = 350 reg_time = 250 ovr_time = 0 opponents time = 10000 "
                      "moves_remaining = 4" },
        reserve_case{ "ten_own_moves_left_overtime_capped", "level 10 0:02 0", "time 200",
                      "max_time = 1800 reg_time = 200 ovr_time = 650 opponents time = 10000 "
                      "moves_remaining = 20" },
        reserve_case{ "clock_below_one_second", "level 1 0:20 0", "time 60",
                      "max_time = 250 reg_time = 350 ovr_time = 0 opponents time = 10000 "
                      "moves_remaining = 2" },
        reserve_case{ "clock_below_the_reserve", "level 1 0:20 0", "time 20",
                      "max_time = 200 reg_time = 0 ovr_time = 0 opponents time = 10000 "
                      "moves_remaining = 2" },
        reserve_case{ "sudden_death_nearly_empty", "level 0 1 0", "time 30",
                      "max_time = -2933 reg_time = 0 ovr_time = 0 opponents time = 10000 "
                      "moves_remaining = 0" }),
    case_name());

// ---------------------------------------------------------------- game end

TEST_F(E2e, MateStalemateAndNoPlayAfterAResult)
{
    engine e(dir.path());
    // the engine is mated on its turn
    e.send("setboard R5k1/5ppp/8/8/8/8/5PPP/6K1 b - -");
    e.send("go");
    ASSERT_TRUE(e.expect("1-0 {White mates}\n"));
    // stalemate
    e.send("setboard 7k/5Q2/6K1/8/8/8/8/8 b - -");
    e.send("go");
    ASSERT_TRUE(e.expect("1/2-1/2 {Stalemate}\n"));
    // mate in one: the move, the result, then the engine waits
    e.send("setboard 6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1");
    e.send("go");
    ASSERT_TRUE(e.expect("move a1a8\n1-0 {White mates}\n"));
    e.send("g8g6");
    ASSERT_TRUE(e.expect("illegal move: g8g6\n"));
    e.send("zobrist");
    ASSERT_TRUE(e.expect("\n"));
    EXPECT_TRUE(is_number(e.last(), true)) << e.last();
    EXPECT_EQ(e.finish(), 0);
}

TEST_F(E2e, PromotionMoveNamesItsPiece)
{
    engine e(dir.path(), { { "xboard" } });
    e.send("setboard 7k/P7/8/8/8/8/8/K7 w - -");
    e.send("sd 3");
    e.send("go");
    ASSERT_TRUE(e.expect("move a7a8q\n")) << e.output();
    // a user's knight promotion writes nothing of its own before the next line
    e.send("force");
    e.send("setboard k7/4P3/8/8/8/8/8/4K3 w - -");
    e.send("e7e8n");
    e.send("fen");
    ASSERT_TRUE(e.expect("k3N3/8/8/8/8/8/8/4K3 b - -\n"));
    EXPECT_EQ(e.last(), "k3N3/8/8/8/8/8/8/4K3 b - -\n");
    EXPECT_EQ(e.finish(), 0);
}

TEST_F(E2e, ResignsOnlyWithTheClockTestMet)
{
    engine e(dir.path());
    e.send("setboard 4k3/8/8/8/8/8/8/q3K3 w - -");
    // at the start values (opponent's clock 0) it plays on, however bad
    e.send("go");
    ASSERT_TRUE(e.expect("move "));
    e.send("force");
    e.send("undo");
    e.send("otim 1000");
    e.send("go");
    ASSERT_TRUE(e.expect("0-1 {White resigns}\n")) << e.output();
    EXPECT_EQ(count_of(e.output(), "move "), 1);
    EXPECT_EQ(e.finish(), 0);
}

TEST_F(E2e, DrawOfferOnlyLateInTheGame)
{
    engine e(dir.path());
    e.send("setboard 4k3/8/8/8/8/8/8/4K1N1 w - -");
    e.send("force");
    e.send("otim 1000");
    const char* cycle[] = { "g1f3", "e8d8", "f3g1", "d8e8" };
    for (int i = 0; i < 78; ++i) e.send(cycle[i % 4]);
    e.send("go");   // history count 79: no offer
    ASSERT_TRUE(e.expect("move "));
    EXPECT_EQ(count_of(e.output(), "offer draw"), 0);
    e.send("force");
    e.send("undo");
    e.send(cycle[78 % 4]);
    e.send(cycle[79 % 4]);
    e.send("go");   // 81, a dead draw scored 0 throughout
    ASSERT_TRUE(e.expect("offer draw\nmove ")) << e.output();
    EXPECT_EQ(e.finish(), 0);
}

TEST_F(E2e, FiftyMoveDraw)
{
    engine e(dir.path());
    e.send("setboard 7k/8/8/8/8/8/8/K6N w - -");
    e.send("force");
    // 99 quiet half-moves, then the engine's is the hundredth
    const char* cycle[] = { "h1g3", "h8g8", "g3h1", "g8h8" };
    for (int i = 0; i < 99; ++i) e.send(cycle[i % 4]);
    e.send("go");
    ASSERT_TRUE(e.expect("1/2-1/2 {Draw by 50 move rule}\n")) << e.output();
    e.send("fen");
    ASSERT_TRUE(e.expect("\n"));
    EXPECT_EQ(count_of(e.output(), "illegal"), 0) << e.output();
    EXPECT_EQ(e.finish(), 0);
}

TEST_F(E2e, RepetitionDrawAndNoPlayAfterIt)
{
    engine e(dir.path());
    // black's king has one move at each turn: h8 <-> h7
    e.send("setboard 7k/5K2/8/5N2/8/8/8/R7 w - -");
    e.send("force");
    for (const char* m : { "a1b1", "h8h7", "b1a1", "h7h8", "a1b1", "h8h7", "b1a1" }) e.send(m);
    e.send("go");
    ASSERT_TRUE(e.expect("move h7h8\n1/2-1/2 {Draw by repetition}\n")) << e.output();
    // after a result the engine plays neither side until "new"
    e.send("a1b1");
    e.send("zobrist");
    ASSERT_TRUE(e.expect("\n"));
    EXPECT_EQ(count_of(e.rest() + e.last(), "move"), 0);
    e.send("new");
    e.send("e2e4");
    ASSERT_TRUE(e.expect("move "));
    EXPECT_EQ(e.finish(), 0);
}

// A game longer than the history holds: further moves are refused, the
// engine ends the game, and nothing overflows.
TEST_F(E2e, SevenHundredHalfMovesInForceMode)
{
    std::string script = "force\n";
    const char* cycle[] = { "g1f3", "g8f6", "f3g1", "f6g8" };
    for (int i = 0; i < 700; ++i) script += std::string(cycle[i % 4]) + "\n";
    script += "phist\nhint\ngo\nundo\nfen\n";
    const auto r = e2e::run_script(dir, script);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(count_of(r.out, "Error (game too long): "), 700 - 570);
    EXPECT_EQ(count_of(r.out, "illegal move"), 0);
    EXPECT_NE(r.out.find("\n570\t"), std::string::npos);
    EXPECT_EQ(r.out.find("\n571\t"), std::string::npos);
    EXPECT_NE(r.out.find("1/2-1/2 {Game too long}\n"), std::string::npos);
    // 570 half-moves of the cycle, one taken back
    EXPECT_NE(r.out.find("rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq -\n"),
              std::string::npos);
}

// The engine's own move that fills the history ends the game at once, so
// that an interface is never left with a move of its own refused.
TEST_F(E2e, EngineMoveThatFillsTheHistoryEndsTheGame)
{
    std::string script = "force\n";
    const char* cycle[] = { "g1f3", "g8f6", "f3g1", "f6g8" };
    for (int i = 0; i < 560; ++i) script += std::string(cycle[i % 4]) + "\n";
    // pawn moves, so that neither the fifty-move rule nor a repetition ends it first
    for (const char* m : { "a2a3", "a7a6", "a3a4", "a6a5", "b2b3", "b7b6", "b3b4", "b6b5", "c2c3" })
        script += std::string(m) + "\n";
    script += "go\n";
    const auto r = e2e::run_script(dir, script);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(count_of(r.out, "Error (game too long)"), 0) << r.out;
    const std::size_t at = r.out.find("move ");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\n1/2-1/2 {Game too long}\n", at), r.out.find('\n', at)) << r.out;
}

// "white" and "black" that hand the move to the other colour: taking back a
// move afterwards must not restore it with the wrong side, the e.p. square of
// the last double step goes, and a side in check keeps the move.
TEST_F(E2e, SideSwitchKeepsThePositionSound)
{
    const std::string script =
        "force\n"
        "setboard 4k3/8/8/8/3p4/8/3PP3/4K3 w - -\n"
        "e2e4\n"
        "white\nforce\n"
        "fen\n"
        "undo\n"
        "d2e3\n"
        "fen\n"
        "setboard 4k3/8/8/8/8/8/8/R3K3 w - -\n"
        "a1a8\n"
        "white\n"
        "fen\n"
        "sd 2\n"
        "go\n";
    const auto r = e2e::run_script(dir, script);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const auto l = lines_of(r.out);
    ASSERT_GE(l.size(), 4u + 5u) << r.out;
    EXPECT_EQ(l[4], "4k3/8/8/8/3pP3/8/3P4/4K3 w - -");
    EXPECT_EQ(l[5], "illegal move: d2e3");
    EXPECT_EQ(l[6], "4k3/8/8/8/3pP3/8/3P4/4K3 w - -");
    EXPECT_EQ(l[7], "Error (side to move is in check): white");
    EXPECT_EQ(l[8], "R3k3/8/8/8/8/8/8/4K3 b - -");
    // black, still to move, gets out of check
    EXPECT_NE(r.out.find("\nmove e8"), std::string::npos) << r.out;
}

TEST_F(E2e, ColourPairThatCancelsLeavesTheGameAsItWas)
{
    // an interface's "black" ... "white" around its clock lines, mid-game
    const std::string script =
        "force\n"
        "e2e4\ng8f6\ne4e5\nd7d5\n"
        "fen\n"
        "black\ntime 30000\notim 30000\nwhite\n"
        "force\n"
        "fen\n"
        "list\n"
        "phist\n"
        "remove\n"
        "fen\n";
    const auto r = e2e::run_script(dir, script, { { "xboard" } });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const auto l = lines_of(r.out);
    ASSERT_EQ(l.size(), 8u) << r.out;
    EXPECT_EQ(l[0], "rnbqkb1r/ppp1pppp/5n2/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6");
    EXPECT_EQ(l[1], l[0]);
    const auto sans = listed_moves(l[2]);
    EXPECT_NE(std::find(sans.begin(), sans.end(), "exd6"), sans.end()) << l[2];
    EXPECT_EQ(l[3].rfind("1\t", 0), 0u);
    EXPECT_EQ(l[6].rfind("4\t", 0), 0u);
    EXPECT_EQ(l[7], "rnbqkb1r/pppppppp/5n2/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -");

    // in check the pair cancels silently: only a real switch is refused
    const auto c = e2e::run_script(dir,
                                   "setboard 4k3/8/8/8/8/8/8/R3K3 w - -\na1a8\n"
                                   "white\nblack\nforce\nfen\nundo\nfen\n",
                                   { { "xboard" } });
    EXPECT_EQ(c.out, "R3k3/8/8/8/8/8/8/4K3 b - -\n4k3/8/8/8/8/8/8/R3K3 w - -\n");
}

TEST_F(E2e, ColourPairBeforeTheEnginesMoveKeepsTheGameInStep)
{
    engine e(dir.path(), { { "xboard" } });
    e.send("xboard");
    e.send("protover 2");
    ASSERT_TRUE(e.expect("feature done=1\n"));
    e.send("new");
    e.send("force");
    e.send("e2e4");
    e.send("fen");
    ASSERT_TRUE(e.expect("\n"));
    const std::string after_e4 = e.last();
    e.send("e7e5");
    e.send("black");
    e.send("time 30000");
    e.send("otim 30000");
    e.send("white");
    e.send("go");
    ASSERT_TRUE(e.expect("move "));
    ASSERT_TRUE(e.expect("\n"));
    EXPECT_TRUE(is_move_line(e.last())) << e.last();
    // the engine's move and 1...e5 come back off; the game record is whole
    e.send("force");
    e.send("remove");
    e.send("fen");
    ASSERT_TRUE(e.expect("\n"));
    EXPECT_EQ(e.last(), after_e4);
    e.send("phist");
    e.send("zobrist");
    ASSERT_TRUE(e.expect("\n"));
    EXPECT_EQ(e.last().rfind("1\t", 0), 0u) << e.last();
    EXPECT_EQ(e.finish(), 0);
}

TEST_F(E2e, SearchStoppedBeforeAnyRootMoveStillPlaysALegalMove)
{
    // the best-ordered root move is a pinned knight's capture
    const char* const fen = "setboard k7/3b2Q1/5qrN/1q5R/1b2nB2/1nNQ4/rR4B1/4K3 w - - 0 1\n";
    const auto console = e2e::run_script(dir, std::string("nobook\n") + fen + "st 0\ngo\nforce\nfen\n");
    EXPECT_EQ(console.status, 0);
    EXPECT_EQ(console.err, "");
    EXPECT_EQ(count_of(console.out, "move "), 1) << console.out;
    EXPECT_EQ(console.out.find("error"), std::string::npos) << console.out;
    EXPECT_EQ(console.out.find("move c3b5"), std::string::npos) << console.out;

    // under the protocol with an empty clock: a move, never a resignation
    const auto protocol = e2e::run_script(
        dir, std::string("xboard\nprotover 2\nnobook\n") + fen + "level 0 1 0\ntime 0\notim 100\ngo\nforce\n",
        { { "xboard" } });
    EXPECT_EQ(protocol.status, 0);
    EXPECT_EQ(count_of(protocol.out, "move "), 1) << protocol.out;
    EXPECT_EQ(protocol.out.find("resigns"), std::string::npos) << protocol.out;
    EXPECT_EQ(protocol.out.find("error"), std::string::npos) << protocol.out;
}

struct depth_case {
    const char* name;
    const char* command;
    bool accepted;
};

void PrintTo(const depth_case& c, std::ostream* os) { *os << c.name; }

using E2eDepth = E2eCases<depth_case>;

TEST_P(E2eDepth, SdTakesDepthsFromZeroToSixty)
{
    const depth_case& c = GetParam();
    // K v K: an unbounded depth would search on for minutes
    const auto r = e2e::run_script(
        dir, std::string("setboard 8/8/3k4/8/8/3K4/8/8 w - -\n") + c.command + "\ngo\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(count_of(r.out, "enter depth from 0 to 60\n"), c.accepted ? 0 : 1) << r.out;
    EXPECT_NE(r.out.find("move "), std::string::npos);
    // refused, it leaves the time control alone: the start values' 60 ticks
    EXPECT_EQ(last_budget_line(r.log).rfind(c.accepted ? "max_time = 1073741823 " : "max_time = 60 ", 0),
              0u)
        << r.log;
}

INSTANTIATE_TEST_SUITE_P(E2e, E2eDepth,
                         ::testing::Values(depth_case{ "sd_200", "sd 200", false },
                                           depth_case{ "sd_61", "sd 61", false },
                                           depth_case{ "sd_minus_1", "sd -1", false },
                                           depth_case{ "sd_0", "sd 0", true },
                                           depth_case{ "sd_3", "sd 3", true }),
                         case_name());

struct long_line_case {
    const char* name;
    std::string line;
    bool runs;
};

void PrintTo(const long_line_case& c, std::ostream* os) { *os << c.name; }

using E2eLongLine = E2eCases<long_line_case>;

TEST_P(E2eLongLine, OverLongLineIsRefusedWholeAndTheNextOneRuns)
{
    const long_line_case& c = GetParam();
    const auto r = e2e::run_script(dir, c.line + "\nfen\n", { { "xboard" } });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    if (c.runs) {
        EXPECT_EQ(r.out, std::string(start_epd) + "\n" + start_epd + "\n");
    } else {
        EXPECT_EQ(r.out, "Error (line too long): more than 255 characters, nothing of it was run\n"
                             + std::string(start_epd) + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    E2e, E2eLongLine,
    ::testing::Values(long_line_case{ "x_5000", std::string(5000, 'x'), false },
                      // each piece would have begun with a command word
                      long_line_case{ "quit_then_blanks", "quit" + std::string(4996, ' '), false },
                      long_line_case{ "fen_pieces", "fen" + std::string(252, ' ') + "fen", false },
                      long_line_case{ "fen_255", "fen" + std::string(252, ' '), true }),
    case_name());

// --------------------------------------------------- position commands

TEST_F(E2e, PositionAndDiagnosticCommands)
{
    const std::string script =
        "setboard r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1\n"
        "fen\n"
        "perft 3\n"
        "undo\n"
        "fen\n"
        "setboard 4k3/8/8/8/3pP3/8/8/4K3 b - e3\n"
        "flip\n"
        "fen\n"
        "eval\n"
        "flip\n"
        "eval\n"
        "new\n"
        "force\n"
        "flip\n"
        "fen\n"
        "new\n"
        "force\n"
        "list\n"
        "zobrist\n"
        "e2e4\n"
        "remove\n"
        "e7e5\n"
        "phist\n"
        "remove\n"
        "fen\n"
        "setboard 4k3/8/8/8/8/8/3q4/4K3 w - -\n"
        "list\n"
        "hash 16\nhash 100\nhash 15\nhash 262145\nphash 1000\n"
        "search 2\n";
    const auto r = e2e::run_script(dir, script);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const auto l = lines_of(r.out);
    ASSERT_EQ(l.size(), 24u) << r.out;
    std::size_t i = 4;   // after the banner
    // six-field FEN in, four fields out; the published perft count
    EXPECT_EQ(l[i++], "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -");
    EXPECT_EQ(l[i++].rfind("97862 ", 0), 0u);
    EXPECT_EQ(l[i++], "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -");
    // flip mirrors the e.p. square; the mirrored position scores the same
    EXPECT_EQ(l[i++], "4k3/8/8/3Pp3/8/8/8/4K3 w - e6");
    const std::string eval1 = l[i++];
    EXPECT_EQ(l[i++], eval1);
    EXPECT_EQ(l[i++], "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -");
    // 20 moves, each a blank, SAN, a blank, the score and a tab
    const std::string list = l[i++];
    EXPECT_EQ(count_of(list, "\t"), 20);
    const std::vector<std::string> moves = listed_moves(list);
    EXPECT_EQ(moves.size(), 20u) << list;
    EXPECT_NE(std::find(moves.begin(), moves.end(), "Nf3"), moves.end()) << list;
    const std::string start_key = l[i++];
    // "remove" after one move does nothing; the history after e4 e5
    EXPECT_EQ(l[i++], "1\t" + start_key + "\t0\t15\t0");
    const std::string second = l[i++];
    EXPECT_EQ(second.rfind("2\t", 0), 0u);
    // no black pawn beside e4: no e.p. square
    EXPECT_EQ(second.substr(second.size() - 7), "\t0\t15\t0");
    EXPECT_EQ(l[i++], start_epd);
    // in check only the legal moves are listed
    EXPECT_EQ(listed_moves(l[i++]), (std::vector<std::string>{ "Kxd2", "Kf1" }));
    EXPECT_EQ(l[i++], "main hash set to 1023 entries");
    EXPECT_EQ(l[i++], "main hash set to 4095 entries");
    EXPECT_EQ(l[i++], "enter size in Kbytes from 16 to 262144");
    EXPECT_EQ(l[i++], "enter size in Kbytes from 16 to 262144");
    EXPECT_EQ(l[i++], "pawn hash set to 32767 entries");
    EXPECT_TRUE(is_number(l[i++]));
    EXPECT_TRUE(is_number(l[i++]));
}

TEST_F(E2e, HelpPrintsItsTwentyTwoLines)
{
    const auto r = e2e::run_script(dir, "xboard\nhelp\n", { { "xboard" } });
    const auto l = lines_of(r.out);
    ASSERT_EQ(l.size(), 2u + 22u);
    EXPECT_EQ(l[2], "help - displays this list");
    EXPECT_EQ(l[23], "hash kbytes - set hash size");
}

// A table size the memory cannot hold is refused and the old table kept.
// (The address sanitizer reserves far more address space than any limit.)
#ifndef __SANITIZE_ADDRESS__
TEST_F(E2e, HashThatCannotBeAllocatedKeepsAWorkingTable)
{
    const auto r = e2e::run_script(dir, "hash 262144\nphash 262144\nsd 3\ngo\n",
                                   { { "xboard" }, 200L << 20 });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("not enough memory for 16777216 entries: main hash unchanged\n"),
              std::string::npos) << r.out;
    EXPECT_NE(r.out.find("not enough memory for 16777216 entries: pawn hash unchanged\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("move "), std::string::npos);
}
#endif

// ----------------------------------------------------------------- bad input

TEST_F(E2e, BadInputIsAnsweredAndNothingBreaks)
{
    const std::string long_line(300, 'x');
    const std::string script =
        "xboard\n"
        "e2e5\n"           // illegal move
        "\n   \n\t\n"      // blank lines and lines of blanks
        + long_line + "\n"
        "Quit\n"
        " e2e4\n"
        "frobnicate 12\n"
        "setboard xyz\n"
        "setboard 8/8/8/8/8/8/8/8 w - -\n"
        "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq\n"
        "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq 0123456789abcdefX\n"
        "setboard 4k3/8/8/8/8/8/8/4K2P w - -\n"
        "setboard 4k3/8/8/8/8/8/8/4R2K w - -\n"
        "setboard kkkkkkkkkk/8/8/8/8/8/8/K7 w - -\n"
        "setboard 99999999999999999999/8/8/8/8/8/8/8 w - -\n"
        "st 99999999999\n"
        "st 2147483647\nst\n"
        "time 2147483647\notim -2147483648\n"
        "sd -2147483648\n"
        "level 2147483647 2147483647 2147483647\n"
        "level 99999999999 5 0\n"
        "perft 99999999999\n"
        "hash 99999999999\n"
        "play 99999999999\nplay 0\nplay 256\n"
        "search 99999\n"
        "perft 61\n"
        "runsuite\nevalsuite\n"
        "fen\n";
    const auto r = e2e::run_script(dir, script, { { "xboard" } });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::string& o = r.out;
    EXPECT_EQ(o.rfind("feature done=0\n\nillegal move: e2e5\n", 0), 0u) << o;
    EXPECT_EQ(count_of(o, "move "), 0);
    // Quit, " e2e4" and the unknown word; the line of 300 is refused whole
    EXPECT_EQ(count_of(o, "unkown command\n"), 3);
    EXPECT_EQ(count_of(o, "Error (line too long)"), 1);
    EXPECT_EQ(count_of(o, "tellusererror Illegal position\n"), 8);
    // a perft of depth 0 (the unreadable number left it at 0)
    EXPECT_NE(o.find("\n1 "), std::string::npos);
    EXPECT_NE(o.find("enter size in Kbytes from 16 to 262144\n"), std::string::npos);
    EXPECT_NE(o.find("enter depth from 0 to 60\n"), std::string::npos);
    EXPECT_NE(o.find("enter depth up to 60\n"), std::string::npos);
    // the position survived it all
    EXPECT_NE(o.find(std::string(start_epd) + "\n"), std::string::npos);
}

TEST_F(E2e, EndOfInputInTheMiddleOfAGame)
{
    // the input ends while the engine thinks: it finishes its move, then the
    // loop ends as on "bye"
    const auto r = e2e::run_script(dir, "new\nnobook\nst 50\ne2e4\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("move "), std::string::npos);
}

} // namespace
