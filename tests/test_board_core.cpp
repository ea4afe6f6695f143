// Attack maps, the consistency check and the text board.
#include <sstream>
#include <string>
#include <vector>

#include "support/fixture.h"

namespace {

// Walks the whole array, off-board entries included, so a mark that strays over the edge also
// raises the count.
int count_marked(unsigned bit)
{
    int n = 0;
    for (unsigned a : board.attacks) n += (a & bit) != 0;
    return n;
}

// Ask only for an occupied square: the slot of an empty one means nothing.
unsigned bit_of(int sq) { return pbit(board.squares[sq].color, board.squares[sq].index); }

} // namespace

class AttackTest : public BoardTest {};

TEST_F(AttackTest, SlidersStopAtTheFirstMan)
{
    set("4k3/8/8/8/N7/8/8/R3K3 w - -");
    // 0x70 is a1: the high digit counts rows down from rank 8, the low digit files from a. The
    // rook marks a2, a3 and its own knight on a4, then b1 to d1 and its own king on e1: 3 + 4 = 7.
    // Own men are marked as defended, but nothing behind them is.
    const unsigned rook = bit_of(0x70);
    for (int sq : { 0x60, 0x50, 0x40, 0x71, 0x72, 0x73, 0x74 }) EXPECT_TRUE(board.attacks[sq] & rook) << sq;
    EXPECT_FALSE(board.attacks[0x30] & rook);
    EXPECT_FALSE(board.attacks[0x75] & rook);
    EXPECT_EQ(count_marked(rook), 7);
}

TEST_F(AttackTest, PawnsAttackTheirForwardDiagonalsOnly)
{
    set("4k3/8/8/8/8/3n1N2/P3P3/4K3 w - -");
    // From a2 the other diagonal, 0x60 - 0x11 = 0x4f, falls off the board, which leaves b3 as the
    // single mark.
    const unsigned a2 = bit_of(0x60);
    EXPECT_TRUE(board.attacks[0x51] & a2);
    EXPECT_EQ(count_marked(a2), 1);
    const unsigned e2 = bit_of(0x64);
    EXPECT_TRUE(board.attacks[0x53] & e2);   // d3, enemy man
    EXPECT_TRUE(board.attacks[0x55] & e2);   // f3, own man
    EXPECT_FALSE(board.attacks[0x54] & e2);
    EXPECT_EQ(count_marked(e2), 2);

    set("4k3/4p3/8/8/8/8/8/4K3 w - -");
    const unsigned e7 = bit_of(0x14);
    EXPECT_TRUE(board.attacks[0x23] & e7);
    EXPECT_TRUE(board.attacks[0x25] & e7);
    EXPECT_EQ(count_marked(e7), 2);
}

TEST_F(AttackTest, InitialPositionAndCheck)
{
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    // Slots 5 and 7 are the e2 and g2 pawns and slot 10 the g1 knight. The d1 queen has no bit
    // here because the e2 pawn stops her diagonal.
    EXPECT_EQ(board.attacks[0x55], pbit(0, 5) | pbit(0, 7) | pbit(0, 10));   // e2, g2, g1
    EXPECT_EQ(board.attacks[0x44], 0u);
    EXPECT_FALSE(board.incheck());
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -");
    EXPECT_FALSE(board.incheck());

    set("4r3/8/8/8/8/8/8/4K2k w - -");
    // incheck() answers for the side to move. The rook's file is open down to e1 here, while in
    // the next position the e2 pawn ends its ray one square short of the king.
    EXPECT_TRUE(board.incheck());
    set("4r3/8/8/8/8/8/4P3/4K2k w - -");
    EXPECT_FALSE(board.incheck());
}

TEST_F(AttackTest, PieceBits)
{
    // White's sixteen slots take the low half and Black's the high half, so Black's slot 15 is bit
    // 16 + 15 = 31, the top bit of an unsigned.
    EXPECT_EQ(pbit(1, 15), 0x80000000u);
    EXPECT_EQ(pbit(0, 15), 0x8000u);
    EXPECT_EQ(pbit(0, 0), 1u);
    EXPECT_EQ(pbit(1, 0), 0x10000u);
}

// Withdrawing every man leaves no mark; drawing them again gives the maps back.
TEST_F(AttackTest, ClearAllAndSetAllAreInverse)
{
    set("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -");
    unsigned men = 0;
    for (int c = 0; c < 2; ++c)
        for (int slot = 0; slot < 16; ++slot)
            if (board.plist[c][slot] != no_square) men |= pbit(c, slot);
    board.clear_all(men);
    for (unsigned a : board.attacks) ASSERT_EQ(a, 0u);
    board.set_all(men & mask[c_white]);   // black half first: the order does not matter
    board.set_all(men & mask[c_black]);
    EXPECT_TRUE(attacks_match());

    // Neither an empty type nor type 7 may draw anything; a mark left for white slot 1 would show
    // up against the recomputed maps.
    board.setaffected(0x44, c_white, pt_empty, 1);
    board.setaffected(0x44, c_white, 7, 1);
    EXPECT_TRUE(attacks_match());
}

