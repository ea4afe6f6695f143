// The evaluation suite and self-play: output files, adjudication, PGN layout.
#include "support/scratch.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/san.h"
#include "book/book.h"
#include "frontend/frontend.h"
#include "frontend/log.h"
#include "frontend/testbench.h"
#include "frontend/testbench_internal.h"
#include "search/search.h"

namespace fs = std::filesystem;

namespace {

// A fresh working directory with a tests/ folder for each test.
using Scratch = ScratchDirTest;

// The evaluation of a position from white's view, as the suite must write it.
int white_view(const char* fen)
{
    board.setup(fen);
    const int e = board.evaluate();
    return side == c_black ? -e : e;
}

} // namespace

// ---------------------------------------------------------------- evaluation suite

// The fixture holds a comment, a position with EPD operations, its colour
// mirror (black to move), a blank and an empty line, three kings, and a last
// line without a line feed with black to move.
TEST_F(Scratch, EvalSuiteWritesWhiteViewPerPosition)
{
    fs::copy_file(fs::path(ZORQ_TEST_DATA_DIR) / "evalsuite_mini.epd", "tests/mini.epd");
    logfile.open("log.txt");
    ::testing::internal::CaptureStdout();
    eval_suite("mini");
    std::fflush(stdout);
    const std::string out = ::testing::internal::GetCapturedStdout();
    logfile.close();

    const char* a
        = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - bm Bb5; id \"e.1\";";
    const char* a_mirror = "rnbqkb1r/pppp1ppp/5n2/4p3/4P3/2N5/PPPP1PPP/R1BQKBNR b KQkq -";
    const char* b = "2r3k1/pp3ppp/8/3p4/8/1P3N2/P4PPP/3R2K1 b - -";
    const auto evals = lines_of(slurp("tests/evals.epd"));
    ASSERT_EQ(evals.size(), 3u) << slurp("tests/evals.epd");
    EXPECT_EQ(evals[0], std::to_string(white_view(a)));
    EXPECT_EQ(evals[1], std::to_string(white_view(a_mirror)));
    EXPECT_EQ(evals[2], std::to_string(white_view(b)));
    EXPECT_EQ(std::stoi(evals[1]), -std::stoi(evals[0])) << "mirrored position, white's view";
    board.setup(b);
    EXPECT_EQ(std::stoi(evals[2]), -board.evaluate());

    EXPECT_EQ(slurp("log.txt"), "locate\tshield\tadjust\tprox\tlats\tpawns\ts\ttotal\n");
    EXPECT_EQ(out.find("a comment"), std::string::npos);
    const auto lines = lines_of(out);
    std::vector<std::string> ours;
    for (const auto& l : lines)
        if (l == a || l == a_mirror || l == b || l.rfind("line ", 0) == 0) ours.push_back(l);
    EXPECT_EQ(ours,
        (std::vector<std::string> { a, a_mirror, "line 4 skipped: no position",
            "line 5 skipped: no position",
            "line 6 skipped: not a position the engine can hold: k7/8/8/8/8/8/8/K6k w - -", b }))
        << out;
}

TEST_F(Scratch, EvalSuiteUnopenableFileDoesNothing)
{
    ::testing::internal::CaptureStdout();
    eval_suite("absent");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "couldnt open file!\n");
    EXPECT_FALSE(fs::exists("tests/evals.epd"));

    ::testing::internal::CaptureStdout();
    eval_suite(std::string(5000, 'x').c_str());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "evalsuite: file name too long\n");
}

// The scores never go over the positions being read, by either name of the file.
TEST_F(Scratch, EvalSuiteRefusesItsOwnOutput)
{
    const std::string text = "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -\n";
    for (const char* name : { "evals", "tests/evals.epd", "./tests/evals" }) {
        SCOPED_TRACE(name);
        std::ofstream("tests/evals.epd") << text;
        ::testing::internal::CaptureStdout();
        eval_suite(name);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "evalsuite: tests/evals.epd is where the scores go; copy it to another name to run it\n");
        EXPECT_EQ(slurp("tests/evals.epd"), text);
    }
}

