// Self-play: the engine plays games against itself into "games.pgn", each game
// ended by adjudication; and the score-drift sum the draw offer shares.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "board/board.h"
#include "board/san.h"
#include "book/book.h"
#include "frontend/frontend.h"
#include "frontend/testbench.h"
#include "frontend/testbench_internal.h"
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
    if (score == 0) return "1/2-1/2";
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

void playself(int games) { playself_from(games, start_fen); }

// Plays the games (see testbench.h). Per move: 1. book or search; 2. the
// adjudication rules, judged before the move is written; 3. write, make, list.
// A game is written whole once its result is known, since the Result tag
// stands before the moves.
void playself_from(int games, const char* fen)
{
    std::FILE* pgn = std::fopen("games.pgn", "w");
    bool stopped = false;

    for (int game = 0; game < games && !stopped; ++game) {
        board.setup(fen);
        std::string moves;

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

            // A move the board would refuse has no standard text: the game
            // ends there as on a refused move, with nothing written for it.
            char san[std_san_max];
            if (!to_std_san(m, san)) break;
            if (index & 1) moves += std::to_string(index / 2) + ". ";
            moves += san;
            moves += (index - 3) % 8 == 7 ? " \n" : " ";

            if (!board.domove(&m)) break;
            tree.gen();
            ++index;
        }
        // A stopped game has no result: "*" in the tag and after the moves.
        const char* result = stopped ? "*" : selfplay_result(side, score);
        if (pgn) {
            std::fprintf(pgn,
                         "[Event \"Self Play Test\"]\n"
                         "[Site \"zorq\"]\n"
                         "[Date \"????.??.??\"]\n"
                         "[Round \"?\"]\n"
                         "[White \"ZORQ\"]\n"
                         "[Black \"ZORQ\"]\n"
                         "[Result \"%s\"]\n"
                         "[ECO \"\"]\n"
                         "\n"
                         "%s%s\n\n\n",
                         result, moves.c_str(), result);
            std::fflush(pgn);
        }
    }
    if (pgn) std::fclose(pgn);
}
