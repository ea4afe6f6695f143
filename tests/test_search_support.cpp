// History and killers, repetition and fifty-move draws, and the stop protocol
// (deadline, input waiting, input at end of file).
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "board/ticks.h"
#include "search/search.h"
#include "support/fixture.h"

namespace {

// Supplies the search state that think would otherwise set up, so the tests can call the
// searchers, bump and is_repetition directly. That state is global: each test must set the
// position, the ply and the counters it relies on before the call.
class SupportTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        hashtable.resize(0xFFFF);
    }

    // Makes a coordinate move and generates the next ply's list, as a search
    // line does (ply grows with every move).
    void play(const char* text)
    {
        // The text is looked up without generating moves first, so the list made at the end of one
        // play serves the next.
        cMOVE m;
        ASSERT_TRUE(s2move(text, m)) << text;
        ASSERT_TRUE(board.domove(&m)) << text;
        tree.gen();
    }

    void play_line(std::initializer_list<const char*> moves)
    {
        for (const char* t : moves) play(t);
    }

    // The current position becomes the root of a search, with the moves made
    // so far as game history before it.
    static void make_root()
    {
        // Only the ply goes back to 1. The history and the fifty count stay, so earlier positions
        // remain visible to the repetition test but now lie before the root.
        ply = 1;
        tree.gen();
    }

    // Call this before presetting nodes or qnodes, since it overwrites both. A deadline of -1 has
    // already passed at any clock reading; far_future is never reached, so only waiting input can
    // then stop a search.
    static void prepare_search(std::int64_t deadline)
    {
        stopsearch = 0;
        st = deadline;
        rootalpha = -10000;
        rootbeta = 10000;
        nodes = 1;
        qnodes = 0;
    }

    static constexpr std::int64_t far_future = std::int64_t{ 1 } << 50;
};

// Squares hold the row in the high digit, counted from rank 8, and the file in the low one: 0x64
// is row 6, file 4, so e2, and 0x44 is e4.
cMOVE make_move(int from, int to, int type, int score)
{
    cMOVE m;
    m.from = static_cast<std::uint8_t>(from);
    m.to = static_cast<std::uint8_t>(to);
    m.type = static_cast<std::uint8_t>(type);
    m.score = score;
    return m;
}

TEST_F(SupportTest, BumpGrowsTheShiftOnceAndKeepsTheCounter)
{
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    ply = 3;
    const cMOVE e4 = make_move(0x64, 0x44, mt_double, 77);
    historic[c_white][0x64][0x44] = 120;
    // 120 + 16 = 136 is over the threshold at shift 0, so the side's shift grows to 1. The counter
    // itself keeps 136 and is not halved; Black's shift is untouched.
    bump(&e4, 16);
    EXPECT_EQ(historic[c_white][0x64][0x44], 136u);
    EXPECT_EQ(maxhist[c_white], 1);
    EXPECT_EQ(maxhist[c_black], 0);

    historic[c_white][0x64][0x44] = 120;
    bump(&e4, 16);   // 136 >> 1 = 68: no growth
    EXPECT_EQ(maxhist[c_white], 1);

    historic[c_white][0x64][0x44] = 0;
    maxhist[c_white] = 0;
    bump(&e4, 200);   // far over the threshold: still one step
    EXPECT_EQ(maxhist[c_white], 1);
}

TEST_F(SupportTest, BumpMakesTheMoveTheNewestKiller)
{
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    ply = 2;
    const cMOVE e4 = make_move(0x64, 0x44, mt_double, 12);
    const cMOVE d4 = make_move(0x63, 0x43, mt_double, 34);
    // Both slots are emptied first, so that whatever they hold afterwards must come from bump.
    tree.killer1[2] = no_move;
    tree.killer2[2] = no_move;

    bump(&e4, 1);
    EXPECT_EQ(tree.killer1[2].to, 0x44);
    EXPECT_EQ(tree.killer1[2].score, 12) << "the whole move is kept";
    EXPECT_EQ(tree.killer2[2].to, no_square);

    // Pushing a move that is already first would put it in both slots and lose the second killer.
    bump(&e4, 1);   // already killer1: killer2 stays empty
    EXPECT_EQ(tree.killer2[2].to, no_square);

    bump(&d4, 1);
    EXPECT_EQ(tree.killer1[2].to, 0x43);
    EXPECT_EQ(tree.killer2[2].to, 0x44);
    EXPECT_EQ(tree.killer1[3].to, no_square) << "only the current ply's killers change";
}

TEST_F(SupportTest, AgingFoldsTheShiftsIntoTheCounters)
{
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    historic[c_white][0x64][0x44] = 100;
    historic[c_white][0x76][0x55] = 7;
    historic[c_black][0x14][0x34] = 77;
    maxhist[c_white] = 3;
    maxhist[c_black] = 0;
    // Each counter is shifted right by its own side's shift, which then returns to 0: 100 >> 3 =
    // 12, 7 >> 3 = 0, while Black's 77 >> 0 stays 77.
    age_historic();
    EXPECT_EQ(historic[c_white][0x64][0x44], 12u);
    EXPECT_EQ(historic[c_white][0x76][0x55], 0u);
    EXPECT_EQ(historic[c_black][0x14][0x34], 77u);
    EXPECT_EQ(maxhist[c_white], 0);
    EXPECT_EQ(maxhist[c_black], 0);

    maxhist[c_black] = 2;
    clear_historic();
    EXPECT_EQ(historic[c_black][0x14][0x34], 0u);
    EXPECT_EQ(maxhist[c_black], 0);
}