// A last line over 4095 characters is passed over and the run goes on.
TEST_F(Scratch, EvalSuiteLongLineSkipped)
{
    std::ofstream("tests/long.epd")
        << "8/8/8/4k3/8/8/8/4K3 w - - " << std::string(5000, 'c') << "\n"
        << "8/8/8/4k3/8/8/8/4K3 w - -\n";
    ::testing::internal::CaptureStdout();
    eval_suite("long");
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("line 1 skipped: longer than 4095 characters\n"), std::string::npos);
    EXPECT_EQ(lines_of(slurp("tests/evals.epd")).size(), 1u);
}

struct name_case {
    const char* label;
    const char* token;
    const char* file; // the file the token must reach
};

void PrintTo(const name_case& c, std::ostream* os) { *os << c.label; }

class EvalSuiteName : public Scratch, public ::testing::WithParamInterface<name_case> { };

TEST_P(EvalSuiteName, FindsItsFile)
{
    const name_case& c = GetParam();
    fs::create_directories(fs::path(c.file).parent_path());
    std::ofstream(c.file) << "8/8/8/4k3/8/8/8/4K3 w - -\n";
    ::testing::internal::CaptureStdout();
    eval_suite(c.token);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("couldnt open file!"), std::string::npos) << c.token;
    EXPECT_EQ(
        slurp("tests/evals.epd"), std::to_string(white_view("8/8/8/4k3/8/8/8/4K3 w - -")) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Names, EvalSuiteName,
    ::testing::Values(name_case { "plain", "wac", "tests/wac.epd" },
        name_case { "upper", "wac.EPD", "tests/wac.EPD" },
        name_case { "capital", "wac.Epd", "tests/wac.Epd" },
        name_case { "mixed_gets_suffix", "wac.ePd", "tests/wac.ePd.epd" },
        name_case { "inner_extension", "wac.epd.old", "tests/wac.epd.old" },
        name_case { "backslash_path", "sub\\pos", "sub/pos.epd" },
        name_case { "slash_path", "sub/pos.epd", "sub/pos.epd" }),
    [](const ::testing::TestParamInfo<name_case>& i) { return std::string(i.param.label); });

// ---------------------------------------------------------------- self-play

// History whose records hold `score` at every index, or scores that vary
// between the same side's moves when `varied`.
void fill_history(int count, int score, bool varied)
{
    board.setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
    for (int i = 0; i < count; ++i)
        board.hist.entries[i].move.score = varied ? (i % 4 < 2 ? 100 : -100) : score;
    board.hist.count = count;
}

TEST(ScoreDrift, NineDifferencesOverTheSidesMoves)
{
    build_tables();
    fill_history(60, 9999, false); // the other side's records must not count
    const int own[9] = { 10, -10, 0, 5, 5, 7, 100, -100, 3 };
    for (int k = 0; k < 9; ++k) board.hist.entries[60 - 2 * (k + 1)].move.score = own[k];
    EXPECT_EQ(score_drift(0), 10 + 20 + 10 + 5 + 0 + 2 + 93 + 200 + 103);
    EXPECT_EQ(score_drift(10), 0 + 20 + 10 + 5 + 0 + 2 + 93 + 200 + 103);
}

struct judge_case {
    const char* label;
    int count;
    int history_score;
    bool varied;
    int score, zeros;
    bool ends;
    int score_after, zeros_after;
};

void PrintTo(const judge_case& c, std::ostream* os) { *os << c.label; }

class Adjudication : public ::testing::TestWithParam<judge_case> {
protected:
    void SetUp() override { build_tables(); }
};

TEST_P(Adjudication, Rule)
{
    const judge_case& c = GetParam();
    fill_history(c.count, c.history_score, c.varied);
    int score = c.score, zeros = c.zeros;
    EXPECT_EQ(selfplay_adjudicate(score, zeros), c.ends);
    EXPECT_EQ(score, c.score_after);
    EXPECT_EQ(zeros, c.zeros_after);
}