// ----------------------------------------------------------------- isok

class IsokTest : public BoardTest {
protected:
    // A wrong key is reported as 11 before the later checks run, so a test that changes a square's
    // man calls this to reach the code it is after.
    void rekey() { key = square_key(); }   // the key of the records as they stand
};

TEST_F(IsokTest, ConsistentPositions)
{
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    EXPECT_EQ(board.isok(), 0);
    set("r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -");
    EXPECT_EQ(board.isok(), 0);
}

TEST_F(IsokTest, KeyIsCheckedFirst)
{
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    // Key and material are both wrong here, and 11 shows that the key is reported first. Flipping
    // the same bit back below leaves only the material fault, hence 8.
    key ^= 1;
    board.material[1] += 5;
    EXPECT_EQ(board.isok(), 11);
    castle |= castled_wk;   // marks are not keyed
    key ^= 1;
    EXPECT_EQ(board.isok(), 8);
}

TEST_F(IsokTest, KingsFromText)
{
    // Uses board.setup() directly, since set() would fail on these positions. A missing black king
    // gives 10, a second white king gives 5.
    board.setup("8/8/8/8/8/8/8/4K3 w - -");
    EXPECT_EQ(board.isok(), 10);
    board.setup("4k3/8/8/8/8/8/8/K3K3 w - -");
    EXPECT_EQ(board.isok(), 5);
}

TEST_F(IsokTest, MaterialAndForce)
{
    set("4k3/8/8/8/8/8/PPPPPPPP/RNBQKBNR w KQ -");
    board.material[c_black] += 100;
    EXPECT_EQ(board.isok(), 8);
    // Put back first, so that force is the only total that disagrees.
    board.material[c_black] -= 100;
    force[c_white] -= 3;
    EXPECT_EQ(board.isok(), 9);
}

TEST_F(IsokTest, PieceListCodes)
{
    set("4k3/8/8/8/8/8/PPPPPPPP/RNBQKBNR w KQ -");
    int& slot3 = board.plist[c_white][3];   // the c2 pawn
    const int c2 = slot3;

    // 0x08 lies just past h8, off the board, so the list entry itself is bad. The entries tried
    // next are on the board but hold no white man. Lists and slot numbers are not part of the key,
    // so no rekey() is needed until a square's type changes.
    slot3 = 0x08;
    EXPECT_EQ(board.isok(), 1);
    slot3 = 0x44;   // an empty square
    EXPECT_EQ(board.isok(), 2);
    slot3 = board.plist[c_black][0];
    EXPECT_EQ(board.isok(), 2);
    slot3 = c2;

    board.squares[c2].index = 4;
    EXPECT_EQ(board.isok(), 3);
    board.squares[c2].index = 3;

    board.squares[c2].type = pt_empty;   // the colour stays, so check 2 passes
    rekey();
    EXPECT_EQ(board.isok(), 4);
}

TEST_F(IsokTest, BoardScanCodes)
{
    set("4k3/8/8/8/8/PPPPPPPP/RNBQ1BNR/4K3 w - -");   // fifteen white men
    // Eight pawns, seven pieces and the king already fill White's sixteen slots, so this knight on
    // h1 is a seventeenth man.
    board.squares[0x77] = cSQUARE{ c_white, pt_knight, 1 };
    rekey();
    EXPECT_EQ(board.isok(), 6);

    set("4k3/8/8/8/8/8/8/4K3 w - -");
    // The rook claims slot 5, but the list does not hold it there; with no_slot below it claims no
    // slot at all. Both give 7.
    board.squares[0x44] = cSQUARE{ c_white, pt_rook, 5 };
    rekey();
    EXPECT_EQ(board.isok(), 7);
    board.squares[0x44] = cSQUARE{ c_white, pt_rook, no_slot };
    rekey();
    EXPECT_EQ(board.isok(), 7);

    // A man's type under no colour must fail without indexing by the colour.
    board.squares[0x44] = cSQUARE{ c_none, pt_rook, 5 };
    EXPECT_NE(board.isok(), 0);
    board.squares[0x44] = cSQUARE{ c_none, pt_empty, 5 };
    rekey();
    board.squares[0x44].type = pt_rook;   // the key now agrees with the squares isok keys
    // This time the key cannot be what fails, so the type without a colour has to be noticed by
    // itself. Which code reports it is left open.
    EXPECT_NE(board.isok(), 0);
}

