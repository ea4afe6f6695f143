// Position and move rules: the vocabulary every subsystem shares.
#pragma once

#include <cstdint>

#include "board/live_assert.h"

// ---------------------------------------------------------------- constants

// Squares are 0x88 indices, row 0 = rank 8 (a8 = 0, h1 = 0x77).
constexpr int no_square = 0x88;
constexpr int no_slot = 16;

constexpr bool onboard(int sq) { return (sq & 0x88) == 0; }
constexpr int row_of(int sq) { return sq >> 4; }
constexpr int file_of(int sq) { return sq & 7; }

enum { c_white = 0, c_black = 1, c_none = 2 };

enum { pt_king = 0, pt_queen, pt_rook, pt_bishop, pt_knight, pt_pawn, pt_empty };

enum {
    mt_capture = 0,
    mt_ep,
    mt_capture_q,
    mt_push_q,
    mt_castle_short,
    mt_castle_long,
    mt_quiet,
    mt_push,
    mt_double,
    mt_capture_r,
    mt_capture_b,
    mt_capture_n,
    mt_push_r,
    mt_push_b,
    mt_push_n,
    mt_none
};

enum {
    castle_wk = 1,
    castle_wq = 2,
    castle_bk = 4,
    castle_bq = 8,
    castled_wk = 0x10,
    castled_wq = 0x20,
    castled_bk = 0x40,
    castled_bq = 0x80
};

constexpr bool is_capture_type(int t) { return t == 0 || t == 1 || t == 2 || (t >= 9 && t <= 11); }

// Piece bit of the man of colour c in list slot `slot`: white bits 0-15, black 16-31.
constexpr unsigned pbit(int c, int slot) { return ((0x8001u << c) & 0x10001u) << slot; }

inline constexpr int delta[16] = { -17, -15, 17, 15, -1, -16, 1, 16,
                                   -18, -33, -31, -14, 18, 33, 31, 14 };
inline constexpr unsigned mask[2] = { 0xFFFF0000u, 0x0000FFFFu };
inline constexpr int matval[8] = { 0, 975, 500, 325, 325, 100, 0, 0 };
inline constexpr int capval[8] = { 0, 975, 500, 325, 325, 100, 0, 0 };
inline constexpr int forceval[8] = { 0, 12, 5, 3, 3, 0, 0, 0 };

// A 128-entry table indexed by 0x88 square, built at compile time.
struct sqtable {
    int v[128];
    constexpr int operator[](int sq) const { return v[sq]; }
};

constexpr sqtable make_castlemask()
{
    sqtable t{};
    for (int sq = 0; sq < 128; ++sq) t.v[sq] = onboard(sq) ? 0xFF : 0;
    t.v[0x00] = 0xF7;   // a8: black long
    t.v[0x04] = 0xF3;   // e8: both black rights
    t.v[0x07] = 0xFB;   // h8: black short
    t.v[0x70] = 0xFD;   // a1: white long
    t.v[0x74] = 0xFC;   // e1: both white rights
    t.v[0x77] = 0xFE;   // h1: white short
    return t;
}

// 1 on the seventh rank of either colour (rows 1 and 6).
constexpr sqtable make_p27()
{
    sqtable t{};
    for (int f = 0; f < 8; ++f) t.v[0x10 + f] = t.v[0x60 + f] = 1;
    return t;
}

inline constexpr sqtable castlemask = make_castlemask();
inline constexpr sqtable p27 = make_p27();
static_assert(castlemask[0x74] == 0xFC && castlemask[0x08] == 0 && castlemask[0x44] == 0xFF);
extern const std::uint64_t random_numbers[1024];

// -------------------------------------------------------------------- types

struct cSQUARE {
    int color = c_none;
    int type = pt_empty;
    int index = no_slot;
};

struct cMOVE {
    std::uint8_t from = no_square;
    std::uint8_t to = no_square;
    std::uint8_t type = mt_none;
    int score = 0;

    // Writes the move's SAN text; 0 when it is not in the current list.
    int to_san(char* out);
};

struct cHISTENTRY {
    cMOVE move;
    cSQUARE captured;
    int fifty = 0;
    std::uint64_t key = 0;
    unsigned affected = 0;
    int castle = 0;
    int enpassant = 0;
    int balance = 0;
};

constexpr int max_hist = 640;

struct cGAMEHIST {
    cHISTENTRY entries[max_hist];
    int count = 1;

    void push(cMOVE* m, cSQUARE captured, unsigned affected);
};

class cBOARD {
public:
    // ---- position
    cGAMEHIST hist;
    cSQUARE squares[128];
    unsigned attacks[128] = {};
    int plist[2][16] = {};
    int material[2] = {};

