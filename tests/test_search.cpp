// The searchers and iterative deepening on positions with known results, and
// the exact layout of the thinking output and the log record.
#include <regex.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "eval/eval.h"
#include "frontend/log.h"
#include "search/search.h"
#include "support/fixture.h"

namespace {

// What one call of think gives back: the move with its score, and the text it wrote to standard
// output.
struct thought {
    cMOVE move;
    std::string out;
    std::vector<std::string> lines;   // the newline-ended lines
};

class SearchTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        // The argument is not the number of entries: a test below passes 0 and gets a table of
        // one.
        hashtable.resize(0xFFFF);
        // post is global, and with it on think adds status texts and statistics, which would upset
        // the tests that count or compare output lines.
        post = 0;
    }

    // think bounded by its iteration index only: the budget never runs out.
    static thought run(int max_idepth, const char* bm_text = nullptr)
    {
        thought t;
        ::testing::internal::CaptureStdout();
        // 1 << 30 is 1073741824, which still fits an int. A null bm_text means that no expected
        // move can end the search early.
        t.move = think(1 << 30, 0, max_idepth, bm_text);
        t.out = ::testing::internal::GetCapturedStdout();
        // getline removes the newline but keeps a carriage return, so a status text would stay in
        // front of the line written after it.
        std::istringstream in(t.out);
        for (std::string l; std::getline(in, l);) t.lines.push_back(l);
        return t;
    }

    static std::string san(cMOVE m)
    {
        // Starts empty, so a move for which to_san writes nothing compares as an empty string.
        char text[32] = "";
        m.to_san(text);
        return text;
    }

    // Needs a generated list for s2move, and makes the move without generating a list for the new
    // position. A failed ASSERT leaves only this helper; the calling test goes on.
    void play(const char* text)
    {
        cMOVE m;
        ASSERT_TRUE(s2move(text, m)) << text;
        ASSERT_TRUE(board.domove(&m)) << text;
    }
};

// POSIX extended regular expressions, with \\d for a digit; `whole` anchors
// the pattern at both ends.
bool matches(const std::string& text, const std::string& pattern, bool whole = true)
{
    // POSIX syntax has no portable \d or \S, so both are rewritten: \d+ becomes [0-9]+. Here \S
    // excludes only the blank, so it also matches a newline. Other escapes, such as \[, are copied
    // unchanged.
    std::string ere = whole ? "^" : "";
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // The bound on i + 1 sends a backslash at the very end to the plain copy below instead of
        // reading past the pattern.
        if (pattern[i] == '\\' && i + 1 < pattern.size() && pattern[i + 1] == 'd') {
            ere += "[0-9]";
            ++i;
        } else if (pattern[i] == '\\' && i + 1 < pattern.size() && pattern[i + 1] == 'S') {
            ere += "[^ ]";
            ++i;
        } else {
            ere += pattern[i];
        }
    }
    // Without REG_NEWLINE the anchors hold only at the ends of the whole text, not at each line,
    // so a pattern can span several lines.
    if (whole) ere += "$";
    regex_t re;
    // A pattern that does not compile counts as no match, which fails the test because the callers
    // expect a match.
    if (regcomp(&re, ere.c_str(), REG_EXTENDED | REG_NOSUB) != 0) return false;
    const bool hit = regexec(&re, text.c_str(), 0, nullptr, 0) == 0;
    regfree(&re);
    return hit;
}

// Text made literal inside a pattern.
std::string literal(const std::string& text)
{
    std::string out;
    for (char c : text) {
        // Puts a backslash before each character that has a meaning in a pattern: Qxe5+ becomes
        // Qxe5\+, which matches copies through as it stands.
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
        out += c;
    }
    return out;
}

// The last line that is an iteration line (no fail mark).
std::string last_iteration_line(const thought& t)
{
    // The fixed columns take 2 + 6 + 7 + 10 characters and a blank, 26 in all, so a longer line
    // carries at least one move. Lines with < are the <+> and <-> results of a failed window.
    for (auto it = t.lines.rbegin(); it != t.lines.rend(); ++it)
        if (it->size() > 26 && it->find("<") == std::string::npos) return *it;
    return "";
}

struct mate_case {
    const char* name;
    const char* fen;
    // Half-moves from the root up to and including the mating move: 1 for mate in one, 3 for mate
    // in two, 5 for mate in three.
    int plies;
    const char* first_move;
};

