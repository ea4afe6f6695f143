// Position and move rules: the vocabulary every subsystem shares.
#pragma once

#include "board/live_assert.h"

#include "board/constants.h"   // encodings and fixed tables
#include "board/eval_scratch.h" // the evaluation's scratch members of the board
#include "board/types.h"       // squares, moves, history, board, move lists
#include "board/globals.h"     // the position's globals and start-up tables
#include "board/movegen.h"     // generators, move text, perft, evasion filter