    // ---- evaluation scratch (written and read only by the evaluation)
    int eval_plus[2] = {};
    int eval_minus[2] = {};
    int pcount[2][6] = {};
    int majors[2] = {};
    int minors[2] = {};
    int wpawn_back[10] = {};
    int bpawn_back[10] = {};
    int wpawn_front[10] = {};
    int bpawn_front[10] = {};
    std::uint8_t passed_files[2] = {};
    int attack_lines[2] = {};
    int attack_near[2] = {};
    int defend_near[2] = {};
    int undeveloped[2] = {};
    int threat2[2] = {};
    int threat1[2] = {};
    unsigned pmask[2][6] = {};
    unsigned minor_mask[2] = {};

    // ---- set-up and text
    void setup(const char* fen);
    void buildepd(char* out);
    void display();

    // ---- attack maps
    void setaffected(int sq, int color, int type, unsigned bit);
    void clraffected(int sq, int color, int type, unsigned bit);
    void set_all(unsigned bits);
    void clear_all(unsigned bits);
    void redraw_attacks();   // every map from scratch, as set-up draws them
    int incheck();

    // ---- making and taking back moves
    int domove(cMOVE* m);
    void unmove();

    // ---- consistency
    int isok();

    // ---- evaluation
    int evaluate();
    void pre_eval();
    int find_pawn();       // square of a pawn, side's list first; no_square if none
    void eval_pawns();     // pawn structure via the pawn hash, passed-pawn terms, scaling
    int material_balance();               // side's view, on the counts evaluate made
    int low_force_halving(int score);     // on the counts evaluate made
    int eval_pawn_race(int sq);
    void eval_pieces();
    void eval_king_safety();
};

// Move lists of every ply in one stack, plus the ply's hash move and killers.
constexpr int max_moves = 3072;
constexpr int max_lists = 96;
constexpr int max_plies = 64;

constexpr int hash_move_score = 1000000;
constexpr int killer1_score = 158;
constexpr int killer2_score = 148;

class cMOVELIST {
public:
    cMOVE hashmove[max_plies];
    cMOVE killer1[max_plies];
    cMOVE killer2[max_plies];
    cMOVE movestack[max_moves];
    int first[max_lists] = {};   // list of ply p is movestack[first[p-1] .. first[p])

    void gen();
    void gencap();
    void addmove(int from, int to, int type, int score);
};

// ------------------------------------------------------------------ globals
// Defined in board/board.cpp.

extern cBOARD board;
extern int side, xside;
extern int castle;
extern int enpassant;
extern int fifty;
extern int move50;
extern std::uint64_t key;
extern int ply;
extern int force[2];
extern const cMOVE no_move;
extern cMOVELIST tree;
extern char buffer[256];   // shared scratch text (ini reader, command loop)

// Key and relation tables, built at start-up.
extern std::uint64_t zcastle[16];
extern std::uint64_t zenpassant[128];
extern std::uint64_t zobrist[12][128];
// zobrist regrouped for the key scans: [on-board square a8..h1 as 0..63]
// [colour * 8 + type], 0 for every empty or impossible record, so that a scan
// takes one table load per square without a branch (filled by init_key_tables).
extern std::uint64_t zsquare[64][24];
extern int pseudoe[256];
extern int manhattan[256];

// ---------------------------------------------------------------- functions

std::uint64_t rand64();
std::uint64_t hash();
void init_key_tables();   // zcastle, zenpassant, zobrist in their fixed draw order
void init_pseudoe();
void init_manhattan();

// Whether the position the last setup() built is one the engine can hold: exactly
// one king per colour, at most 15 other men and 8 pawns per colour, no pawn on its
// first or last rank, and the side not to move not in check (board/setup.cpp).
bool position_is_legal();

inline int cBOARD::incheck() { return (attacks[plist[side][0]] & mask[side]) != 0; }

// ------------------------------------- generators, move text, perft, evasions
// (board/generators.cpp, movetext.cpp, perft.cpp)

// One man's pseudo-legal moves, appended to the current ply's list.
void genwp(int sq);
void genbp(int sq);
void genwb(int sq);
void genbb(int sq);
void genwr(int sq);
void genbr(int sq);
void genwq(int sq);
void genbq(int sq);
void genwk(int sq);
void genbk(int sq);
void genknight(int sq);   // the knight rule of gen, for the man on sq

// Coordinate text (e2e4, e7e8q) to the matching move of the current ply's list.
bool s2move(const char* s, cMOVE& m);

// Leaves of the legal-move tree `depth` plies down (a negative depth counts as 0);
// -1 when the depth is more than the list bounds above this ply can hold.
std::int64_t perft(int depth);

// Relation of sq to the side to move's king: 0 none, 1 same line, 2 knight jump.
inline int onking(int sq) { return pseudoe[board.plist[side][0] + 128 - sq]; }

// Check-evasion filter, skipping form, for a side to move that is in check: true
// when m cannot end the check and is passed over (king moves never are).
inline bool evasion_filter(const cMOVE& m)
{
    if (board.squares[m.from].type == pt_king) return false;
    const int r = onking(m.to);
    return r == 0 || (r == 2 && !is_capture_type(m.type));
}

// In-place form: reduces the current ply's list to its legal moves (when in check
// the filter first), sets first[ply] to the new end, returns how many remain.
int evasion_filter_inplace();
