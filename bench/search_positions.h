// Positions of the search benchmark and of the regression signature: opening,
// middlegame, endgame and tactical, each searched from empty tables.
#pragma once

#include "board/ticks.h"

inline constexpr const char* search_positions[] = {
    // opening
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
    "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2",
    "rnbqkbnr/ppp1pppp/8/3p4/2PP4/8/PP2PPPP/RNBQKBNR b KQkq c3 0 2",
    // middlegame
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "r1bq1rk1/pp2bppp/2n2n2/3p4/3P4/2NB1N2/PP3PPP/R1BQ1RK1 w - - 0 10",
    "r2q1rk1/ppp2ppp/2n1bn2/2bpp3/4P3/2PP1N2/PP1NBPPP/R1BQ1RK1 w - - 0 8",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "3r1k2/4npp1/1ppr3p/p6P/P2PPPP1/1NR5/5K2/2R5 w - - 0 1",
    // tactical
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
    "5rk1/1ppb3p/p1pb4/6q1/3P1p1r/2P1R2P/PP1BQ1P1/5RKN b - - 0 1",
    "r1bq2rk/pp3pbp/2p1p1pQ/7P/3P4/2PB1N2/PP3PPR/2KR4 w - - 0 1",
    "1k1r4/pp1b1R2/3q2pp/4p3/2B5/4Q3/PPP2B2/2K5 b - - 0 1",
    "r5k1/5ppp/8/8/8/8/3R1PPP/3R2K1 w - - 0 1",
    // endgame
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/8 b - - 0 1",
    "8/8/3k4/8/3PK3/8/8/8 w - - 0 1",
    "1K1k4/1P6/8/8/8/8/r7/2R5 w - - 0 1",
    "3k4/8/8/8/8/8/2r5/1Q2K3 w - - 0 1",
    "8/5kp1/8/3b4/4P3/2B5/5KP1/8 w - - 0 1",
    "8/P6k/8/8/8/8/6p1/K7 w - - 0 1",
    "8/8/4k3/8/8/8/8/4K2R w K - 0 1",
};

// The second signature: a deeper search of two positions whose trees hold
// internal iterative deepening (inside its window and with both re-searches)
// and null moves answered by a reduced node search, plus one search whose
// deadline has already passed: its first iteration stops at the first clock
// look, is granted a one-tick overtime that is still past, and stops at the next
// look. Every part is decided by node counts alone, so the total is the same on
// any machine.
inline constexpr int deep_idepth = 5;

inline constexpr const char* deep_positions[] = {
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "5rk1/1ppb3p/p1pb4/6q1/3P1p1r/2P1R2P/PP1BQ1P1/5RKN b - - 0 1",
};

inline constexpr const char* overtime_position =
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
inline constexpr int overtime_budget = -1;   // ticks: spent before the search starts
inline constexpr int overtime_extra = 1;

// The easy move: Rxd5 wins the queen. A first search fills the table, so the
// second starts from the stored root score and only Rxd5 scores above its
// window in iteration 0. The second search runs on a clock that moves one tick
// at every reading, with a budget whose fifth is spent by the end of iteration
// 1, where the easy move then ends it: decided by readings, not by the machine.
inline constexpr const char* easy_position = "k7/8/8/3q4/8/8/3R4/K7 w - - 0 1";
inline constexpr int easy_fill_idepth = 3;
inline constexpr int easy_budget = 100;
inline tick_t easy_clock_now = 0;
inline tick_t easy_clock() { return ++easy_clock_now; }

