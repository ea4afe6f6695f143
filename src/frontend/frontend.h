// Command front end: start-up, the command loop, the engine's turn and the
// position and diagnostic commands.
#pragma once

#include <climits>
#include <cstdint>

#include "board/board.h"
#include "board/ticks.h"

// ---------------------------------------------------------------- constants

enum { console_mode = 0, winboard_mode = 1, xboard_mode = 2, suite_mode = 3 };

constexpr const char* start_fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
constexpr const char* usage_line = "usage: zorq [winboard/xboard] [person.ini] [testsuite seconds]";

constexpr int line_max = 255;             // longest command line; a longer one is refused
constexpr tick_t fixed_depth_time = 1073741823;   // "sd": no practical time limit
constexpr int default_idepth = 60;
constexpr int suite_max_idepth = 60;

// computer_side values besides the two colours.
constexpr int no_side_request = -1;   // no "white"/"black" waiting to be settled
constexpr int side_none = 2;     // force, start, after an illegal move
constexpr int side_ended = 6;    // after a game result

// The engine's turn.
constexpr int sudden_death_divisor = 30;
constexpr int resign_score = -700;
constexpr int draw_offer_max = 499;
constexpr int draw_offer_history = 80;
constexpr int mate_in_one = 9999;
// Kept back from the clock of a level for the engine's and the interface's
// latency: no move's budget and overtime together reach the whole clock.
constexpr tick_t clock_reserve = 250;
// Kept back besides for every further own move before a move-count control:
// each move costs some time beyond its budget (the first iteration, the clock
// looks, the pipes), and the moves after a long one must still be playable.
constexpr tick_t move_latency = 100;

// The game may grow only while a full-depth search still fits the history on
// top of it: a search adds at most one record per ply, up to max_plies, and
// 6 records of slack keep a search started at the limit clear of the end.
constexpr int game_move_limit = max_hist - max_plies - 6;

// "hash" and "phash" sizes in kilobytes; one kilobyte holds 64 entries.
constexpr int hash_kb_min = 16;
constexpr int hash_kb_max = 262144;

// Deepest "perft" and "search" the move lists and history hold.
constexpr int diag_depth_max = 60;
constexpr tick_t diag_search_time = 10000;   // "search": its deadline in ticks

// -------------------------------------------------------------------- types

// The game settings: locals of winboard() handed to the engine's turn and the
// commands, lost when the loop returns.
struct cLOOPSTATE {
    int computer_side = side_none;
    // The side "white"/"black" asked to be on move, settled when the position
    // is next used, so that a pair which cancels leaves the game untouched.
    int side_request = no_side_request;
    int side_before_request = side_none;   // computer_side to restore when refused
    tick_t max_time = 60;
    tick_t opponents_time = 0;
    int search_depth = default_idepth;
    int level_moves = 0;
    int level_base = 0;
    int level_increment = 0;
    int moves_remaining = 0;
    // The level clock follows the game, not a count of its own: the half-moves
    // played before the board's record began (a side switch or "flip" starts
    // the record afresh while the game goes on), and the game's half-move at
    // which "level" started counting. Takebacks, refused moves and moves in
    // force mode cannot put it out of step. Half-moves are numbered as the
    // interfaces number them: a game set up with Black to move counts as begun
    // a half-move earlier with White to move, so its start is half-move 1
    // (`first_ply`), and White's first control comes after its own ninth move.
    int plies_before_record = 0;
    int level_start_ply = 0;
    int first_ply = 0;
    bool use_book = true;
    bool xboard = false;   // the interface announced itself: protocol time units
    cMOVE loop_move;
    char input_line[line_max + 1] = {};
    char command_word[line_max + 1] = {};
    int command_number = 0;
};

// ---------------------------------------------------------------- functions

// Start-up (frontend/startup.cpp).
void init_tables();
void size_hash_tables();

// The command loop (frontend/winboard.cpp); returns on "bye", end of input or
// a refused engine move.
void winboard();

// One engine turn (frontend/engineturn.cpp); false when the loop must end.
bool engine_turn(cLOOPSTATE& s);
// The half-move the game stands at, in the interfaces' numbering (first_ply
// at the start position).
int game_plies(const cLOOPSTATE& s);
// A new game (or set-up position): its clock counts from here.
void start_game_count(cLOOPSTATE& s);
// The side to move changed without a move ("white"/"black", "flip") and the
// board's record started afresh: the game's count goes on from `plies`, the
// half-move it stood at. Before the game's first move the position counts as
// one set up afresh, numbered for its new side to move.
void carry_game_count(cLOOPSTATE& s, int plies);
// In a level mode, moves_remaining from the game: 2 x level_moves less the
// half-moves played since "level", counted round each control.
void sync_level_clock(cLOOPSTATE& s);
// After every move the loop makes: back to the root and a fresh move list.
void after_move();
// The four coordinate characters of a move into out (5 characters with the
// terminator); no promotion letter.
void coord_text(const cMOVE& m, char* out);

// Position and diagnostic commands (frontend/commands.cpp).
// False when the text is refused (the position and its history kept).
bool cmd_setboard(const char* args);
void cmd_fen();
void cmd_flip();
void cmd_undo();
void cmd_remove();
void cmd_list();
void cmd_phist();
void cmd_eval();
void cmd_perft(int depth);
void cmd_search(int depth);
void cmd_zobrist();
void cmd_hash(int kbytes);
void cmd_phash(int kbytes);

// Argument reading in the manner of sscanf, bounded (frontend/scan.cpp).
// Reads one decimal int at p (after blanks); false, target untouched, when
// there is none or it lies outside int.
bool scan_int(const char*& p, int& target);
// The same for the time values: a number outside int is still read whole and
// comes out as INT_MIN or INT_MAX, so an absurd clock plays as a very long one
// instead of leaving the old value without a word.
bool scan_int_capped(const char*& p, int& target);
// Reads one blank-free token of at most cap - 1 characters; false when there
// is none or it does not fit.
bool scan_token(const char*& p, char* out, int cap);
// Saturating arithmetic for values the user sets.
int sat_mul(int a, int b);
int sat_add(int a, int b);