void PrintTo(const mate_case& c, std::ostream* os) { *os << c.fen; }

class MateTest : public SearchTest, public ::testing::WithParamInterface<mate_case> {};

TEST_P(MateTest, FindsTheMateWithItsDistance)
{
    const mate_case& c = GetParam();
    set(c.fen);
    const thought t = run(8);
    // Nearer mates score higher: mate in one gives 9999, and mate in two, three half-moves away,
    // gives 9997.
    EXPECT_EQ(t.move.score, 10000 - c.plies);
    EXPECT_EQ(san(t.move), c.first_move);
    const std::string line = last_iteration_line(t);
    ASSERT_FALSE(line.empty()) << t.out;
    EXPECT_EQ(line.back(), '#') << line;
    // The leading blank makes the text match only at the start of a move. A check or mate sign may
    // still follow it.
    const std::string first = std::string(" ").append(c.first_move);
    EXPECT_NE(line.find(first), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    KnownMates, MateTest,
    ::testing::Values(mate_case{ "in1", "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 1, "Rd8" },
                      mate_case{ "in2", "r5k1/5ppp/8/8/8/8/3R1PPP/3R2K1 w - - 0 1", 3, "Rd8" },
                      mate_case{ "in3", "1k1r4/pp1b1R2/3q2pp/4p3/2B5/4Q3/PPP2B2/2K5 b - - 0 1", 5,
                                 "Qd1" },
                      mate_case{ "in1_black", "3r2k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1", 1, "Rd1" }),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(SearchTest, NoLegalMoveAtTheRootPrintsAndLogsNothing)
{
    const std::string log = ::testing::TempDir() + "zorq_search_nolegal.txt";
    logfile.open(log);
    for (const char* fen : { "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",     // stalemate
                             "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1" }) {   // checkmate
        set(fen);
        const thought t = run(4);
        EXPECT_EQ(t.move.to, no_square);
        EXPECT_EQ(t.out, "");
    }
    // Closed before the file is read, so that whatever was written has reached it.
    logfile.close();
    std::ifstream in(log);
    EXPECT_EQ(in.peek(), std::ifstream::traits_type::eof());
}

TEST_F(SearchTest, StalemateScoresZeroInTheNodeSearchButStandPatInTheReplySearch)
{
    set("7k/4Q3/6K1/8/8/8/8/8 w - - 0 1");
    play("e7f7");   // stalemates black
    // The static score of the stalemated position, from black's side as the side to move, which
    // both capture searches below must return.
    const int standpat = board.evaluate();
    // The searchers are called directly instead of through think, so the state they start from is
    // set by hand.
    rootalpha = -10000;
    rootbeta = 10000;
    stopsearch = 0;
    // The shift is done in 64 bits, since moving a plain int by 50 places would overflow it.
    st = std::int64_t{ 1 } << 50;
    EXPECT_EQ(isearch(-10000, 10000), standpat);
    // Emptied so that the next searcher works out its own score instead of finding one stored by
    // the last.
    hashtable.clear();
    EXPECT_EQ(csearch(-10000, 10000), standpat) << "no stalemate score in the capture search";
    hashtable.clear();
    EXPECT_EQ(pvsearch(-10000, 10000, 2, allow_null), 0);
    // Starts at 1, so reading 0 afterwards proves that probe wrote the stored score.
    int s = 1;
    const cHASHENTRY* e = hashtable.probe(s);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e->flags & bound_mask, bound_exact);

    // From the position before, the search mates instead of stalemating.
    set("7k/4Q3/6K1/8/8/8/8/8 w - - 0 1");
    const thought t = run(4);
    EXPECT_EQ(t.move.score, 9999);
}

TEST_F(SearchTest, MatedNodeScoresByItsPly)
{
    set("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1");
    stopsearch = 0;
    st = std::int64_t{ 1 } << 50;
    // Pretends that the node lies two half-moves below the root, which is ply 1.
    ply = 3;
    // The list of ply n begins at first[n - 1], so a ply set by hand also needs a valid start for
    // its list.
    tree.first[2] = tree.first[0];
    // A mated side scores ply - 10001, here -9998. After a mate in one the mated node is at ply 2
    // and scores -9999, which the root sees as 9999.
    EXPECT_EQ(pvsearch(-10000, 10000, 2, allow_null), 3 - 10001);
    int s = 0;
    const cHASHENTRY* e = hashtable.probe(s);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(s, 3 - 10001);
    // The entry carries depth 65, not the 2 that was asked for.
    EXPECT_EQ(e->depth, 65);
    EXPECT_EQ(csearch(-10000, 10000), 3 - 10001);
    EXPECT_EQ(mate_search(-10000, 10000, 0), 3 - 10001);
    // ply is global, so it goes back to the root value after being set by hand.
    ply = 1;
}

TEST_F(SearchTest, OneLegalMoveIsReturnedAfterTheFirstIteration)
{
    set("7k/5K2/8/8/8/8/8/6R1 b - - 0 1");
    const thought t = run(6);
    EXPECT_EQ(san(t.move), "Kh7");
    // Six iterations were allowed, yet only the line of depth 1 appears, since Kh7 is black's one
    // legal move.
    ASSERT_EQ(t.lines.size(), 1u) << t.out;
    EXPECT_EQ(t.lines[0].substr(0, 2), " 1");
}

TEST_F(SearchTest, PerpetualCheckScoresAsADraw)
{
    // White is a queen and a rook down; only the checks Qh5+ / Qe8+ hold.
    set("4Q3/6pk/8/8/8/5K2/r7/q7 w - - 0 1");
    // Qh5+ Kg8 Qe8+ Kh7 brings the first position back after four half-moves, which is within
    // reach of this search.
    const thought t = run(5);
    EXPECT_EQ(t.move.score, 0) << t.out;
    EXPECT_EQ(san(t.move), "Qh5");
}

TEST_F(SearchTest, DepthLimitRunsTheGivenIterations)
{
    set("r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3");
    const thought t = run(3);
    std::vector<int> depths;
    // Fail lines repeat the depth of the iteration they belong to, so they are left out. stoi
    // skips the blank in front of a one-digit depth.
    for (const std::string& l : t.lines)
        if (l.find('<') == std::string::npos) depths.push_back(std::stoi(l.substr(0, 2)));
    // The limit is an index counted from 0 and the printed depth is one more, so a limit of 3 runs
    // 0 to 3 and prints 1 to 4.
    EXPECT_EQ(depths, (std::vector<int>{ 1, 2, 3, 4 })) << t.out;
    EXPECT_EQ(ply, 1);
    EXPECT_EQ(board.hist.count, 1) << "the position is as before";
}

TEST_F(SearchTest, IterationLineHasFixedColumns)
{
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    // Printed as 5, since the depth column shows idepth + 1. The last column is the sum of both
    // counters: 56000 + 789 = 56789.
    idepth = 4;
    nodes = 56000;
    qnodes = 789;
    // pvl[1] is one more than the number of moves in the line, so 1 means an empty line.
    pvl[1] = 1;
    pv[1][1] = no_move;   // an empty line prints no moves
    ::testing::internal::CaptureStdout();
    // The time column drops the last digit: 1234 is printed as 123.
    print_iteration(-35, 1234);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), " 5   -35    123     56789 \n");
}

