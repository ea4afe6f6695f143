// The one position and the board-state variables beside it.
#include "board/board.h"

cBOARD board;
int side = 0, xside = 0;
int castle = 0;
int enpassant = 0;
int fifty = 0;
int move50 = 100;
std::uint64_t key = 0;
int ply = 0;
int force[2] = { 0, 0 };
constinit const cMOVE no_move{};
cMOVELIST tree;
char buffer[256];

std::uint64_t zcastle[16];
std::uint64_t zenpassant[128];
std::uint64_t zobrist[12][128];
int pseudoe[256];
int manhattan[256];
