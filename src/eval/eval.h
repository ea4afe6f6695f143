// Static evaluation: tables, parameters, the pawn hash.
#pragma once

#include <cstdint>

#include "board/board.h"

// ---------------------------------------------------------------- constants

// The evaluation never leaves this band, so it is never read as a mate score.
constexpr int eval_bound = 9699;

constexpr std::uint64_t default_pawn_hash_mask = 65535;

// The force of a full set of pieces (queen, two rooks, two bishops, two knights).
constexpr int full_force = 34;

// Passed-pawn bonus by the pawn's rank from its own side, less one.
inline constexpr int passed_pawn[8] = { 0, 8, 16, 32, 60, 120, 160, 0 };

// -------------------------------------------------------------------- types

struct cPAWNENTRY {
    std::uint32_t key;
    std::int16_t minus[2];
    std::int16_t passed[2];
    std::uint8_t passed_files[2];
};
static_assert(sizeof(cPAWNENTRY) == 16);

// Pawn-structure cache: a flat power-of-two array indexed by the pawn key.
class cPHASHTABLE {
public:
    cPAWNENTRY* table = nullptr;
    std::uint64_t size_mask = 0;

    cPHASHTABLE();
    ~cPHASHTABLE();
    cPHASHTABLE(const cPHASHTABLE&) = delete;
    cPHASHTABLE& operator=(const cPHASHTABLE&) = delete;

    // n is the number of entries less one and must be 2^k - 1.
    void resize(std::uint64_t n);
    void clear();
};

// ------------------------------------------------------------------ globals

// Tables, built at start-up (init_king_safe, init_pcsq) and read-only after.
extern int pcsq[6][2][128];   // piece-square values by type, colour, square
extern int king_safe[256];    // king danger count -> penalty

extern cPHASHTABLE phashtable;

// The 43 ini parameters, in file order (defined in eval/params.cpp).
extern std::uint32_t main_hash_entries;
extern std::uint32_t pawn_hash_entries;
extern int ks_defect;
extern int ks_exponent;
extern int ext_base;
extern int ext_check;
extern int ext_p27th;
extern int ext_mate;
extern int ext_1reply;
extern int ext_recap;
extern int max_pos_value;
extern int max_pos_gain;
extern int forked_piece;
extern int hanging_piece;
extern int premature_queen;
extern int rook_restricted;
extern int rook_trapped;
extern int rook_on_7th;
extern int rook_connected;
extern int rook_on_open;
extern int rook_on_hopen;
extern int rook_behind_passed;
extern int bishop_trapped;
extern int bishop_restricted;
extern int bishop_pair;
extern int space;
extern int isolated_pawn;
extern int doubled_pawn;
extern int immobile_pawn;
extern int weak_pawn;
extern int end_pawn;
extern int unmoved_piece;
extern int kings2war;
extern int shield0;
extern int shield1;
extern int shield2;
extern int shield3;
extern int shield4;
extern int shield5;
extern int shield6;
extern int ropenbyking;
extern int rhopenbyking;
extern int no_escape;

// ---------------------------------------------------------------- functions

// Start-up builders, called in this order by the table-building step.
void init_king_safe();
void init_pcsq();             // king, queen, bishop and knight rows
int check_pcsq_symmetry();    // prints "type square" per asymmetric pair; returns their count

// Range of every int parameter in a file. The weights enter the evaluation's
// sums at most a few hundred times over (piece counts, threat levels up to 10,
// development counts), so at this size no sum comes near the int limit.
constexpr int param_min = -10000;
constexpr int param_max = 10000;

// Reads the 43 parameters by position; 0 when the file will not open.
int read_ini_file(const char* name);

// A passed-pawn total shrinks as the opponent's force grows (to 3/4 at full force).
constexpr int passed_scaled(int p, int opponent_force)
{
    return p + (opponent_force * p) / (-4 * full_force);
}

// King moves between two squares.
inline int king_distance(int a, int b) { return manhattan[128 + a - b]; }

// Square on the same file with the row mirrored (rank 1 <-> rank 8).
constexpr int mirror_sq(int sq) { return (sq & 7) + 0x70 - (sq & 0xF0); }