INSTANTIATE_TEST_SUITE_P(Rules, Adjudication,
    ::testing::Values(judge_case { "margin_600_plays_on", 10, 0, true, 600, 0, false, 600, 0 },
        judge_case { "margin_601_ends", 10, 0, true, 601, 0, true, 601, 0 },
        judge_case { "margin_minus_600_plays_on", 10, 0, true, -600, 0, false, -600, 0 },
        judge_case { "margin_minus_601_ends", 10, 0, true, -601, 0, true, -601, 0 },
        judge_case { "young_game_ignores_zeros", 39, 0, false, 0, 10, false, 0, 10 },
        judge_case { "young_game_ignores_drift", 39, 50, false, 50, 0, false, 50, 0 },
        judge_case { "tenth_zero_plays_on", 40, 0, true, 0, 9, false, 0, 10 },
        judge_case { "eleventh_zero_draws", 40, 0, true, 0, 10, true, 0, 11 },
        judge_case { "nonzero_restarts_count", 40, 0, true, 5, 10, false, 5, 0 },
        judge_case { "flat_scores_draw", 40, 50, false, 50, 0, true, 0, 0 },
        judge_case { "drift_10_draws", 40, 50, false, 60, 0, true, 0, 0 },
        judge_case { "drift_11_plays_on", 40, 50, false, 61, 0, false, 61, 0 },
        judge_case { "margin_before_drift", 40, 700, false, 700, 0, true, 700, 0 },
        judge_case { "full_history_draws", max_hist - max_plies - 1, 0, true, 5, 0, true, 0, 0 }),
    [](const ::testing::TestParamInfo<judge_case>& i) { return std::string(i.param.label); });

TEST(SelfPlayResult, FollowsSideAndSign)
{
    EXPECT_STREQ(selfplay_result(c_white, 700), "1-0");
    EXPECT_STREQ(selfplay_result(c_black, 700), "0-1");
    EXPECT_STREQ(selfplay_result(c_white, -1), "0-1");
    EXPECT_STREQ(selfplay_result(c_black, -1), "1-0");
    EXPECT_STREQ(selfplay_result(c_white, 0), "1/2-1/2");
    EXPECT_STREQ(selfplay_result(c_black, 0), "1/2-1/2");
}

namespace {

std::string tags(const std::string& result)
{
    return "[Event \"Self Play Test\"]\n[Site \"zorq\"]\n[Date \"????.??.??\"]\n"
           "[Round \"?\"]\n[White \"ZORQ\"]\n[Black \"ZORQ\"]\n[Result \""
        + result + "\"]\n[ECO \"\"]\n\n";
}

// A line of move text: four full moves, each "N. white black " (fewer, and a
// last one of White's alone, on a game's last line).
bool moves_line(const std::string& line, bool last)
{
    if (line.empty()) return last;
    if (line.back() != ' ' || line.find("  ") != std::string::npos) return false;
    std::vector<std::string> w;
    std::stringstream ss(line);
    for (std::string t; ss >> t;) w.push_back(t);
    for (std::size_t i = 0; i < w.size(); i += 3)
        if (w[i].size() < 2 || w[i].back() != '.'
            || w[i].find_first_not_of("0123456789") != w[i].size() - 1)
            return false;
    return last ? w.size() < 12 && w.size() % 3 != 1 : w.size() == 12;
}

std::string play_from(int games, const char* fen, std::string* out = nullptr)
{
    ::testing::internal::CaptureStdout();
    playself_from(games, fen);
    std::fflush(stdout);
    const std::string o = ::testing::internal::GetCapturedStdout();
    if (out) *out = o;
    return slurp("games.pgn");
}

} // namespace

// A clear win for the side to move ends the game before any move is written.
TEST_F(Scratch, SelfPlayWinningScoreEndsAtOnce)
{
    std::string out;
    EXPECT_EQ(play_from(2, "6k1/8/8/3q4/8/8/8/Q2R2K1 w - -", &out),
        tags("1-0") + "1-0\n\n\n" + tags("1-0") + "1-0\n\n\n");
    EXPECT_EQ(out.find("\033[2J"), std::string::npos) << "no screen clearing into a file";
    EXPECT_EQ(play_from(1, "q2r2k1/8/8/8/3Q4/8/8/6K1 b - -"), tags("0-1") + "0-1\n\n\n");
}

// No move for the side to move stops all play: the game is written with the
// unknown result "*", and no further game starts.
TEST_F(Scratch, SelfPlayStopsWithoutToken)
{
    std::string out;
    EXPECT_EQ(play_from(3, "7K/5q2/6k1/8/8/8/8/8 w - -", &out), tags("*") + "*\n\n\n");
    EXPECT_NE(out.find("\aBad move from think  \n"), std::string::npos);
}

