// Shared test fixture: start-up tables once per process, positions set up with
// the engine's own checks, and comparisons that name what differs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "board/board.h"

// Builds the start-up tables (key tables, pseudoe, manhattan, and the evaluation
// tables) once per process; later calls do nothing.
void build_tables();

// Every attack map against a recomputation from scratch; names the first square
// that differs. Leaves the board as it found it.
::testing::AssertionResult attacks_match();

// Everything a move and its take-back must restore.
struct position_snapshot {
    cSQUARE squares[128];
    unsigned attacks[128];
    int plist[2][16];
    int material[2];
    int force[2];
    int castle, enpassant, fifty, side, xside, ply, count;
    std::uint64_t key;

    static position_snapshot take();
};

// Field by field; the index of an empty square is not compared.
::testing::AssertionResult same_position(const position_snapshot& a, const position_snapshot& b);

// Fixture for tests that work on the global board. set() sets the position up,
// checks that it is one the engine can hold and that isok() is 0, and adds the
// FEN to every later failure message of the test (a later set() replaces it).
class BoardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { build_tables(); }
    void SetUp() override { build_tables(); }

    void set(const std::string& fen);

    std::string fen_;

private:
    std::unique_ptr<::testing::ScopedTrace> trace_;
};

// The same for value-parameterised tests (TEST_P).
template <class T>
class BoardTestP : public BoardTest, public ::testing::WithParamInterface<T> {};
