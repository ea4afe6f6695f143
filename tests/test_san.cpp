// Standard algebraic notation: the writer the PGN files use and the reader of
// test-suite best-move fields.
#include "support/fixture.h"

#include <ostream>
#include <string>

#include "board/san.h"

namespace {

// Positions are set up with their root list built.
class SanTest : public BoardTest {
protected:
    // tree.gen fills the list of the current ply, so the ply and the start of the list are put in
    // place first and do not depend on what an earlier test left behind.
    void set_listed(const char* fen)
    {
        set(fen);
        ply = 1;
        // The moves of ply 1 lie in movestack from first[0] up to, but not including, first[1].
        tree.first[0] = 0;
        tree.gen();
    }
};

// Joins the board helpers with the parameter interface, so a TEST_P body can use both set_listed
// and GetParam.
template <class T>
class SanTestP : public SanTest, public ::testing::WithParamInterface<T> {};

// The current list's move given in coordinates (e2e4, e7e8q), or no_move.
cMOVE listed(const char* coord)
{
    // s2move looks only through the list already generated, so a position must be listed before
    // this is called. Text that fits no listed move gives no_move, which the callers detect by its
    // target being no_square.
    cMOVE m;
    if (!s2move(coord, m)) return no_move;
    return m;
}

struct write_case {
    const char* label;
    const char* fen;
    const char* coord;
    const char* san;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label instead of the
// raw bytes of the struct.
void PrintTo(const write_case& c, std::ostream* os) { *os << c.label; }

class StdSanWrite : public SanTestP<write_case> {};

TEST_P(StdSanWrite, Text)
{
    const write_case& c = GetParam();
    set_listed(c.fen);
    const cMOVE m = listed(c.coord);
    // A coordinate that is not in the list stops the case here, so a slip in the table is not
    // mistaken for a wrong text.
    ASSERT_NE(m.to, no_square) << c.coord;
    // Taken before the writer runs: any move it tries on the board to learn about check or mate
    // has to be taken back again.
    const position_snapshot before = position_snapshot::take();
    char out[std_san_max];
    EXPECT_EQ(to_std_san(m, out), 1);
    EXPECT_STREQ(out, c.san);
    EXPECT_TRUE(same_position(before, position_snapshot::take())) << "the position is left as found";
}

// The origin is given only as far as it is needed. The rooks on a1 and a5 share a file, so the
// rank decides: R1a3. Of the queens on a1, a3 and c1, the one on a1 shares its file with one rival
// and its rank with the other, so the whole square is written: Qa1b2. Labels become test names and
// must be unique.
INSTANTIATE_TEST_SUITE_P(Moves, StdSanWrite,
    ::testing::Values(
        write_case { "short_castle", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "O-O" },
        write_case { "long_castle_black", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "O-O-O" },
        write_case { "promotion", "8/4P3/8/8/8/8/k7/4K3 w - - 0 1", "e7e8q", "e8=Q" },
        write_case { "capture_promotion_knight", "3r4/4P3/8/8/8/8/k7/4K3 w - - 0 1", "e7d8n", "exd8=N" },
        write_case { "en_passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6" },
        write_case { "check", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", "Ra8+" },
        write_case { "mate", "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "d1d8", "Rd8#" },
        write_case { "castle_with_check", "5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", "O-O+" },
        // The knight on d2 is pinned, so the one on g1 needs no origin file.
        write_case { "pinned_second_knight", "4k3/8/8/b7/8/8/3N4/4K1N1 w - - 0 1", "g1f3", "Nf3" },
        write_case { "two_knights_by_file", "4k3/8/8/8/8/8/3N4/4K1N1 w - - 0 1", "g1f3", "Ngf3" },
        write_case { "two_rooks_by_rank", "4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a1a3", "R1a3" },
        write_case { "three_queens_by_square", "4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "a1b2", "Qa1b2" },
        write_case { "pawn_capture", "4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", "exd5" }),
    [](const ::testing::TestParamInfo<write_case>& i) { return std::string(i.param.label); });

// The engine's own short text is a different notation and stays as it is.
TEST_F(SanTest, OwnShortTextKeepsKingCastling)
{
    set_listed("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    // This is the move that to_std_san writes as O-O in the table above; here it gets the king's
    // letter and its target square.
    cMOVE m = listed("e1g1");
    char own[64];
    ASSERT_EQ(m.to_san(own), 1);
    EXPECT_STREQ(own, "Kg1");
}

TEST_F(SanTest, StdSanRefusesMovesNotLegal)
{
    set_listed("4k3/8/8/b7/8/8/3N4/4K1N1 w - - 0 1");
    // The buffer starts as "x", so finding it empty after the refusal shows that the writer
    // cleared it. The list still holds d2f3 although the bishop on a5 pins that knight, so the
    // refusal comes from to_std_san itself.
    char out[std_san_max] = "x";
    EXPECT_EQ(to_std_san(listed("d2f3"), out), 0) << "the pinned knight";
    EXPECT_STREQ(out, "");
    EXPECT_EQ(to_std_san(no_move, out), 0);
}

struct read_case {
    const char* label;
    const char* fen;
    const char* field;
    const char* coord;   // the engine's move
    // Whether the field, read in this position, should name coord; the false rows matter as much
    // as the true ones.
    bool names;
};

void PrintTo(const read_case& c, std::ostream* os) { *os << c.label; }

class BmField : public SanTestP<read_case> {};

TEST_P(BmField, NamesMove)
{
    const read_case& c = GetParam();
    set_listed(c.fen);
    const cMOVE m = listed(c.coord);
    ASSERT_NE(m.to, no_square) << c.coord;
    // The field is read against the position on the board, so the position has to be set up before
    // this call.
    EXPECT_EQ(read_bm_field(c.field).names(m), c.names);
}

// Queen and pawn can both reach h5 (and e4): the text of one never names the other.
constexpr const char* qp = "4k3/8/8/8/7P/3P4/8/3QK3 w - - 0 1";
// The queen on b1 reaches e4 through c2 and d3, and the pawn reaches it with a step from e3.
constexpr const char* qp4 = "4k3/8/8/8/8/4P3/8/1Q2K3 w - - 0 1";
constexpr const char* castles = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
// Both knights reach f3, so a bare Nf3 fits two moves.
constexpr const char* knights = "4k3/8/8/8/8/8/3N4/4K1N1 w - - 0 1";
// The pawn on e7 can push to e8 or take on d8, with a choice of piece either way.
constexpr const char* promo = "3r4/4P3/8/8/8/8/k7/4K3 w - - 0 1";
// As above, but the bishop on a5 pins the knight on d2, which leaves only one legal Nf3.
constexpr const char* pinned = "4k3/8/8/b7/8/8/3N4/4K1N1 w - - 0 1";
// Both rooks reach e1. The black queen on e2 closes the file, so neither move gives check.
constexpr const char* rooks = "4k3/8/8/8/8/8/4q3/R4RK1 w - - 0 1";

// Each text in a field stands or falls alone: in "Re1 Rae1" the first fits both rooks and names
// neither, while the second still names a1e1. A promotion without its piece letter, such as exd8,
// names none of the promotions.
INSTANTIATE_TEST_SUITE_P(Fields, BmField,
    ::testing::Values(read_case { "queen_text_not_pawn", qp, "Qh5+", "h4h5", false },
        read_case { "pawn_text_not_queen", qp, "h5", "d1h5", false },
        read_case { "queen_text_names_queen", qp, "Qh5+", "d1h5", true },
        read_case { "pawn_text_names_pawn", qp, "h5", "h4h5", true },
        read_case { "e4_not_Qe4", qp4, "e4", "b1e4", false },
        read_case { "Qe4_not_e4", qp4, "Qe4", "e3e4", false },
        read_case { "Qe4_names_Qe4", qp4, "Qe4", "b1e4", true },
        read_case { "short_castle", castles, "O-O", "e1g1", true },
        read_case { "short_castle_zeros", castles, "0-0", "e1g1", true },
        read_case { "long_is_not_short", castles, "O-O-O", "e1g1", false },
        read_case { "king_text_is_not_castling", castles, "Kg1", "e1g1", false },
        read_case { "long_castle", castles, "O-O-O!", "e1c1", true },
        read_case { "origin_file_given", knights, "Ngf3", "g1f3", true },
        read_case { "other_origin_file", knights, "Ngf3", "d2f3", false },
        read_case { "origin_square_given", knights, "Nd2f3", "d2f3", true },
        read_case { "second_of_two", knights, "Ke2 Ndf3", "d2f3", true },
        read_case { "first_of_two", knights, "Ke2 Ndf3", "e1e2", true },
        read_case { "neither_of_two", knights, "Ke2 Ndf3", "g1f3", false },
        read_case { "promotion_with_sign", promo, "exd8=N+", "e7d8n", true },
        read_case { "promotion_without_sign", promo, "exd8N", "e7d8n", true },
        read_case { "other_promotion", promo, "exd8=Q", "e7d8n", false },
        read_case { "promotion_needs_piece", promo, "exd8", "e7d8q", false },
        read_case { "push_is_not_capture", promo, "e8=Q", "e7d8q", false },
        read_case { "garbage", qp, "Zz9", "h4h5", false },
        // standard notation names one move: a text two moves fit names neither
        read_case { "two_knights_fit", knights, "Nf3", "g1f3", false },
        read_case { "two_knights_fit_other", knights, "Nf3", "d2f3", false },
        read_case { "two_rooks_fit", rooks, "Re1", "f1e1", false },
        read_case { "two_rooks_fit_other", rooks, "Re1", "a1e1", false },
        read_case { "rook_by_file", rooks, "Rfe1", "f1e1", true },
        read_case { "ambiguous_beside_exact", rooks, "Re1 Rae1", "a1e1", true },
        // only legal moves count: the pinned knight leaves Nf3 to the other
        read_case { "pinned_knight_leaves_one", pinned, "Nf3", "g1f3", true }),
    [](const ::testing::TestParamInfo<read_case>& i) { return std::string(i.param.label); });

struct readable_case {
    const char* label;
    const char* fen;
    const char* field;
    bool readable;
};

void PrintTo(const readable_case& c, std::ostream* os) { *os << c.label; }

class BmReadable : public SanTestP<readable_case> {};

TEST_P(BmReadable, Field)
{
    const readable_case& c = GetParam();
    set(c.fen);
    ply = 1;
    tree.first[0] = 0;
    // One text that resolves to a single legal move is enough, so "Qh5 Ngf3" is readable through
    // its second half even though there is no queen on the board.
    EXPECT_EQ(read_bm_field(c.field).count > 0, c.readable);
}

// The unreadable rows cover different reasons: no such piece, a pinned piece, two candidates, an
// empty field, and a side without a legal move.
INSTANTIATE_TEST_SUITE_P(Fields, BmReadable,
    ::testing::Values(readable_case { "legal_move", qp, "Qh5+", true },
        readable_case { "no_such_piece", knights, "Qh5", false },
        readable_case { "pinned_knight_only", "4k3/8/8/b7/8/8/3N4/4K1N1 w - - 0 1", "Ndf3", false },
        readable_case { "one_of_two_readable", knights, "Qh5 Ngf3", true },
        readable_case { "empty", qp, "", false },
        readable_case { "ambiguous_only", rooks, "Re1", false },
        readable_case { "stalemate", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "Kg8", false }),
    [](const ::testing::TestParamInfo<readable_case>& i) { return std::string(i.param.label); });

} // namespace
