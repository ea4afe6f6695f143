// Making and taking back moves, generation order and scores, move text, bounds.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include "eval/eval.h"
#include "search/search.h"
#include "support/fixture.h"

namespace {

using Moves = BoardTest;

// The current ply's list entry named by coordinate text; no-move when absent.
cMOVE listed(const char* text)
{
    // Looks the move up in the list already generated for the current ply, so the returned entry
    // carries the generator's score. A caller that has just made a move must run tree.gen() first,
    // or the range read here is not that of the new position.
    cMOVE m;
    if (!s2move(text, m)) return no_move;
    // The list of a ply is the half-open range first[ply - 1] to first[ply] of the shared move
    // stack; at ply 1 that is first[0] up to, but not including, first[1].
    for (int i = tree.first[ply - 1]; i < tree.first[ply]; ++i) {
        const cMOVE& o = tree.movestack[i];
        // The type has to match as well, because the four promotions of one pawn share both
        // squares: a7a8q and a7a8n differ in nothing else.
        if (o.from == m.from && o.to == m.to && o.type == m.type) return o;
    }
    return no_move;
}

// Gives the move text through to_san(), or a marker string that no expected text equals when the
// coordinate text finds no move.
std::string san(const char* text)
{
    cMOVE m;
    if (!s2move(text, m)) return "(not listed)";
    char out[32];
    // Filling the buffer with a visible character makes a missing terminator or a short write show
    // up in the compared text.
    std::memset(out, '?', sizeof out);
    // EXPECT rather than ASSERT, since a fatal assertion can stand only in a function that returns
    // void.
    EXPECT_EQ(m.to_san(out), 1);
    return out;
}

// ------------------------------------------------------- make / take back

// Every move of the tree below the position, made and taken back: after each
// made move the maps equal a recomputation, isok() is 0 and the record holds the
// state from before; after each take-back (or refusal) the position is whole.
struct walker {
    // Indexed by move type, so type values must stay below 16. It gathers over all positions
    // walked with the same walker.
    bool seen[16] = {};
    int made = 0;