TEST_F(SupportTest, RepetitionInsideTheSearchLineIsADrawInBothForms)
{
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    play_line({ "g1f3", "g8f6", "f3g1", "f6g8" });
    ASSERT_EQ(fifty, 4);
    EXPECT_TRUE(is_repetition(rep_strict));
    EXPECT_TRUE(is_repetition(rep_twofold)) << "the root position is part of the line";

    // Only the count changes here, not the board or the history. A position needs at least four
    // reversible half-moves to come back, so a count of 3 rules out a repetition whatever the
    // history holds.
    fifty = 3;
    EXPECT_FALSE(is_repetition(rep_strict)) << "the test needs fifty above 3";
    EXPECT_FALSE(is_repetition(rep_twofold));
}

TEST_F(SupportTest, RepetitionBeforeTheRootNeedsTwoEarlierOccurrences)
{
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    play_line({ "g1f3", "g8f6", "f3g1", "f6g8" });
    // The start position now stands at the root and once before it. One earlier occurrence
    // satisfies the strict form, but the twofold form accepts a single one only inside the search
    // line.
    make_root();
    EXPECT_TRUE(is_repetition(rep_strict));
    EXPECT_FALSE(is_repetition(rep_twofold)) << "one occurrence in the game is not enough";

    // The second round trip brings the start position up a third time, giving two occurrences
    // before the new root.
    play_line({ "g1f3", "g8f6", "f3g1", "f6g8" });
    make_root();
    EXPECT_TRUE(is_repetition(rep_twofold));

    // A position with the other side to move never matches.
    play("b1c3");
    make_root();
    EXPECT_FALSE(is_repetition(rep_strict));
}

TEST_F(SupportTest, FiftyMoveRuleDrawsInEverySearcherButTheDeepening)
{
    // White takes a rook at once; the capture resets the count below the node.
    set("4k3/8/8/8/8/8/r7/Q3K3 w - - 0 1");
    // Set by hand because the position's own count is 0. At 100 the three searchers must return 0
    // despite the rook to be won, and the deepening call must still find that win.
    fifty = 100;
    prepare_search(far_future);
    EXPECT_EQ(pvsearch(-10000, 10000, 2, allow_null), 0);
    EXPECT_EQ(csearch(-10000, 10000), 0);
    EXPECT_EQ(isearch(-10000, 10000), 0);
    int s = 0;
    EXPECT_EQ(hashtable.probe(s), nullptr) << "a draw is never stored";
    EXPECT_GT(pvsearch(-10000, 10000, 2, iid_search), 500) << "the deepening makes no draw test";
}

TEST_F(SupportTest, DeadlinePastStopsAtTheFirstPoll)
{
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    prepare_search(-1);
    // A depth 2 search from 100 visits more than 100 nodes but ends before the count reaches
    // poll_mask, so the expired deadline goes unnoticed.
    nodes = 100;
    pvsearch(-10000, 10000, 2, allow_null);
    EXPECT_EQ(stopsearch, 0) << "no poll before the count ends in thirteen one bits";
    EXPECT_GT(nodes, 200);

    prepare_search(-1);
    // The root node raises the count to poll_mask and looks at the clock at once. The final count
    // equals poll_mask exactly, which shows that no child was entered after the stop.
    nodes = poll_mask - 1;
    EXPECT_EQ(pvsearch(-10000, 10000, 3, allow_null), 0);
    EXPECT_EQ(stopsearch, 1);
    EXPECT_EQ(nodes, poll_mask);

    // The capture search looks at the clock with its own counter.
    prepare_search(-1);
    // Preset to the mask itself, not one below it: the start position has no captures, so this
    // single node has to make the poll.
    qnodes = poll_mask;
    EXPECT_EQ(csearch(-10000, 10000), 0);
    EXPECT_EQ(stopsearch, 1);
}

class StdinTest : public SupportTest {
protected:
    // Replaces standard input by a pipe holding `text`; the write end is
    // closed when `close_writer` is set (end of file after the text).
    void pipe_stdin(const char* text, bool close_writer)
    {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // Written before there is a reader, so the text must fit the pipe's buffer or the write
        // would block.
        const ssize_t n = write(fds[1], text, std::strlen(text));
        ASSERT_EQ(n, static_cast<ssize_t>(std::strlen(text)));
        // Descriptor 0 becomes a second handle on the read end, so the first can be closed without
        // losing the pipe.
        ASSERT_GE(dup2(fds[0], 0), 0);
        close(fds[0]);
        if (close_writer)
            close(fds[1]);
        else
            writer_ = fds[1];
    }

    void TearDown() override
    {
        if (writer_ >= 0) close(writer_);
    }

