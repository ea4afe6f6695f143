// Self-play: the engine plays games against itself into "games.pgn", each game
// ended by adjudication; and the score-drift sum the draw offer shares.
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "board/board.h"
#include "book/book.h"
#include "frontend/testbench.h"
#include "search/search.h"

namespace {

// Games stop short of the last history records, so that a search from the
// game's end still has room for its deepest line.
constexpr int selfplay_hist_limit = max_hist - max_plies - 1;

// The console is cleared only when there is one: a file or a pipe has no screen.
void clear_console()
{
    if (isatty(STDOUT_FILENO)) {
        std::fputs("\033[2J\033[H", stdout);
        std::fflush(stdout);
    }
}

} // namespace

const char* selfplay_result(int mover, int score)
{
    if (score == 0) return "=-=";
    if ((score > 0) == (mover == c_white)) return "1-0";
    return "0-1";
}

bool selfplay_adjudicate(int& score, int& zeros)
{
    if (score > selfplay_win_margin || score < -selfplay_win_margin) return true;
    if (board.hist.count <= book_ply_limit) return false;
    zeros = score == 0 ? zeros + 1 : 0;
    if (zeros > selfplay_zero_limit) return true;
    if (score_drift(score) <= drift_limit) {
        score = 0;
        return true;
    }
    // A game that would outgrow the history is a draw.
    if (board.hist.count >= selfplay_hist_limit) {
        score = 0;
        return true;
    }
    return false;
}

int score_drift(int v)
{
    LIVE_ASSERT(board.hist.count > 18);
    const cHISTENTRY* e = board.hist.entries;
    const int c = board.hist.count;
    int sum = std::abs(v - e[c - 2].move.score);
    for (int j = 2; j < 18; j += 2) sum += std::abs(e[c - j].move.score - e[c - j - 2].move.score);
    return sum;
}

// The initial position without an en-passant field.
void playself(int games)
{
    playself_from(games, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq");
}

// Plays the games (see testbench.h). Per move: 1. book or search; 2. the
// adjudication rules, judged before the move is written; 3. write, make, list.
void playself_from(int games, const char* fen)
{
    std::FILE* pgn = std::fopen("games.pgn", "w");
    auto put = [pgn](const char* s) {
        if (pgn) std::fputs(s, pgn);
    };
    bool stopped = false;

    for (int game = 0; game < games && !stopped; ++game) {
        board.setup(fen);
        put("[Event \"Self Play Test\"]\n"
            "[Site \"zorq\"]\n"
            "[Date \"????.??.??\"]\n"
            "[Round \"?\"]\n"
            "[White \"ZORQ\"]\n"
            "[Black \"ZORQ\"]\n"
            "[Result \"\"]\n"
            "[ECO \"\"]\n"
            "\n");

        int index = 3;
        int zeros = 0;
        int score = 0;
        for (;;) {
            clear_console();
            board.display();

            cMOVE m;
            bool have = false;
            if (board.hist.count <= book_ply_limit) {
                char text[8] = "";
                GetBookM(text);
                if (text[0]) {
                    if (!s2move(text, m)) {
                        std::printf("\aBad Book Move! %s\n", text);
                        stopped = true;
                        break;
                    }
                    m.score = 0;
                    have = true;
                }
            }
            if (!have) m = think(selfplay_budget, 0, selfplay_depth, nullptr);
            if (m.from == no_square || m.to == no_square) {
                std::printf("\aBad move from think  \n");   // ends its line in the command loop
                std::fflush(stdout);
                stopped = true;
                break;
            }
            score = m.score;

            if (selfplay_adjudicate(score, zeros)) break;

            char text[160];
            int n = 0;
            if (index & 1) n = std::snprintf(text, sizeof text, "%d. ", index / 2);
            char san[64];
            m.to_san(san);
            std::snprintf(text + n, sizeof text - n, "%s %s", san,
                          (index - 3) % 8 == 7 ? "\n" : "");
            put(text);

            if (!board.domove(&m)) break;
            tree.gen();
            ++index;
        }
        if (stopped) break;
        put(selfplay_result(side, score));
        put("\n\n\n");
        if (pgn) std::fflush(pgn);
    }
    if (pgn) std::fclose(pgn);
}