TEST_F(SearchTest, FailLinesHaveTheirMarks)
{
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    cMOVE e4;
    ASSERT_TRUE(s2move("e2e4", e4));
    idepth = 0;
    nodes = 100;
    qnodes = 0;
    ::testing::internal::CaptureStdout();
    // Only the fail-high line names a move. The time is divided by ten as an integer, so 9 becomes
    // 0 and 12345 becomes 1234.
    print_fail_high(55, 9, &e4);
    print_fail_low(-12, 12345);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              " 1    55      0       100  e4 <+>\n"
              " 1   -12   1234       100  <->\n");
}

TEST_F(SearchTest, RootEntryOutsideTheTrueScoreGivesFailLines)
{
    // A stored exact 50 where white really is a rook up: the window 10..90
    // fails high; then a stored -50 for a position a rook down fails low.
    set("4k3/8/8/8/8/8/PPP5/R3K3 w - - 0 1");
    // store files the entry under the position on the board, so it has to come after set.
    hashtable.store(3, 50, bound_exact, &no_move);
    thought t = run(1);
    ASSERT_GE(t.lines.size(), 2u);
    // The first line is the failed window, with a move and its mark. The next one must show depth
    // 1 again, now as a full iteration line.
    EXPECT_TRUE(matches(t.lines[0], R"( 1 +\d+ +\d+ +\d+  \S+ <\+>)")) << t.out;
    EXPECT_TRUE(matches(t.lines[1], R"( 1 +\d+ +\d+ +\d+  \S+.*)"))
        << "searched again at depth 1\n" << t.out;

    set("r3k3/ppp5/8/8/8/8/8/4K3 w - - 0 1");
    hashtable.store(3, -50, bound_exact, &no_move);
    t = run(1);
    ASSERT_GE(t.lines.size(), 2u);
    // No move stands before the <-> mark, because a fail low has none to show.
    EXPECT_TRUE(matches(t.lines[0], R"( 1 +-\d+ +\d+ +\d+  <->)")) << t.out;
    EXPECT_TRUE(matches(t.lines[1], R"( 1 +-\d+ +\d+ +\d+  \S+.*)"))
        << "searched again at depth 1\n" << t.out;
}