    // Holds the write end open for the length of a test, so the reader sees waiting text and not
    // an end of file; -1 means there is none to close.
    int writer_ = -1;
};

TEST_F(StdinTest, WaitingInputStopsTheNodeSearch)
{
    pipe_stdin("?\n", false);
    EXPECT_NE(Bioskey(), 0);
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    prepare_search(far_future);
    nodes = poll_mask - 1;
    EXPECT_EQ(pvsearch(-10000, 10000, 3, allow_null), 0);
    EXPECT_EQ(stopsearch, 1);

    // The capture search polls the clock only.
    prepare_search(far_future);
    // The same input is still waiting and the count is at a poll, so a stop here could only mean
    // that csearch had looked at the input.
    qnodes = poll_mask;
    csearch(-10000, 10000);
    EXPECT_EQ(stopsearch, 0);
}

TEST_F(StdinTest, InputAtEndOfFileDoesNotStopTheSearch)
{
    // A pipe at end of file counts as readable to select and poll, so readiness alone would look
    // like waiting input and stop every search run without a terminal.
    pipe_stdin("", true);
    EXPECT_EQ(Bioskey(), 0);
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    prepare_search(far_future);
    nodes = poll_mask - 1;
    pvsearch(-10000, 10000, 3, allow_null);
    EXPECT_EQ(stopsearch, 0);

    // A line followed by end of file is waiting until it has been read.
    pipe_stdin("quit\n", true);
    EXPECT_NE(Bioskey(), 0);
    char line[16];
    // Reading the line drains the pipe, and what remains is the bare end of file, which must not
    // count as input.
    ASSERT_NE(std::fgets(line, sizeof line, stdin), nullptr);
    EXPECT_EQ(Bioskey(), 0);
}

TEST_F(StdinTest, NullDeviceAndClosedInputAreNotWaiting)
{
    const int fd = open("/dev/null", O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_GE(dup2(fd, 0), 0);
    close(fd);
    EXPECT_EQ(Bioskey(), 0);
    // With descriptor 0 closed, any query on it fails, and that failure must read as no input.
    close(0);
    EXPECT_EQ(Bioskey(), 0);
}

// think's result against its output: the first move of the last line printed
// (iteration or fail-high line), "" when nothing was printed.
std::string last_line_move(const std::string& out)
{
    std::string last;
    std::size_t pos = 0;
    while (pos < out.size()) {
        const std::size_t nl = out.find('\n', pos);
        // Without a final newline nl is npos; the huge length is then cut to the end of the text,
        // and the loop stops below.
        const std::string line = out.substr(pos, nl - pos);
        // The moves start at column 26, so shorter lines hold none; lines with "<->" are passed
        // over as well.
        if (line.size() > 26 && line.find("<->") == std::string::npos) last = line;
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    if (last.empty()) return "";
    std::string m = last.substr(26);
    while (!m.empty() && m[0] == ' ') m.erase(0, 1);
    // Keeps the first move only and then drops its check or mate sign, so "Qd8+ Kh7" gives "Qd8".
    m = m.substr(0, m.find(' '));
    while (!m.empty() && (m.back() == '+' || m.back() == '#')) m.pop_back();
    return m;
}

std::string san_of(cMOVE m)
{
    char text[32] = "";
    m.to_san(text);
    return text;
}

TEST_F(StdinTest, ThinkStoppedByWaitingInputKeepsTheLastResult)
{
    pipe_stdin("?\n", false);
    set("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    ::testing::internal::CaptureStdout();
    // The input waits from the start, so the first node poll ends the search long before depth 30.
    // The move returned must still be the one last printed, not one from the broken-off iteration.
    const cMOVE m = think(1 << 30, 0, 30, nullptr);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(stopsearch, 1);
    EXPECT_LT(idepth, 30);
    ASSERT_NE(m.to, no_square);
    EXPECT_EQ(san_of(m), last_line_move(out)) << out;
    // One record is what set leaves, so every move made in the interrupted tree has been taken
    // back.
    EXPECT_EQ(board.hist.count, 1);
}

TEST_F(StdinTest, ThinkWithInputAtEndOfFileRunsToItsDepth)
{
    pipe_stdin("", true);
    set("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    ::testing::internal::CaptureStdout();
    const cMOVE m = think(1 << 30, 0, 3, nullptr);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(stopsearch, 0);
    EXPECT_GT(nodes, poll_mask) << "the search passed the poll without stopping";
    EXPECT_EQ(san_of(m), last_line_move(out)) << out;
    // Iterations count from 0 and are printed one higher, so the last index, 3, shows as 4.
    EXPECT_NE(out.find("\n 4 "), std::string::npos) << out;
}

TEST_F(SupportTest, ThinkWithNoTimeLeftReturnsTheLastPrintedMove)
{
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    ::testing::internal::CaptureStdout();
    // A budget of zero is spent at once, yet a legal move that matches the printed output must
    // come back.
    const cMOVE m = think(0, 0, 30, nullptr);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_LT(idepth, 30);
    ASSERT_NE(m.to, no_square);
    EXPECT_EQ(san_of(m), last_line_move(out)) << out;
}

} // namespace