// A man no list holds, on any square, with key, material and lists untouched:
// only the count of occupied squares can see him, and it must on every square,
// whichever lane of the count reads it.
TEST_F(IsokTest, UnlistedManOnAnySquareFails)
{
    set("k7/2K5/8/8/8/8/8/8 w - -");
    // The bound and onboard() leave the 64 real squares; less the two kings' squares, 62 are
    // tried.
    for (int sq = 0; sq < 0x78; ++sq) {
        if (!onboard(sq) || board.squares[sq].type != pt_empty) continue;
        SCOPED_TRACE(sq);
        board.squares[sq] = cSQUARE{ c_white, pt_knight, no_slot };
        EXPECT_NE(board.isok(), 0);
        // A default record counts as an empty square, so isok() must return to 0 before the next
        // square is tried.
        board.squares[sq] = cSQUARE{};
        EXPECT_EQ(board.isok(), 0);
    }
}

// The ordered checks never look at which slot holds the king: only a man other
// than a king is bound to slots 1 to 15.
TEST_F(IsokTest, KingNeedNotHoldSlotZero)
{
    set("4k3/8/8/8/8/8/8/R3K3 w - -");
    const int king = 0x74, rook = 0x70;
    const int r = board.squares[rook].index;
    // Rook and king trade slots, with list and square records changed together so that they still
    // agree. The rook in slot 0 is then the only fault.
    board.plist[c_white][0] = rook;
    board.squares[rook].index = 0;
    board.plist[c_white][r] = king;
    board.squares[king].index = r;
    EXPECT_EQ(board.isok(), 7);

    // Slot 0 is left empty and the king stays in slot r. The rook moves to r - 1, which must be
    // free and not 0, so this relies on its first slot being at least 2.
    board.plist[c_white][0] = no_square;
    board.plist[c_white][r - 1] = rook;
    board.squares[rook].index = r - 1;
    EXPECT_EQ(board.isok(), 0);
}

// ----------------------------------------------------------------- display

namespace {

const std::string light = "\u2592";
const std::string dark = "\u2593";
const std::string block = "\u2588";
const std::string nbsp = "\u00A0";

std::vector<std::string> display_lines()
{
    ::testing::internal::CaptureStdout();
    board.display();
    // Ending the capture here gives stdout back before any expectation can print. A newline at the
    // very end adds no empty line to the result.
    std::istringstream in(::testing::internal::GetCapturedStdout());
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Five glyphs wide, like the step between file letters in the header. The shades take several
// bytes each, so offsets into a line must use size(), not a count of glyphs.
std::string cell(const std::string& shade, const std::string& centre)
{
    return shade + shade + centre + shade + shade;
}

// Row 0 is rank 8. For example a8 gives 0 + 0, light; a1 gives 7 + 0, dark; h1 gives 7 + 7, light.
std::string shade_of(int row, int f) { return (row + f) % 2 ? dark : light; }

} // namespace

class DisplayTest : public BoardTest {};

TEST_F(DisplayTest, InitialPosition)
{
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    const auto lines = display_lines();
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "    a    b    c    d    e    f    g    h               WHITE\tBLACK");
    EXPECT_EQ(lines[18], "    a    b    c    d    e    f    g    h ");

    std::string rank8 = "8 ", rank8_low = "  ", rank1_low = "  ";
    for (int f = 0; f < 8; ++f) {
        // Black's men print as capitals too. The colour shows in the cell's lower line: a full
        // block for Black, a no-break space for White.
        rank8 += cell(shade_of(0, f), std::string(1, "RNBQKBNR"[f]));
        rank8_low += cell(shade_of(0, f), block);
        rank1_low += cell(shade_of(7, f), nbsp);
    }
    rank8 += " 8 ";
    EXPECT_EQ(lines[2], rank8);
    EXPECT_EQ(lines[3], rank8_low);
    EXPECT_EQ(lines[17], rank1_low);
    EXPECT_EQ(lines[17].substr(2, dark.size()), dark);   // a1 dark
    // The lower line of a rank has no digit or trailing space, so its last glyph belongs to the h
    // file.
    EXPECT_EQ(lines[17].substr(lines[17].size() - light.size()), light);   // h1 light
}

TEST_F(DisplayTest, EmptyBoardIsPureShade)
{
    // Without kings set() would reject this board, so it is set up directly.
    board.setup("8/8/8/8/8/8/8/8 w - -");
    const auto lines = display_lines();
    ASSERT_EQ(lines.size(), 19u);
    for (int row = 0; row < 8; ++row) {
        const std::string digit(1, "87654321"[row]);
        std::string cells;
        // An empty square has its own shade as the centre, in the upper and the lower line alike.
        for (int f = 0; f < 8; ++f) cells += cell(shade_of(row, f), shade_of(row, f));
        EXPECT_EQ(lines[2 + 2 * row], digit + " " + cells + " " + digit + " ");
        EXPECT_EQ(lines[3 + 2 * row], "  " + cells);
    }
}