// Whole games from the initial position: tag sections with the result, four
// full moves a line, move numbers from 1, the same result token after the last
// written move, and every move legal in turn and written in standard notation.
// A fixed seed fixes the book's choices, so the games are the same on every run.
TEST_F(Scratch, SelfPlayGamesAreWellFormed)
{
    std::srand(12345);
    playself(2);
    const std::string pgn = slurp("games.pgn");
    std::size_t pos = 0;
    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE("game " + std::to_string(game + 1));
        const std::size_t tag = pgn.find("[Result \"", pos);
        ASSERT_NE(tag, std::string::npos);
        const std::string result = pgn.substr(tag + 9, pgn.find('"', tag + 9) - tag - 9);
        EXPECT_TRUE(result == "1-0" || result == "0-1" || result == "1/2-1/2") << result;
        const std::string head = tags(result);
        ASSERT_EQ(pgn.compare(pos, head.size(), head), 0) << pgn.substr(pos, 300);
        pos += head.size();
        const std::size_t end = pgn.find("\n\n\n", pos);
        ASSERT_NE(end, std::string::npos);
        std::string text = pgn.substr(pos, end - pos);
        pos = end + 3;

        const std::size_t cut = text.find_last_of(" \n");
        const std::string token = cut == std::string::npos ? text : text.substr(cut + 1);
        EXPECT_EQ(token, result);
        text.resize(cut == std::string::npos ? 0 : cut + 1);

        const auto lines = lines_of(text + (text.empty() || text.back() == '\n' ? "" : "\n"));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const bool last = i + 1 == lines.size() && text.back() != '\n';
            EXPECT_TRUE(moves_line(lines[i], last)) << "line " << i + 1 << ": " << lines[i];
        }

        // Replay the text: numbers in order, every move found in the list.
        board.setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
        std::stringstream words(text);
        int number = 0, half = 0;
        for (std::string w; words >> w;) {
            if (w.back() == '.') {
                EXPECT_EQ(std::stoi(w), ++number);
                EXPECT_EQ(half % 2, 0);
                continue;
            }
            bool found = false;
            for (int i = tree.first[ply - 1]; i < tree.first[ply] && !found; ++i) {
                cMOVE m = tree.movestack[i];
                char san[std_san_max];
                if (to_std_san(m, san) && w == san && board.domove(&m)) found = true;
            }
            ASSERT_TRUE(found) << "move " << half + 1 << " " << w;
            ply = 1;
            tree.gen();
            ++half;
        }
        EXPECT_GT(half, 0);
    }
    EXPECT_EQ(pos, pgn.size());
}

namespace {

// The independent PGN reader, looked for on the path and where the
// distribution puts it; empty when it is not installed.
std::string pgn_reader()
{
    if (FILE* p = popen("command -v pgn-extract 2>/dev/null", "r")) {
        char path[512] = "";
        const bool got = std::fgets(path, sizeof path, p) != nullptr;
        pclose(p);
        std::string s = got ? path : "";
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        if (!s.empty()) return s;
    }
    return std::filesystem::exists("/usr/games/pgn-extract") ? "/usr/games/pgn-extract" : "";
}

// Per game of our file: the Result tag and the number of half-moves written.
struct game_text {
    std::string result;
    int plies = 0;
};

std::vector<game_text> our_games(const std::string& pgn)
{
    std::vector<game_text> games;
    std::stringstream ss(pgn);
    for (std::string line; std::getline(ss, line);) {
        if (line.rfind("[Result \"", 0) == 0) {
            games.push_back({ line.substr(9, line.size() - 11), 0 });
        } else if (!line.empty() && line[0] != '[' && !games.empty()) {
            std::stringstream words(line);
            for (std::string w; words >> w;)
                if (w.back() != '.' && w != games.back().result) ++games.back().plies;
        }
    }
    return games;
}

// The book's moves for the board's position, as coordinate text; none when the
// position is not in the book either way round.
std::vector<std::string> book_moves()
{
    CBookPos pos, flipped;
    build_bookpos(&pos);
    bool mirrored = false;
    int k = book.find(book.bookkey(&pos));
    if (!k) {
        flip_bookpos(&pos, &flipped);
        k = book.find(book.bookkey(&flipped));
        mirrored = true;
    }
    std::vector<std::string> out;
    if (!k) return out;
    for (int i = 0; i < book_slots && bk_default_book[k].move[i]; ++i) {
        int m = bk_default_book[k].move[i];
        if (mirrored)
            m = bookmove(book_mirror(m & 63), book_mirror((m >> 6) & 63), (m >> 12) & 7);
        char text[8];
        bookmove_text(m, text);
        for (char* c = text; *c; ++c) *c = static_cast<char>(std::tolower(*c));
        out.push_back(text);
    }
    return out;
}

} // namespace

