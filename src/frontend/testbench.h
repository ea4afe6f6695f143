// The engine's own test bench: EPD suite runs, the evaluation suite and self-play.
#pragma once

#include <cstdio>

// ---------------------------------------------------------------- constants

constexpr int suite_line_max = 383;      // longest suite line read as a position
constexpr int evalsuite_line_max = 4095; // longest evaluation-suite line
constexpr int evalsuite_name_max = 4095; // longest evaluation-suite file name

constexpr int book_ply_limit = 39;       // book asked while the history count is at most this
constexpr int selfplay_win_margin = 600; // a self-play score beyond +-600 ends the game
constexpr int selfplay_zero_limit = 10;  // more zero scores in a row than this draw the game
constexpr int drift_limit = 10;          // a score drift of at most this is a draw
constexpr int selfplay_budget = 6000;    // ticks per self-play search
constexpr int selfplay_depth = 1;        // highest iteration index of a self-play search

// ---------------------------------------------------------------- functions

// Runs the EPD suite in `file`: each "bm " position is searched with
// think(reg_time, 0, max_idepth, expected moves); a position is solved when the
// move found is one of the field's moves read as standard notation. Solved
// positions go to tests/right.epd, missed ones and the summary to
// tests/wrong.epd. Returns 0 when the suite cannot be opened or is one of those
// two files (which a run would erase), otherwise 1.
int run_suite(const char* file, int reg_time, int max_idepth);

// Writes the static evaluation, from white's view, of every position of the
// EPD file named by `name` to tests/evals.epd (one number per line); refuses
// to read tests/evals.epd itself.
void eval_suite(const char* name);

// Plays `games` games (1 to 255) of the engine against itself into "games.pgn",
// in standard PGN: standard notation, the result in its tag and after the moves.
void playself(int games);

// Judges the move about to be played in self-play, with `score` its score and
// `zeros` the game's run of zero scores: true when the game ends, with `score`
// then the score the result follows (0 for a draw).
bool selfplay_adjudicate(int& score, int& zeros);
// The result token for the side to move `mover` and the ending score.
const char* selfplay_result(int mover, int score);

// Sum of the nine absolute differences between v and the side to move's last
// nine scores in the history (records count-2, count-4, ... count-18).
// Only meaningful when the history count is above 18.
int score_drift(int v);

// Reads one line of a suite file into buf (capacity cap), without its line
// feed; false at the end of the file. A longer line is consumed to its end and
// flagged in too_long; a last line without a line feed is read like the others.
bool read_epd_line(std::FILE* f, char* buf, int cap, bool& too_long);
