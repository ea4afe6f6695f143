// Standard algebraic notation, for files other programs read (PGN) and for the
// best-move fields of test suites. The engine's own short text is to_san.
#pragma once

#include "board/board.h"

// Longest standard text with its NUL: piece, file and rank of the origin, "x",
// the square, "=Q" and a mark fit well inside this.
constexpr int std_san_max = 16;

// Writes m in standard notation (O-O, disambiguation among legal moves only,
// "+" or "#") for the current position and ply list. 0 and the empty text when
// m is not a legal move of that list. Makes and takes back moves; the lists of
// the plies above the current one are overwritten.
int to_std_san(const cMOVE& m, char* out);

// Whether the standard-notation token (check marks, "!" and "?" ignored; O-O
// also as 0-0; promotions as e8=Q or e8Q) names the move m of the current
// position. Reads only the board, so it is safe between search iterations.
bool san_names_move(const char* token, int len, const cMOVE& m);

// The moves a best-move field names in a position. Standard notation names
// one move: a blank-separated token that fits exactly one legal move names it,
// a token that fits none or several names nothing.
struct cBMMOVES {
    static constexpr int max_moves = 64;   // far more than any field lists
    cMOVE moves[max_moves];
    int count = 0;

    bool names(const cMOVE& m) const;
};

// The field read against list[0..n), the moves of the current position (only
// the legal ones count). Makes and takes back moves; the lists of the plies
// above the current one are overwritten.
cBMMOVES read_bm_field(const char* field, const cMOVE* list, int n);
// The same against the current ply's list, which it builds.
cBMMOVES read_bm_field(const char* field);
