// The records of the position, its history and the move lists.
#pragma once

#include <cstdint>

#include "board/constants.h"
#include "board/eval_scratch.h"

// One byte a field, padded to one 32-bit word: the 128 records fit in eight
// cache lines and a record is copied in one move. Every value the board keeps
// (and the off-range ones the consistency tests plant) fits a signed byte.
struct alignas(4) cSQUARE {
    std::int8_t color = c_none;
    std::int8_t type = pt_empty;
    std::int8_t index = no_slot;
    std::int8_t pad = 0;
};
static_assert(sizeof(cSQUARE) == 4);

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
    unsigned redrawn = 0;   // the men of `affected` whose maps domove withdrew and drew again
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

// The evaluation scratch comes from its own record (board/eval_scratch.h), so
// that the position's own members stand apart from it.
class cBOARD : public cEVALSCRATCH {
public:
    // ---- position
    cGAMEHIST hist;
    cSQUARE squares[128];
    unsigned attacks[128] = {};
    int plist[2][16] = {};
    int material[2] = {};

    // ---- set-up and text
    void setup(const char* fen);
    void buildepd(char* out);
    void display();

    // ---- attack maps
    void setaffected(int sq, int color, int type, unsigned bit);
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