// Seeded games, among them castling and a draw, read back by an independent PGN
// reader: every game read without a complaint and with the moves we wrote.
TEST_F(Scratch, SelfPlayGamesReadByPgnReader)
{
    const std::string reader = pgn_reader();
    ASSERT_FALSE(reader.empty()) << "pgn-extract not found: install the pgn-extract package";
    std::srand(3);
    ::testing::internal::CaptureStdout();
    playself(6);
    ::testing::internal::GetCapturedStdout();
    const std::string pgn = slurp("games.pgn");
    const auto ours = our_games(pgn);
    ASSERT_EQ(ours.size(), 6u);
    ASSERT_NE(pgn.find("O-O"), std::string::npos) << "the games should hold a castling";
    ASSERT_NE(pgn.find("[Result \"1/2-1/2\"]"), std::string::npos) << "the games should hold a draw";

    const std::string cmd = "'" + reader + "' --plycount -o read.pgn games.pgn 2> report.txt";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (const std::string& l : lines_of(slurp("report.txt"))) {
        const bool plain = l == "Processing games.pgn" || l.rfind("ZORQ - ZORQ", 0) == 0
            || l == "6 games matched out of 6.";
        EXPECT_TRUE(plain) << "reader says: " << l;
    }
    std::vector<game_text> read;
    for (const std::string& l : lines_of(slurp("read.pgn"))) {
        if (l.rfind("[Result \"", 0) == 0) read.push_back({ l.substr(9, l.size() - 11), 0 });
        if (l.rfind("[PlyCount \"", 0) == 0 && !read.empty())
            read.back().plies = std::stoi(l.substr(11));
    }
    ASSERT_EQ(read.size(), ours.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        EXPECT_EQ(read[i].plies, ours[i].plies) << "game " << i + 1;
        EXPECT_EQ(read[i].result, ours[i].result) << "game " << i + 1;
    }
}

// A young game takes its moves from the book: replayed, every early move of a
// position the book holds is one of the book's moves, and the first is one.
TEST_F(Scratch, SelfPlayOpensFromTheBook)
{
    std::srand(777);
    ::testing::internal::CaptureStdout();
    playself(1);
    ::testing::internal::GetCapturedStdout();
    std::stringstream words(slurp("games.pgn").substr(slurp("games.pgn").find("\n\n") + 2));
    board.setup(start_fen);
    int from_book = 0;
    for (std::string w; words >> w && board.hist.count <= book_ply_limit;) {
        if (w.back() == '.') continue;
        const std::vector<std::string> choices = book_moves();
        cMOVE played = no_move;
        for (int i = tree.first[ply - 1]; i < tree.first[ply]; ++i) {
            char san[std_san_max];
            if (to_std_san(tree.movestack[i], san) && w == san) played = tree.movestack[i];
        }
        ASSERT_NE(played.to, no_square) << w;
        if (choices.empty()) break;   // out of the book: the search takes over
        char coord[6] = { static_cast<char>('a' + file_of(played.from)),
            static_cast<char>('8' - row_of(played.from)), static_cast<char>('a' + file_of(played.to)),
            static_cast<char>('8' - row_of(played.to)), 0, 0 };
        EXPECT_NE(std::find(choices.begin(), choices.end(), std::string(coord)), choices.end())
            << "ply " << board.hist.count << ": " << w;
        ++from_book;
        ASSERT_TRUE(board.domove(&played));
        ply = 1;
        tree.gen();
    }
    EXPECT_GE(from_book, 4);
}
