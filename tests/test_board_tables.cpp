// Key tables, square relations and the position key.
#include <set>

#include "support/fixture.h"

TEST(RandomNumbers, AllDistinctAndNonZero)
{
    std::set<std::uint64_t> seen;
    for (std::uint64_t v : random_numbers) {
        EXPECT_NE(v, 0u);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 1024u);
}

TEST(KeyTables, DrawOrder)
{
    build_tables();
    EXPECT_EQ(zcastle[0], random_numbers[0]);
    EXPECT_EQ(zcastle[15], random_numbers[15]);
    EXPECT_EQ(zenpassant[0], random_numbers[16]);
    EXPECT_EQ(zenpassant[127], random_numbers[143]);
    EXPECT_EQ(zobrist[0][0x00], random_numbers[144]);    // white king a8
    EXPECT_EQ(zobrist[11][0x77], random_numbers[145]);   // black pawn h1
    EXPECT_EQ(zobrist[1][0x00], random_numbers[146]);    // white queen a8
    EXPECT_EQ(zobrist[6][0x00], random_numbers[911]);    // black king a8
    EXPECT_EQ(zobrist[5][0x77], random_numbers[910]);    // white pawn h1
    EXPECT_EQ(zobrist[0][0x01], random_numbers[156]);    // b8 follows a8
    EXPECT_EQ(zobrist[0][0x10], random_numbers[144 + 8 * 12]);   // a7 follows h8
    EXPECT_EQ(zobrist[3][0x08], 0u);                     // off-board entries stay 0
}

TEST(Geometry, PseudoeAndManhattan)
{
    build_tables();
    EXPECT_EQ(pseudoe[128 + 0x74 - 0x04], 1);   // e1 e8
    EXPECT_EQ(pseudoe[128 + 0x74 - 0x56], 1);   // e1 g3
    EXPECT_EQ(pseudoe[128 + 0x74 - 0x55], 2);   // e1 f3
    EXPECT_EQ(pseudoe[128 + 0x74 - 0x57], 0);   // e1 h3
    EXPECT_EQ(pseudoe[128 + 0x70 - 0x77], 1);   // a1 h1
    EXPECT_EQ(pseudoe[128 + 0x70 - 0x07], 1);   // a1 h8
    EXPECT_EQ(pseudoe[128], 0);
    EXPECT_EQ(manhattan[128 + 0x70 - 0x07], 7);   // a1 h8
    EXPECT_EQ(manhattan[128 + 0x74 - 0x57], 3);   // e1 h3, not 5
    EXPECT_EQ(manhattan[128], 0);
    for (int d = 1; d < 128; ++d) {
        EXPECT_EQ(pseudoe[128 + d], pseudoe[128 - d]) << d;
        EXPECT_EQ(manhattan[128 + d], manhattan[128 - d]) << d;
    }
}

class KeyTest : public BoardTest {};

TEST_F(KeyTest, SideCastlingMarksAndEnpassant)
{
    set("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3");
    EXPECT_EQ(enpassant, 0x54);
    const std::uint64_t with_ep = key;

    set("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -");
    EXPECT_EQ(with_ep ^ key, zenpassant[0x54] ^ zenpassant[0]);
    const std::uint64_t black = key;

    set("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -");
    EXPECT_EQ(key, ~black);

    castle |= castled_wk | castled_bq;
    EXPECT_EQ(hash(), key);
}

TEST_F(KeyTest, KeyIsTheSumOfItsTerms)
{
    set("4k3/8/8/8/8/8/8/4K2R w K -");
    EXPECT_EQ(key, zobrist[0][0x74] ^ zobrist[2][0x77] ^ zobrist[6][0x04] ^ zcastle[castle_wk]
                       ^ zenpassant[0]);
}