TEST_F(SearchTest, PostAddsStatusLinesAndStatistics)
{
    hashtable.resize(0);   // one entry: the usage figure must not divide by zero
    set("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
    post = 1;
    const thought t = run(1);
    post = 0;
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test.
    EXPECT_EQ(t.out.rfind(" 1[ 0]        0   1/", 0), 0u) << t.out;
    // Status texts end in a carriage return, so on a terminal each is overwritten by what follows.
    EXPECT_NE(t.out.find("  \r"), std::string::npos);
    const std::string block(
        "Knps: \\d+\\[r=\\d+ q=\\d+\\(\\d+%\\)\\]\n"
        "fh=\\d+% bf=-?\\d+\\.\\d\\d\n"
        "ext: ck=\\d+ p7=\\d+ mt=\\d+ 1r=\\d+ re=\\d+ delay=0 good=0 \n"
        "red: nm=\\d+ fc=0 zg=0 \n"
        "ht=0%\n$");
    EXPECT_TRUE(matches(t.out, block, false)) << t.out;

    const thought quiet = run(1);
    EXPECT_EQ(quiet.out.find('\r'), std::string::npos);
    EXPECT_EQ(quiet.out.find("Knps"), std::string::npos);
    EXPECT_FALSE(quiet.lines.empty());
}

TEST_F(SearchTest, LogRecordOfASearch)
{
    const std::string log = ::testing::TempDir() + "zorq_search_log.txt";
    logfile.open(log);
    set("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
    char epd[256];
    // Taken before the search, because the record opens with the text of the root position.
    board.buildepd(epd);
    run(8);
    logfile.close();
    std::ifstream in(log);
    std::stringstream all;
    all << in.rdbuf();
    const std::string record(
        literal(epd)
        + "\nRd8 9999\n"
          "Knps: \\d+ nodes: \\d+ qnodes: \\d+\\(\\d+%\\)\n"
          "depth: 1\\(\\d+\\)\n"
          "fail-high 1: \\d+ branch factor: -?[0-9.e+-]+\n"
          "extensions: check: \\d+ p7: \\d+ mate: \\d+ 1reply: \\d+ recap: \\d+ delay: 0\\(0\\)\n"
          "reductions: null: \\d+ futile: 0\n"
          "hash usage: \\d+%\n\n");
    // Matched from end to end, so the file must hold exactly one record and nothing else.
    EXPECT_TRUE(matches(all.str(), record)) << all.str();
}


TEST_F(SearchTest, NodeSearchLeavesThePositionAsItFoundIt)
{
    set("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    const position_snapshot before = position_snapshot::take();
    stopsearch = 0;
    st = std::int64_t{ 1 } << 50;
    rootalpha = -10000;
    rootbeta = 10000;
    nodes = 1;
    pvsearch(-10000, 10000, 4, allow_null);   // null moves, deepening and extensions
    // Shows that the search did try null moves or check extensions; otherwise an unchanged
    // position would prove little.
    EXPECT_GT(tot_nm_red + tot_ck_ext, 0);
    EXPECT_TRUE(same_position(before, position_snapshot::take()));
    // move50 stands at 100 for a FEN whose halfmove clock is 0, so a move or null move not fully
    // undone would show here.
    EXPECT_EQ(move50, 100);
    EXPECT_TRUE(attacks_match());
}

TEST_F(SearchTest, HashCutReturnsTheStoredScoreAndRefreshesTheAge)
{
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    stopsearch = 0;
    st = std::int64_t{ 1 } << 50;
    // A lower bound of 120 is above the beta of 100 used below, so it is enough for a cutoff, and
    // its depth of 5 covers the depth 3 asked of pvsearch.
    hashtable.store(5, 120, bound_lower, &no_move);
    hashtable.inc_age();   // the entry now belongs to the previous search
    // Set to zero so that each of the two cutoffs below can be seen adding one.
    hashtable.usage = 0;

    EXPECT_EQ(csearch(50, 100), 120);
    EXPECT_EQ(hashtable.usage, 1u);
    EXPECT_NE(static_cast<std::uint32_t>(hashtable.slot()->flags & age_mask), hashtable.age)
        << "the capture search leaves the entry alone";

    EXPECT_EQ(pvsearch(50, 100, 3, allow_null), 120) << "fail-soft: the score, not beta";
    EXPECT_EQ(hashtable.usage, 2u);
    EXPECT_EQ(static_cast<std::uint32_t>(hashtable.slot()->flags & age_mask), hashtable.age);
    // Age and bound share the flags field, so renewing the age must leave the bound bits as they
    // were.
    EXPECT_EQ(hashtable.slot()->flags & bound_mask, bound_lower);
}

TEST_F(SearchTest, NodesAboveTheLastPlyReturnBetaUnlooked)
{
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    stopsearch = 0;
    st = std::int64_t{ 1 } << 50;
    ply = 62;
    // The list of ply 62 begins at first[61], which is given a valid start because no moves were
    // made to get here.
    tree.first[61] = tree.first[0];
    nodes = 1;
    EXPECT_EQ(pvsearch(-100, 77, 3, allow_null), 77);
    // The node is counted before the early return.
    EXPECT_EQ(nodes, 2);
    qdepth = 0;
    EXPECT_EQ(csearch(-100, 55), 55);
    // The capture search records the ply it reached even when it returns at once.
    EXPECT_EQ(qdepth, 62);
    EXPECT_EQ(isearch(-100, 66), 66);

    // Mate distance at ply 5: nothing scores below being mated here.
    ply = 5;
    tree.first[4] = tree.first[0];
    nodes = 1;
    // Being mated at ply 5 scores 5 - 10001 = -9996. No score here can be lower, so a beta of
    // -9996 is already met.
    EXPECT_EQ(pvsearch(-10000, -9996, 3, allow_null), -9996);
    EXPECT_EQ(nodes, 2);
    ply = 1;
}

TEST_F(SearchTest, CaptureGeneratorListsOnlyTacticalMoves)
{
    // The white king stands between an undefended rook (f1) and a bishop
    // defended by a knight (d2); a pawn on b7 can push or take on a8 and c8.
    set("r1n1k3/1P6/8/8/8/8/3b4/1n2Kr2 w - - 0 1");
    ply = 1;
    // Cleared so that no hash move or killer left from another search takes part in the list.
    tree.hashmove[1] = no_move;
    tree.killer1[1] = no_move;
    tree.killer2[1] = no_move;
    // Start and end are made equal, which empties the list before the captures are generated.
    tree.first[1] = tree.first[0];
    tree.gencap();
    bool rook_capture = false;
    for (int i = tree.first[0]; i < tree.first[1]; ++i) {
        const cMOVE& m = tree.movestack[i];
        char text[8];
        short_move_text(m, text);
        SCOPED_TRACE(text);
        EXPECT_TRUE(m.type == mt_capture || m.type == mt_capture_q || m.type == mt_push_q
                    || m.type == mt_ep || m.type == mt_castle_short || m.type == mt_castle_long);
        // The high digit of a square counts ranks down from the eighth and the low digit counts
        // files from a: 0x74 is e1, 0x63 is d2 and 0x75 is f1.
        if (m.from == 0x74 && m.to == 0x63) ADD_FAILURE() << "king takes a defended bishop";
        if (m.from == 0x74 && m.to == 0x75) {
            rook_capture = true;
            EXPECT_EQ(m.score, 650 + pcsq[pt_king][c_white][0x75] - pcsq[pt_king][c_white][0x74]);
        }
    }
    EXPECT_TRUE(rook_capture);
    int promotions = 0;
    for (int i = tree.first[0]; i < tree.first[1]; ++i)
        if (tree.movestack[i].from == 0x11) ++promotions;
    // Promotions to other pieces are left out; with them there would be twelve. White is in check
    // from rook and bishop and none of these moves answers it, so the generator does not test for
    // legality, although it does drop the king's step onto a defended man.
    EXPECT_EQ(promotions, 3) << "b8=Q, bxa8=Q, bxc8=Q and nothing else";
}

struct short_case {
    const char* name;
    const char* fen;
    const char* move;
    const char* text;
};

void PrintTo(const short_case& c, std::ostream* os) { *os << c.move; }

class ShortMoveText : public SearchTest, public ::testing::WithParamInterface<short_case> {};

TEST_P(ShortMoveText, IsWrittenFromTheRootPosition)
{
    const short_case& c = GetParam();
    set(c.fen);
    cMOVE m;
    ASSERT_TRUE(s2move(c.move, m));
    char text[16];
    short_move_text(m, text);
    EXPECT_STREQ(text, c.text);
}

// This notation has no = before the promoted piece and writes castling as a king move. En passant
// still gets its x although the target square is empty.
INSTANTIATE_TEST_SUITE_P(
    Examples, ShortMoveText,
    ::testing::Values(
        short_case{ "push", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4", "e4" },
        short_case{ "pawn_capture", "4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", "exd5" },
        short_case{ "knight", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1f3", "Nf3" },
        short_case{ "knight_capture", "4k3/8/8/4p3/8/5N2/8/4K3 w - - 0 1", "f3e5", "Nxe5" },
        short_case{ "castle", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", "Kg1" },
        short_case{ "promotion", "8/4P3/8/8/8/8/k7/4K3 w - - 0 1", "e7e8q", "e8Q" },
        short_case{ "capture_promotion", "3r4/4P3/8/8/8/8/k7/4K3 w - - 0 1", "e7d8n", "exd8N" },
        short_case{ "en_passant", "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", "d4e3", "dxe3" }),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(SearchTest, ExpectedMoveFoundThreeIterationsRunningEndsTheSearch)
{
    set("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
    const thought t = run(20, "Rd8 Rd7");
    EXPECT_EQ(san(t.move), "Rd8");
    // Twenty iterations were allowed. Rd8 is one of the two moves named, and matching one of them
    // three times running is enough to stop.
    EXPECT_EQ(t.lines.size(), 3u) << t.out;
}

TEST_F(SearchTest, RootListEndsSortedWithTheResultFirstAndRefusedMovesLast)
{
    // The knight on e2 is pinned: all its moves are refused at the root.
    set("4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1");
    const thought t = run(2);
    // The root list stays in movestack after think returns, so its final order can be read here.
    const cMOVE* list = tree.movestack + tree.first[0];
    const int count = tree.first[1] - tree.first[0];
    ASSERT_GT(count, 0);
    EXPECT_EQ(list[0].to, t.move.to);
    EXPECT_EQ(list[0].from, t.move.from);
    EXPECT_EQ(list[0].score, hash_move_score);
    bool refused_seen = false;
    for (int i = 0; i < count; ++i) {
        const bool knight = list[i].from == 0x64;
        // Holds both ways: each move of the pinned knight on e2 (0x64) has -10000, and no searched
        // move has that score.
        EXPECT_EQ(knight, list[i].score == -10000) << i;
        EXPECT_TRUE(knight || !refused_seen) << "a searched move after a refused one at " << i;
        refused_seen = refused_seen || knight;
        EXPECT_TRUE(i == 0 || list[i - 1].score >= list[i].score) << i;
    }
    // Without a knight move in the list the order checks above would pass without testing
    // anything.
    EXPECT_TRUE(refused_seen);
}

TEST_F(SearchTest, ReplySearchCutsOnlyOnEntriesOfSomeDepth)
{
    set("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    play("e2e4");
    stopsearch = 0;
    st = std::int64_t{ 1 } << 50;
    const int real = isearch(-10000, 10000);
    // If the true score happened to be 777, the result could not tell a cutoff from a real search.
    ASSERT_NE(real, 777);
    // Drops whatever the first search stored, so only the entry made by hand can be found.
    hashtable.clear();
    hashtable.store(0, 777, bound_exact, &no_move);
    EXPECT_EQ(isearch(-10000, 10000), real) << "a depth-0 entry never cuts";
    hashtable.store(1, 777, bound_exact, &no_move);
    EXPECT_EQ(isearch(-10000, 10000), 777);
    board.unmove();
}

TEST_F(SearchTest, ExtractFollowsExactEntriesAndStopsOnAnIllegalMove)
{
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    cMOVE e4, e5;
    ASSERT_TRUE(s2move("e2e4", e4));
    ASSERT_TRUE(board.domove(&e4));
    // s2move reads the current list, so black's replies must be generated before e7e5 can be
    // looked up.
    tree.gen();
    ASSERT_TRUE(s2move("e7e5", e5));
    // Stored while e4 is on the board, so extract finds it only after making that move.
    hashtable.store(2, 10, bound_exact, &e5);
    board.unmove();
    tree.gen();

    extract(&e4);
    // Two moves and one: e4 was passed in, and e5 came from the table.
    ASSERT_EQ(pvl[1], 3);
    EXPECT_EQ(pv[1][1].to, e4.to);
    EXPECT_EQ(pv[1][2].to, e5.to);

    extract(&no_move);
    // Neither no_move nor a move of the wrong side is followed, so the line is left empty.
    EXPECT_EQ(pvl[1], 1);
    cMOVE wrong = e5;   // a black man while white is to move
    extract(&wrong);
    EXPECT_EQ(pvl[1], 1);
    EXPECT_EQ(board.hist.count, 1);
}

TEST_F(SearchTest, StuffMarksCheckAndStoresTheLineAsExact)
{
    set("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
    cMOVE rd8;
    ASSERT_TRUE(s2move("d1d8", rd8));
    pv[1][1] = rd8;
    pvl[1] = 2;
    ::testing::internal::CaptureStdout();
    stuff(3, 9999);
    // Each move is printed with a blank before it, and the mark comes from the position it leads
    // to.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), " Rd8#");
    int s = 0;
    const cHASHENTRY* e = hashtable.probe(s);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->flags & bound_mask, bound_exact);
    EXPECT_EQ(s, 9999);

    set("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
    cMOVE rd7;
    ASSERT_TRUE(s2move("d1d7", rd7));
    pv[1][1] = rd7;
    pvl[1] = 2;
    ::testing::internal::CaptureStdout();
    stuff(3, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), " Rd7");
}

TEST_F(SearchTest, StuffStoresEachMoveOneShallowerFromItsOwnSide)
{
    set("r5k1/5ppp/8/8/8/8/3R1PPP/3R2K1 w - - 0 1");
    const char* line[] = { "d2d8", "a8d8", "d1d8" };
    // Each move is looked up in a list made for its own position and then played, because the next
    // one exists only after it.
    for (int i = 0; i < 3; ++i) {
        tree.gen();
        ASSERT_TRUE(s2move(line[i], pv[1][1 + i])) << line[i];
        ASSERT_TRUE(board.domove(&pv[1][1 + i])) << line[i];
    }
    for (int i = 0; i < 3; ++i) board.unmove();
    pvl[1] = 4;
    // The line was built from deeper positions, so the root list is generated again before stuff
    // looks for the first move in it.
    tree.gen();
    ::testing::internal::CaptureStdout();
    stuff(3, 25);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), " Rd8+ Rxd8 Rxd8#");
    for (int i = 0; i < 3; ++i) {
        int s = 0;
        const cHASHENTRY* e = hashtable.probe(s);
        ASSERT_NE(e, nullptr) << i;
        EXPECT_EQ(e->flags & bound_mask, bound_exact) << i;
        // The depths are 3, 2 and 1 along the line.
        EXPECT_EQ(e->depth, 3 - i) << i;
        // Scores are kept from the side to move, so black's entry in the middle holds -25.
        EXPECT_EQ(s, i % 2 ? -25 : 25) << i;
        EXPECT_EQ(e->to, pv[1][1 + i].to) << i;
        // The entries are found by position, so the line is played again step by step to reach the
        // next one.
        ASSERT_TRUE(board.domove(&pv[1][1 + i]));
    }
    for (int i = 0; i < 3; ++i) board.unmove();

    // A line whose first move is not a root move prints nothing.
    pv[1][1] = pv[1][2];
    tree.gen();
    ::testing::internal::CaptureStdout();
    stuff(3, 25);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

} // namespace