    // Recursive walk: generate for the current ply, make a move (which raises ply), walk the
    // deeper lists, take the move back. Depth must be at least 1, as the test for going deeper
    // comes after a move has been made; depth 3 therefore plays lines of three moves.
    void walk(int depth)
    {
        tree.gen();
        for (int i = tree.first[ply - 1]; i < tree.first[ply]; ++i) {
            cMOVE m = tree.movestack[i];
            // Everything compared later is read before domove(), because the move changes the
            // side, the squares and the material in place.
            const auto before = position_snapshot::take();
            // Own material minus the enemy's, seen from the mover. After the move side and xside
            // have swapped, and the same expression would give the opposite sign.
            const int balance = board.material[side] - board.material[xside];
            cSQUARE taken = board.squares[m.to];
            // In en passant the captured pawn is not on the target square but one row behind it,
            // and a row is 16 apart. For white's e5d6 the target is 0x23 and the pawn taken stands
            // on 0x33.
            if (m.type == mt_ep) taken = board.squares[side == c_white ? m.to + 16 : m.to - 16];
            const int mover_bit_colour = side, mover_slot = board.squares[m.from].index;
            // The list may hold moves that domove() refuses by returning 0. A refused move has
            // pushed no record, so the loop goes on without unmove(); calling it here would take
            // back the move of the level above.
            if (!board.domove(&m)) {
                ASSERT_TRUE(same_position(before, position_snapshot::take()))
                    << "refused move " << int(m.from) << "-" << int(m.to);
                continue;
            }
            seen[m.type] = true;
            ++made;
            ASSERT_TRUE(attacks_match()) << "after move type " << int(m.type);
            ASSERT_EQ(board.isok(), 0);
            ASSERT_EQ(hash(), square_key()) << "the list walk and the square scan disagree";
            ASSERT_EQ(board.hist.count, before.count + 1);
            ASSERT_EQ(ply, before.ply + 1);
            ASSERT_EQ(side, before.xside);
            // count has already been raised, so the record of this move is the one at count - 1.
            const cHISTENTRY& e = board.hist.entries[board.hist.count - 1];
            EXPECT_TRUE(e.move.from == m.from && e.move.to == m.to && e.move.type == m.type &&
                        e.move.score == m.score);
            // These old values cannot be worked out from the move itself: a capture sets the fifty
            // counter to zero and may drop castling rights, so taking back depends on the record.
            EXPECT_EQ(e.fifty, before.fifty);
            EXPECT_EQ(e.key, before.key);
            EXPECT_EQ(e.castle, before.castle);
            EXPECT_EQ(e.enpassant, before.enpassant);
            EXPECT_EQ(e.balance, balance);
            // affected is a bit mask over men, addressed by colour and list slot; the man that
            // moved must be in it.
            EXPECT_TRUE(e.affected & pbit(mover_bit_colour, mover_slot));
            if (is_capture_type(m.type)) {
                EXPECT_TRUE(e.captured.color == taken.color && e.captured.type == taken.type &&
                            e.captured.index == taken.index);
            } else {
                // A move that takes nothing must store the explicit "no man" values, not leftovers
                // of an earlier record in the same place.
                EXPECT_TRUE(e.captured.color == c_none && e.captured.type == pt_empty &&
                            e.captured.index == no_slot);
            }
            if (depth > 1) walk(depth - 1);
            // One unmove() for the one move made at this level. Deeper levels have taken back
            // their own by now, so the last record is this move's.
            board.unmove();
            ASSERT_TRUE(same_position(before, position_snapshot::take()))
                << "after taking back " << int(m.from) << "-" << int(m.to) << " type "
                << int(m.type);
            // A fatal assertion inside the nested walk returns from that call alone; this check
            // makes the outer levels stop as well.
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
};

TEST_F(Moves, EveryMoveTypeMadeAndTakenBackRestoresEverything)
{
    // One walker serves the five positions, so a move type that is absent from one of them can be
    // supplied by another.
    walker w;
    const struct {
        const char* fen;
        int depth;
    } lines[] = {
        { "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 3 },
        { "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3 },
        { "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 4 },
        { "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 2 },
        { "r3k2r/8/8/8/4r3/8/8/R3K2R w KQkq -", 3 },
    };
    for (const auto& l : lines) {
        set(l.fen);
        w.walk(l.depth);
        // As in walk(): an ASSERT that failed in there does not by itself leave this function.
        if (HasFatalFailure()) return;
    }
    // Counts on the capture, en passant, castling and promotion types lying between mt_capture and
    // mt_push_n without gaps. A type fails here when it was not made, so a move that was listed
    // but refused does not count.
    for (int t = mt_capture; t <= mt_push_n; ++t) EXPECT_TRUE(w.seen[t]) << "move type " << t;
}

// What a made move leaves behind, by kind of move.
struct effect_case {
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // only letters, digits and underscores.
    const char* name;
    const char* fen;
    const char* move;
    // Low castle bits are 1 and 2 for white short and long, 4 and 8 for black; having castled sets
    // a higher bit. enpassant is the square passed over, with row times 16 plus file counted from
    // a8, and 0 stands for none.
    int castle, enpassant, fifty;
    // Material counts pawn 100, knight and bishop 325, rook 500, queen 975. Force counts 3, 5 and
    // 12 for the pieces and nothing for pawns.
    int material_w, material_b, force_w, force_b;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of the type; failures
// then print the case name instead of raw bytes.
void PrintTo(const effect_case& c, std::ostream* os) { *os << c.name; }

class MoveEffects : public BoardTestP<effect_case> {};

TEST_P(MoveEffects, StateAfterTheMove)
{
    const effect_case& c = GetParam();
    set(c.fen);
    fifty = 7;   // set-up zeroes it; a quiet move must count on from here
    // The counter was written by hand, so the key is recomputed to let the move start from a state
    // that agrees with hash().
    key = hash();
    cMOVE m = listed(c.move);
    ASSERT_NE(m.to, no_square) << c.move << " is not listed";
    ASSERT_EQ(board.domove(&m), 1);
    EXPECT_EQ(castle, c.castle);
    EXPECT_EQ(enpassant, c.enpassant);
    // Quiet king and rook moves count on from 7 to 8. Pawn moves, captures and also castling are
    // expected to give 0.
    EXPECT_EQ(fifty, c.fifty);
    EXPECT_EQ(board.material[c_white], c.material_w);
    EXPECT_EQ(board.material[c_black], c.material_b);
    EXPECT_EQ(force[c_white], c.force_w);
    EXPECT_EQ(force[c_black], c.force_b);
    EXPECT_EQ(board.isok(), 0);
}

// Worked case, a1a8: the white rook leaves its corner and the black one is taken on its own, so
// bits 2 and 8 go and 0xF becomes 0x5; black falls from 1000 to 500 and from force 10 to 5. A
// double step sets enpassant only with an enemy pawn beside the target: e2e4 gives 0 alone and
// 0x54, e3, next to a pawn on d4. Promotion swaps the pawn's 100 for the new piece, so a queen
// leaves 975.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MoveEffects,
    ::testing::Values(
        effect_case{ "double_alone", "4k3/8/8/8/8/8/4P3/4K3 w - -", "e2e4", 0, 0, 0, 100, 0, 0, 0 },
        effect_case{ "double_beside_enemy", "4k3/8/8/8/3p4/8/4P3/4K3 w - -", "e2e4", 0, 0x54, 0,
                     100, 100, 0, 0 },
        effect_case{ "black_double_beside_enemy", "4k3/6p1/8/7P/8/8/8/4K3 b - -", "g7g5", 0, 0x26, 0,
                     100, 100, 0, 0 },
        effect_case{ "rook_leaves_corner", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "h1h4", 0xE, 0, 8,
                     1000, 1000, 10, 10 },
        effect_case{ "king_leaves_home", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8d8", 0x3, 0, 8, 1000,
                     1000, 10, 10 },
        effect_case{ "capture_on_corner", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "a1a8", 0x5, 0, 0, 1000,
                     500, 10, 5 },
        effect_case{ "push_keeps_rights", "r3k2r/8/8/8/8/8/4P3/R3K2R w KQkq -", "e2e3", 0xF, 0, 0,
                     1100, 1000, 10, 10 },
        effect_case{ "en_passant", "r3k2r/8/8/3pP3/8/8/8/R3K2R w KQkq d6", "e5d6", 0xF, 0, 0, 1100,
                     1000, 10, 10 },
        effect_case{ "castle_short", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1g1", 0x1C, 0, 0, 1000,
                     1000, 10, 10 },
        effect_case{ "castle_long_black", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8c8", 0x83, 0, 0,
                     1000, 1000, 10, 10 },
        effect_case{ "knight_capture", "4k3/8/8/8/8/5p2/8/4K1N1 w - -", "g1f3", 0, 0, 0, 325, 0, 3,
                     0 },
        effect_case{ "promote_queen", "4k3/P7/8/8/8/8/8/4K3 w - -", "a7a8q", 0, 0, 0, 975, 0, 12, 0 },
        effect_case{ "promote_rook", "4k3/P7/8/8/8/8/8/4K3 w - -", "a7a8r", 0, 0, 0, 500, 0, 5, 0 },
        effect_case{ "promote_bishop", "4k3/P7/8/8/8/8/8/4K3 w - -", "a7a8b", 0, 0, 0, 325, 0, 3, 0 },
        effect_case{ "promote_knight", "4k3/P7/8/8/8/8/8/4K3 w - -", "a7a8n", 0, 0, 0, 325, 0, 3, 0 },
        effect_case{ "capture_promote_queen", "1r2k3/P7/8/8/8/8/8/4K3 w - -", "a7b8q", 0, 0, 0, 975,
                     0, 12, 0 },
        effect_case{ "capture_promote_knight_black", "4k3/8/8/8/8/8/p7/1R2K3 b - -", "a2b1n", 0, 0,
                     0, 0, 325, 0, 3 }),
    [](const auto& tp) { return std::string(tp.param.name); });

// Refused: the position comes back exactly, nothing is recorded.
struct refusal_case {
    const char* name;
    const char* fen;
    const char* move;
};
void PrintTo(const refusal_case& c, std::ostream* os) { *os << c.name; }

class Refusals : public BoardTestP<refusal_case> {};

// The move must be on the list and still be refused: generation leaves these king exposures to
// domove(), which has to undo what it had started.
TEST_P(Refusals, LeaveNoTrace)
{
    const refusal_case& c = GetParam();
    set(c.fen);
    cMOVE m = listed(c.move);
    ASSERT_NE(m.to, no_square) << c.move << " is not listed";
    const auto before = position_snapshot::take();
    EXPECT_EQ(board.domove(&m), 0);
    EXPECT_TRUE(same_position(before, position_snapshot::take()));
    EXPECT_TRUE(attacks_match());
}

// The bishop on b4 pins d2 to e1. The square e1 is hit only once the king no longer shields it
// from e4. In e5d6 both pawns leave the fifth rank together and open it from h5 to a5. The pawn on
// a7 shields a1 from the queen on a8 until it captures on b8.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Refusals,
    ::testing::Values(
        refusal_case{ "pinned_knight", "4k3/8/8/8/1b6/8/3N4/4K3 w - -", "d2f3" },
        refusal_case{ "king_backs_along_check", "4k3/8/8/8/4r3/8/4K3/8 w - -", "e2e1" },
        refusal_case{ "en_passant_opens_rank", "8/8/8/K2pP2r/8/8/8/7k w - d6", "e5d6" },
        refusal_case{ "pinned_capture_promotion", "qn2k3/P7/8/8/8/8/8/K7 w - -", "a7b8q" }),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(Moves, LineTakenBackPassesThroughItsKeysInReverse)
{
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    std::uint64_t keys[8];
    // The line mixes double steps, en passant (e5f6 right after f7f5), a king move that gives up
    // castling rights and an ordinary capture, so several parts of the key change and must change
    // back.
    const char* line[] = { "e2e4", "d7d5", "e4e5", "f7f5", "e5f6", "e8f7", "f6g7", "h7h6" };
    for (int i = 0; i < 8; ++i) {
        // Taken before the move, so keys[i] is what the key must be again once move i has been
        // taken back.
        keys[i] = key;
        cMOVE m = listed(line[i]);
        ASSERT_NE(m.to, no_square) << line[i];
        ASSERT_EQ(board.domove(&m), 1) << line[i];
        // The move raised ply, and listed() reads the list of the new ply, which does not exist
        // until it is generated.
        tree.gen();
    }
    for (int i = 7; i >= 0; --i) {
        board.unmove();
        EXPECT_EQ(key, keys[i]);
    }
    EXPECT_EQ(ply, 1);
}

// -------------------------------------------------------------- bounds

TEST_F(Moves, FullHistoryRefusesTheMove)
{
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    cMOVE m = listed("e2e4");
    // Set by hand to leave room for a single record. The skipped entries are not read, because
    // unmove() goes back just one move here.
    board.hist.count = max_hist - 1;
    ASSERT_EQ(board.domove(&m), 1);   // the last record
    EXPECT_EQ(board.hist.count, max_hist);
    tree.gen();
    // A perfectly legal reply, so a refusal can come only from the full history.
    cMOVE reply = listed("e7e5");
    const auto before = position_snapshot::take();
    EXPECT_EQ(board.domove(&reply), 0);
    EXPECT_TRUE(same_position(before, position_snapshot::take()));
    board.unmove();
    EXPECT_EQ(board.hist.count, max_hist - 1);
}

TEST_F(Moves, FullHistoryRefusesCastlingToo)
{
    set("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
    cMOVE m = listed("e1g1");
    // No free record at all: castling moves two men, and neither may have moved when the refusal
    // returns.
    board.hist.count = max_hist;
    const auto before = position_snapshot::take();
    EXPECT_EQ(board.domove(&m), 0);
    EXPECT_TRUE(same_position(before, position_snapshot::take()));
}

TEST_F(Moves, FullMoveStackDropsMovesAndWritesNothingPastIt)
{
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    ply = 2;
    // Generation for ply 2 starts at first[1], which leaves room for five entries. The initial
    // position has 20 moves, so 15 must be dropped and first[2] must stop exactly at max_moves.
    tree.first[1] = max_moves - 5;
    tree.gen();
    EXPECT_EQ(tree.first[2], max_moves);
    EXPECT_EQ(tree.first[0], 0);   // the word behind the stack
    EXPECT_EQ(tree.movestack[max_moves - 5].from, 0x60);   // a2a4, the first move
}

TEST_F(Moves, GenerationOutsideTheListBoundsEndsTheProgram)
{
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    ply = max_lists;
    // The call dies in a child process, so this test goes on. The pattern is matched against the
    // error output, so rewording the assertion in the generator means changing it here too.
    EXPECT_DEATH(tree.gen(), "ply >= 1 && ply < max_lists");
}

// A listed square without a man: white's report walks back and ends the program,
// black's report waits for a key and goes on with the next man.
TEST_F(Moves, BrokenPieceListIsReported)
{
    set("4k3/8/8/8/8/8/P7/4K3 w - -");
    // Empties a2 on the board while the piece list still names it, which is the contradiction the
    // generator has to notice.
    board.squares[0x60] = cSQUARE{};
    // Runs in a child process; the board here stays broken until the next set() builds a new one.
    EXPECT_EXIT(tree.gen(), ::testing::KilledBySignal(SIGABRT), "");

    set("4k3/p7/8/8/8/8/8/4K3 b - -");
    board.squares[0x10] = cSQUARE{};
    // The report waits for a key, and reading from /dev/null returns end of file at once; without
    // this the test would hang. It must come before gen(), and stdin stays redirected for the rest
    // of the process.
    ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
    ::testing::internal::CaptureStdout();
    tree.gen();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "ply:1 no black piece to gen moves for at 16 ");
    EXPECT_EQ(tree.first[1] - tree.first[0], 5);   // the king's moves
}

// ------------------------------------------------- generation and scores

// Base score plus the piece-square gain (history is empty after set-up).
int scored(int base, const cMOVE& m)
{
    // Read from the board before the move is made, so a promotion is scored with the pawn's table
    // even on the last rank.
    const int t = board.squares[m.from].type;
    return base + pcsq[t][side][m.to] - pcsq[t][side][m.from];
}

TEST_F(Moves, InitialPositionListOrderAndScores)
{
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    // Generation order, not sorted by score: the king comes first but has no move, then the pawns
    // from a to h with the double step first, then the knights, g1 before b1 as in the piece list.
    const char* order[] = { "a2a4", "a2a3", "b2b4", "b2b3", "c2c4", "c2c3", "d2d4",
                            "d2d3", "e2e4", "e2e3", "f2f4", "f2f3", "g2g4", "g2g3",
                            "h2h4", "h2h3", "g1f3", "g1h3", "b1a3", "b1c3" };
    ASSERT_EQ(tree.first[1] - tree.first[0], 20);
    for (int i = 0; i < 20; ++i) {
        const cMOVE& m = tree.movestack[tree.first[0] + i];
        cMOVE want;
        ASSERT_TRUE(s2move(order[i], want));
        EXPECT_TRUE(m.from == want.from && m.to == want.to) << "place " << i << ": " << order[i];
        // Places 16 to 19 are knight moves with base 2; before them even places are double steps
        // with 4 and odd places single steps with 3.
        const int base = i >= 16 ? 2 : (i % 2 == 0 ? 4 : 3);
        EXPECT_EQ(m.score, scored(base, m)) << order[i];
    }
}

struct score_case {
    const char* name;
    const char* fen;
    const char* move;
    // The generator's score without the piece-square gain, which scored() adds, so changing those
    // tables leaves these numbers valid.
    int base;
};
void PrintTo(const score_case& c, std::ostream* os) { *os << c.name; }

class BaseScores : public BoardTestP<score_case> {};

TEST_P(BaseScores, MatchTheGenerator)
{
    const score_case& c = GetParam();
    set(c.fen);
    const cMOVE m = listed(c.move);
    ASSERT_NE(m.to, no_square) << c.move << " is not listed";
    EXPECT_EQ(m.score, scored(c.base, m));
}

// Pairs of cases show single terms. A queen leaving a pawn's attack gets 90, and 90 - 975 = -885
// if the new square is attacked too. A knight's quiet 2 becomes 2 - 325 = -323 on an attacked
// square. A pawn risks 100: capturing into a queen drops from 1525 to 1425 when h8 is defended,
// and en passant from 250 to 150.
INSTANTIATE_TEST_SUITE_P(
    Examples, BaseScores,
    ::testing::Values(
        score_case{ "queen_flees_pawn", "6k1/8/8/3p4/4Q3/8/8/4K3 w - -", "e4e5", 90 },
        score_case{ "queen_flees_into_attack", "6k1/8/8/3p4/4Q3/8/8/4K3 w - -", "e4c4", -885 },
        score_case{ "queen_unattacked", "6k1/8/8/8/4Q3/8/8/4K3 w - -", "e4e5", 0 },
        score_case{ "queen_takes_pawn_fleeing", "6k1/8/8/3p4/4Q3/8/8/4K3 w - -", "e4d5", 340 },
        score_case{ "rook_takes_defended_queen", "3rk3/8/8/3q4/8/8/3R4/4K3 w - -", "d2d5", 665 },
        score_case{ "rook_quiet_safe", "4k3/8/8/8/8/8/3R4/4K3 w - -", "d2d4", 1 },
        score_case{ "knight_quiet", "4k3/8/8/3p4/8/8/8/2N1K3 w - -", "c1b3", 2 },
        score_case{ "knight_onto_attacked", "4k3/8/8/8/4p3/8/8/2N1K3 w - -", "c1d3", -323 },
        score_case{ "knight_flees", "4k3/8/8/8/8/8/1p6/2N1K3 w - -", "c1d3", 15 },
        score_case{ "bishop_attacked_flees", "4k3/8/8/8/8/2p5/1B6/4K3 w - -", "b2a1", 15 },
        score_case{ "king_step", "4k3/8/8/8/8/8/8/4K3 w - -", "e1e2", -4 },
        score_case{ "king_takes", "4k3/8/8/8/8/8/3p4/4K3 w - -", "e1d2", 250 },
        score_case{ "castle_short", "4k3/8/8/8/8/8/8/4K2R w K -", "e1g1", 20 },
        score_case{ "push_q", "4k2r/6P1/8/8/8/8/8/4K3 w - -", "g7g8q", 1025 },
        score_case{ "push_r", "4k2r/6P1/8/8/8/8/8/4K3 w - -", "g7g8r", -1000 },
        score_case{ "capture_q_undefended", "4k2r/6P1/8/8/8/8/8/4K3 w - -", "g7h8q", 1525 },
        score_case{ "capture_q_defended", "7r/6Pk/8/8/8/8/8/4K3 w - -", "g7h8q", 1425 },
        score_case{ "capture_n", "4k2r/6P1/8/8/8/8/8/4K3 w - -", "g7h8n", -1000 },
        score_case{ "push_to_seventh", "4k3/8/4P3/8/8/8/8/4K3 w - -", "e6e7", 10 },
        score_case{ "push_elsewhere", "4k3/8/8/4P3/8/8/8/4K3 w - -", "e5e6", 3 },
        score_case{ "capture_from_sixth_defended", "4k3/3r4/4P3/8/8/8/8/4K3 w - -", "e6d7", 560 },
        score_case{ "capture_elsewhere", "4k3/8/8/3n4/4P3/8/8/4K3 w - -", "e4d5", 478 },
        score_case{ "black_push_to_seventh", "4k3/8/8/8/8/4p3/8/K7 b - -", "e3e2", 10 },
        score_case{ "en_passant_free", "4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", 250 },
        score_case{ "en_passant_covered", "8/4k3/8/3pP3/8/8/8/4K3 w - d6", "e5d6", 150 }),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(Moves, PawnMovesComePushesCapturesThenPromotionOrder)
{
    set("4k2r/6P1/8/8/8/8/8/4K3 w - -");
    // The pawn is the first man after the king: g8 q r b n, then h8 q r b n.
    const int types[8] = { mt_push_q,    mt_push_r,    mt_push_b,    mt_push_n,
                           mt_capture_q, mt_capture_r, mt_capture_b, mt_capture_n };
    // The king's moves come first and are skipped. The loop has no end test, so the position must
    // contain a pawn with a move.
    int i = tree.first[0];
    while (board.squares[tree.movestack[i].from].type != pt_pawn) ++i;
    for (int k = 0; k < 8; ++k, ++i) {
        EXPECT_EQ(tree.movestack[i].type, types[k]);
        EXPECT_EQ(tree.movestack[i].to, k < 4 ? 0x06 : 0x07);
    }
}

// The squares the king crosses and lands on must be free of attack, while b1, crossed by the rook
// alone, must merely be empty.
TEST_F(Moves, CastlingNeedsAnUnattackedPathButNotB1)
{
    set("4kr2/8/8/8/8/8/8/R3K2R w KQ -");   // f1 attacked
    // Castling through an attacked square is missing from the list altogether; it is not left for
    // domove() to refuse.
    EXPECT_EQ(listed("e1g1").to, no_square);
    EXPECT_EQ(listed("e1c1").type, mt_castle_long);
    set("1r2k3/8/8/8/8/8/8/R3K2R w KQ -");   // only b1 attacked
    EXPECT_EQ(listed("e1c1").type, mt_castle_long);
    EXPECT_EQ(listed("e1g1").type, mt_castle_short);
    set("4k3/8/8/8/8/8/8/RN2K2R w KQ -");   // b1 occupied
    EXPECT_EQ(listed("e1c1").to, no_square);
}

// Castling would need f1 safe, and f1 is a neighbour: no king move at all.
TEST_F(Moves, KingWithNoSafeSquareHasNoMoves)
{
    set("3rkr2/8/8/8/8/8/r7/4K2R w K -");
    // The rooks on d8 and f8 cover d1 and f1, the rook on a2 covers d2, e2 and f2. The list still
    // holds moves of the h1 rook, so the test looks at the mover and not at the length.
    for (int i = tree.first[0]; i < tree.first[1]; ++i)
        EXPECT_NE(board.squares[tree.movestack[i].from].type, pt_king);
}

TEST_F(Moves, OrderingHashMoveKillersAndHistory)
{
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    // Copies, because the next gen() overwrites the list; they also keep the plain score for
    // comparison.
    cMOVE e4 = listed("e2e4"), d4 = listed("d2d4"), nf3 = listed("g1f3");
    const int nf3_plain = nf3.score;
    // Hash move and killers are looked up by ply, and the position stands at ply 1. They affect
    // scores only when gen() runs again.
    tree.hashmove[1] = e4;
    tree.killer1[1] = nf3;
    tree.killer2[1] = d4;
    tree.gen();
    EXPECT_EQ(listed("e2e4").score, hash_move_score);
    EXPECT_EQ(listed("g1f3").score, killer1_score);
    EXPECT_EQ(listed("d2d4").score, killer2_score);
    tree.killer1[1] = e4;   // hash move and killer at once
    tree.gen();
    EXPECT_EQ(listed("e2e4").score, hash_move_score);

    // A hash move that is not generated changes nothing; no-move values neither.
    tree.hashmove[1] = tree.killer1[1] = tree.killer2[1] = no_move;
    // A move from e2 to e5, which no pawn can make. The count of 20 below shows that a hash move
    // marks an entry and is not itself added to the list.
    tree.hashmove[1].from = 0x64;
    tree.hashmove[1].to = 0x34;
    tree.hashmove[1].type = mt_quiet;
    tree.gen();
    EXPECT_EQ(tree.first[1] - tree.first[0], 20);
    EXPECT_EQ(listed("g1f3").score, nf3_plain);

    // History is indexed by colour, from square and to square, here g1 to f3. With 200 in the
    // entry and a maximum of 1 the score must rise by 100.
    historic[c_white][0x76][0x55] = 200;
    maxhist[c_white] = 1;
    tree.gen();
    EXPECT_EQ(listed("g1f3").score, nf3_plain + 100);
    // Both are globals, so they are put back to zero and do not reach a later scoring.
    historic[c_white][0x76][0x55] = 0;
    maxhist[c_white] = 0;
}

TEST_F(Moves, HashMovePromotionMatchesOnlyItsOwnPiece)
{
    set("4k3/P7/8/8/8/8/8/4K3 w - -");
    // The knight promotion shares its squares with a7a8q, so a comparison without the type would
    // raise both scores.
    tree.hashmove[1] = listed("a7a8n");
    tree.gen();
    EXPECT_EQ(listed("a7a8n").score, hash_move_score);
    EXPECT_EQ(listed("a7a8q").score, scored(1025, listed("a7a8q")));
}

TEST_F(Moves, GeneratingTwiceGivesTheSameList)
{
    set("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -");
    // set() has already generated the first list; the second gen() writes over the same range,
    // hence the copy.
    const int n = tree.first[1] - tree.first[0];
    cMOVE copy[256];
    std::memcpy(copy, &tree.movestack[tree.first[0]], n * sizeof(cMOVE));
    tree.gen();
    ASSERT_EQ(tree.first[1] - tree.first[0], n);
    // A byte comparison, so scores and order must be the same as well as the moves.
    EXPECT_EQ(std::memcmp(copy, &tree.movestack[tree.first[0]], n * sizeof(cMOVE)), 0);
}

// ------------------------------------------------------------- move text

struct san_case {
    const char* name;
    const char* fen;
    const char* move;
    // Castling is written as a plain king move, and a check gets no sign: e8=Q attacks the king on
    // a8.
    const char* text;
};
void PrintTo(const san_case& c, std::ostream* os) { *os << c.name; }

class San : public BoardTestP<san_case> {};

TEST_P(San, Text)
{
    const san_case& c = GetParam();
    set(c.fen);
    EXPECT_EQ(san(c.move), c.text);
}

// A rival that can reach the same square adds one mark: the file letter if it stands on another
// file, else the rank digit. Two rivals add two marks, so with knights on b1, f1 and f3 the text
// is Nbbd2, and with b1, f1 and b3 it is Nb1d2.
INSTANTIATE_TEST_SUITE_P(
    Examples, San,
    ::testing::Values(
        san_case{ "pawn_push", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "e2e4", "e4" },
        san_case{ "knight", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "g1f3", "Nf3" },
        san_case{ "knight_capture", "4k3/8/8/8/8/5p2/8/4K1N1 w - -", "g1f3", "Nxf3" },
        san_case{ "pawn_capture", "4k3/8/8/3p4/4P3/8/8/4K3 w - -", "e4d5", "exd5" },
        san_case{ "en_passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", "exd6" },
        san_case{ "promotion", "k7/4P3/8/8/8/8/8/4K3 w - -", "e7e8q", "e8=Q" },
        san_case{ "capture_promotion", "k2r4/4P3/8/8/8/8/8/4K3 w - -", "e7d8n", "exd8=N" },
        san_case{ "castle_short", "4k3/8/8/8/8/8/8/4K2R w K -", "e1g1", "Kg1" },
        san_case{ "castle_long_black", "r3k3/8/8/8/8/8/8/4K3 b q -", "e8c8", "Kc8" },
        san_case{ "files_b", "4k3/8/8/8/8/8/8/1N2KN2 w - -", "b1d2", "Nbd2" },
        san_case{ "files_f", "4k3/8/8/8/8/8/8/1N2KN2 w - -", "f1d2", "Nfd2" },
        san_case{ "ranks_1", "4k3/8/8/8/8/R7/8/R3K3 w - -", "a1a2", "R1a2" },
        san_case{ "ranks_3", "4k3/8/8/8/8/R7/8/R3K3 w - -", "a3a2", "R3a2" },
        san_case{ "three_knights", "4k3/8/8/8/8/5N2/8/1N2KN2 w - -", "b1d2", "Nbbd2" },
        san_case{ "rank_then_file", "4k3/8/8/8/8/1N6/8/1N2KN2 w - -", "b1d2", "Nb1d2" }),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(Moves, SanOfAMoveNotListedIsEmpty)
{
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    // Old text in the buffer shows that a failing call writes an empty string and does not just
    // return 0.
    char out[32] = "junk";
    cMOVE none = no_move;
    EXPECT_EQ(none.to_san(out), 0);
    EXPECT_STREQ(out, "");
    // Squares on the board and a pawn type, yet e2 to e5 is not in the list, which is what
    // decides.
    cMOVE e5;
    e5.from = 0x64;
    e5.to = 0x34;
    e5.type = mt_push;
    std::strcpy(out, "junk");
    EXPECT_EQ(e5.to_san(out), 0);
    EXPECT_STREQ(out, "");
    cMOVE e4 = listed("e2e4");
    // With both bounds equal the range is empty, so even the valid e2e4 is not found.
    tree.first[1] = tree.first[0];   // an empty list
    std::strcpy(out, "junk");
    EXPECT_EQ(e4.to_san(out), 0);
    EXPECT_STREQ(out, "");
}

TEST_F(Moves, CoordinateTextFindsTheListedMove)
{
    set("k7/4P3/8/8/8/8/8/4K3 w - -");
    cMOVE m;
    m.type = mt_quiet;
    // Without a letter none of the four promotions is chosen, and there is no silent choice of a
    // queen.
    EXPECT_FALSE(s2move("e7e8", m));   // only promotions lead there
    EXPECT_EQ(m.type, mt_quiet);
    EXPECT_TRUE(s2move("e7e8q", m));
    EXPECT_EQ(m.type, mt_push_q);
    EXPECT_TRUE(s2move("e7e8Q", m));
    EXPECT_EQ(m.type, mt_push_q);
    EXPECT_TRUE(s2move("e7e8R", m));
    EXPECT_EQ(m.type, mt_push_r);
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(s2move("e7e8n", m));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");   // writes nothing
    EXPECT_EQ(m.type, mt_push_n);

    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    // A fifth character that is no promotion letter does not stop an ordinary move from being
    // found.
    EXPECT_TRUE(s2move("e2e4x", m));
    EXPECT_EQ(m.type, mt_double);
    m.score = 77;
    // A failed lookup still changes its output: from and to hold the squares read and the old
    // score of 77 is cleared, so callers must go by the return value.
    EXPECT_FALSE(s2move("e2e5", m));
    EXPECT_EQ(m.from, 0x64);
    EXPECT_EQ(m.to, 0x34);
    EXPECT_EQ(m.score, 0);
    // Empty text and text with just one square are refused.
    EXPECT_FALSE(s2move("", m));
    EXPECT_FALSE(s2move("e2", m));
}

} // namespace
