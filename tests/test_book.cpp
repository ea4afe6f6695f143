// The opening book: the table as stored, the book key, the direct, flipped and
// en-passant-blind lookups, and the weighted move choice.
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "book/book.h"
#include "support/fixture.h"

namespace {

constexpr const char* start_fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

std::string text_of(int m)
{
    char out[6];
    bookmove_text(m, out);
    return out;
}

// The record the board's position is stored under, found directly; 0 if none.
int direct_record()
{
    CBookPos pos;
    build_bookpos(&pos);
    return book.find(book.bookkey(&pos));
}

std::vector<std::pair<std::string, int>> moves_of(int r)
{
    std::vector<std::pair<std::string, int>> out;
    const CBookEntry& e = bk_default_book[r];
    for (int i = 0; i < book_slots && e.move[i] != 0; ++i)
        out.emplace_back(text_of(e.move[i]), e.weight[i]);
    return out;
}

std::string book_move()
{
    char out[8] = "junk";
    GetBookM(out);
    return out;
}

} // namespace

class BookTest : public BoardTest {};

TEST_F(BookTest, TableHeaderOrderAndRecordShape)
{
    ASSERT_GT(book.nentries, 0);
    EXPECT_EQ(bk_default_book[0].poskey, static_cast<std::uint64_t>(book.nentries));
    EXPECT_EQ(book.minpieces, 25);
    EXPECT_EQ(book.sorted, 1);
    EXPECT_EQ(book.hashkeys, random_numbers);
    for (int i = 1; i < book_slots; ++i) EXPECT_EQ(bk_default_book[0].move[i], 0);

    for (int r = 1; r <= book.nentries; ++r) {
        const CBookEntry& e = bk_default_book[r];
        EXPECT_LT(bk_default_book[r - 1].poskey, e.poskey) << "record " << r;
        bool ended = false;
        for (int i = 0; i < book_slots; ++i) {
            EXPECT_EQ(e.spare[i], 0);
            if (e.move[i] == 0) ended = true;
            if (ended) {
                EXPECT_EQ(e.move[i], 0) << "record " << r << " slot " << i;
                EXPECT_EQ(e.weight[i], 0) << "record " << r << " slot " << i;
            } else {
                EXPECT_TRUE(e.weight[i] >= 1 && e.weight[i] <= 4) << "record " << r;
                EXPECT_EQ((e.move[i] >> 12) & 7, 0) << "record " << r << ": a promotion";
            }
        }
        // Every stored key is found, and no key between two stored ones.
        EXPECT_EQ(book.find(e.poskey), r);
        if (r == book.nentries || bk_default_book[r + 1].poskey != e.poskey + 1) {
            EXPECT_EQ(book.find(e.poskey + 1), 0) << "record " << r;
        }
        if (bk_default_book[r - 1].poskey != e.poskey - 1) {
            EXPECT_EQ(book.find(e.poskey - 1), 0) << "record " << r;
        }
    }
    EXPECT_EQ(book.find(0), 0);
    EXPECT_EQ(book.find(~std::uint64_t{ 0 }), 0);
    EXPECT_EQ(book.find(bk_default_book[0].poskey), 0) << "the header is not a position";
}

TEST_F(BookTest, StartPositionCodesAndKeyTerms)
{
    set(start_fen);
    CBookPos pos;
    build_bookpos(&pos);
    const int back[8] = { 7, 2, 3, 5, 6, 3, 2, 7 };
    for (int f = 0; f < 8; ++f) {
        EXPECT_EQ(pos.code[f], back[f]) << "file " << f;
        EXPECT_EQ(pos.code[8 + f], 1);
        EXPECT_EQ(pos.code[48 + f], 9);
        EXPECT_EQ(pos.code[56 + f], back[f] + 8);
        for (int r = 2; r < 6; ++r) EXPECT_EQ(pos.code[r * 8 + f], 0);
    }
    EXPECT_EQ(pos.side, 0);

    std::uint64_t k = 0;
    for (int b = 0; b < 64; ++b)
        if (pos.code[b]) k ^= random_numbers[pos.code[b] * 64 + b];
    EXPECT_EQ(book.bookkey(&pos), k);
    pos.side = 1;
    EXPECT_EQ(book.bookkey(&pos), k ^ random_numbers[512]);
}

TEST_F(BookTest, CastlingRightsLiveOnlyInTheCornerRooks)
{
    // White has castled short: both white rights gone, black keeps both.
    set("r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQ1RK1 b kq -");
    CBookPos pos;
    build_bookpos(&pos);
    EXPECT_EQ(pos.code[0], 4);    // a1
    EXPECT_EQ(pos.code[5], 4);    // f1
    EXPECT_EQ(pos.code[56], 15);  // a8
    EXPECT_EQ(pos.code[63], 15);  // h8
    EXPECT_EQ(pos.side, 1);

    // One right left on each side: only that corner's rook is marked.
    set("r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w Kq -");
    build_bookpos(&pos);
    EXPECT_EQ(pos.code[0], 4);
    EXPECT_EQ(pos.code[7], 7);
    EXPECT_EQ(pos.code[56], 15);
    EXPECT_EQ(pos.code[63], 12);
}

struct pinned_case {
    const char* name;
    const char* fen;
    std::vector<std::pair<std::string, int>> moves;
};

void PrintTo(const pinned_case& c, std::ostream* os) { *os << c.name; }

class BookPinned : public BoardTestP<pinned_case> {};

TEST_P(BookPinned, RecordHoldsItsMovesInSlotOrder)
{
    set(GetParam().fen);
    const int r = direct_record();
    ASSERT_GT(r, 0) << "position not in the book";
    EXPECT_EQ(moves_of(r), GetParam().moves);
}

INSTANTIATE_TEST_SUITE_P(
    Book, BookPinned,
    ::testing::Values(
        pinned_case{ "start", start_fen,
                     { { "e2e4", 3 }, { "d2d4", 3 }, { "g1f3", 2 },
                       { "c2c4", 2 }, { "b2b4", 1 }, { "f2f4", 1 } } },
        // Given with its en-passant square: the book key has no such term.
        pinned_case{ "after_e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3",
                     { { "e7e5", 3 }, { "c7c5", 3 }, { "e7e6", 2 },
                       { "c7c6", 2 }, { "g8f6", 2 }, { "d7d6", 2 } } },
        pinned_case{ "after_e4_noep", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -",
                     { { "e7e5", 3 }, { "c7c5", 3 }, { "e7e6", 2 },
                       { "c7c6", 2 }, { "g8f6", 2 }, { "d7d6", 2 } } },
        pinned_case{ "after_e4_e5", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6",
                     { { "g1f3", 3 }, { "f2f4", 2 }, { "b1c3", 2 }, { "f1c4", 2 },
                       { "d2d4", 1 } } },
        pinned_case{ "after_d4", "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq d3",
                     { { "d7d5", 3 }, { "g8f6", 3 }, { "f7f5", 2 } } }),
    [](const ::testing::TestParamInfo<pinned_case>& i) { return std::string(i.param.name); });

// Walks the book from the initial position by its own moves: each move must be
// legal where it is stored, and every record must be reached, found directly.
TEST_F(BookTest, EveryRecordIsReachedAndItsMovesAreLegal)
{
    set(start_fen);
    std::set<int> seen;
    int illegal = 0;
    auto walk = [&](auto&& self, int r) -> void {
        if (!seen.insert(r).second) return;
        for (const auto& [text, weight] : moves_of(r)) {
            cMOVE m;
            if (!s2move(text.c_str(), m) || !board.domove(&m)) {
                char epd[256];
                board.buildepd(epd);
                ADD_FAILURE() << text << " is not legal in " << epd;
                ++illegal;
                continue;
            }
            tree.gen();
            const int child = direct_record();
            if (child) self(self, child);
            board.unmove();
        }
    };
    const int root = direct_record();
    ASSERT_GT(root, 0);
    walk(walk, root);
    EXPECT_EQ(illegal, 0);
    EXPECT_EQ(static_cast<int>(seen.size()), book.nentries);
    EXPECT_EQ(ply, 1);
}

TEST_F(BookTest, StartPositionGivesEachOfItsSixMovesAndNoOther)
{
    set(start_fen);
    std::srand(12345);
    const std::set<std::string> six = { "e2e4", "d2d4", "g1f3", "c2c4", "b2b4", "f2f4" };
    std::set<std::string> got;
    for (int i = 0; i < 4000; ++i) {
        const std::string m = book_move();
        if (m.empty()) continue;   // a choice may pick nothing
        EXPECT_TRUE(six.count(m)) << m;
        got.insert(m);
    }
    EXPECT_EQ(got, six);
    EXPECT_EQ(book.mirrored, 0);
    EXPECT_EQ(book.nmoves, 6);
}

// The choice takes slot i in a pass with probability w/4 once the slots before
// it were passed over; a fruitless pass is followed by another with chance 3/4,
// then 2/4, then 1/4.
TEST_F(BookTest, ChoiceFollowsTheWeights)
{
    set(start_fen);
    const int r = direct_record();
    ASSERT_GT(r, 0);
    const auto moves = moves_of(r);
    std::vector<double> reach(moves.size());
    double none_in_pass = 1;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        reach[i] = none_in_pass * moves[i].second / 4.0;
        none_in_pass *= 1 - moves[i].second / 4.0;
    }
    const double q = none_in_pass;
    const double passes = 1 + q * 0.75 * (1 + q * 0.5 * (1 + q * 0.25));

    std::srand(2027);
    const int n = 40000;
    std::map<std::string, int> count;
    for (int i = 0; i < n; ++i) ++count[book_move()];
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const double p = reach[i] * passes;
        const double sigma = std::sqrt(n * p * (1 - p));
        EXPECT_NEAR(count[moves[i].first], n * p, 5 * sigma + 3) << moves[i].first;
    }
}

TEST_F(BookTest, AllWeightOneRecordSometimesGivesNoMove)
{
    // Find a position whose record weighs every move 1, by walking the book.
    set(start_fen);
    std::string found;
    std::vector<std::string> path;
    std::set<int> seen;
    auto walk = [&](auto&& self, int r) -> bool {
        if (!seen.insert(r).second) return false;
        const auto moves = moves_of(r);
        bool all_one = !moves.empty();
        for (const auto& mw : moves) all_one = all_one && mw.second == 1;
        if (all_one) return true;
        for (const auto& mw : moves) {
            cMOVE m;
            if (!s2move(mw.first.c_str(), m) || !board.domove(&m)) continue;
            tree.gen();
            const int child = direct_record();
            if (child && self(self, child)) return true;
            board.unmove();
        }
        return false;
    };
    ASSERT_TRUE(walk(walk, direct_record())) << "no record with all weights 1";

    // A pass chooses nothing with chance q; after the k-th such pass another
    // follows with chance (4 - k) / 4, so the rate of the empty text pins the
    // pass rule as well as the per-slot test.
    const double q = std::pow(0.75, static_cast<double>(moves_of(direct_record()).size()));
    const double p = q * (0.25 + 0.75 * q * (0.5 + 0.5 * q * (0.75 + 0.25 * q)));
    std::srand(99);
    const int n = 4000;
    int empty = 0;
    for (int i = 0; i < n; ++i) empty += book_move().empty();
    EXPECT_NEAR(empty, n * p, 5 * std::sqrt(n * p * (1 - p)) + 3);
    EXPECT_LT(empty, n) << "asked again, the same position can give a move";
}

TEST_F(BookTest, ColourMirroredPositionIsFoundAndMovesComeBackMirrored)
{
    // The initial position with black to move is stored only as its mirror.
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -");
    ASSERT_EQ(direct_record(), 0);
    const std::set<std::string> replies = { "e7e5", "d7d5", "g8f6", "c7c5", "b7b5", "f7f5" };
    std::srand(7);
    std::set<std::string> got;
    for (int i = 0; i < 2000; ++i) {
        const std::string m = book_move();
        if (m.empty()) continue;
        EXPECT_TRUE(replies.count(m)) << m;
        got.insert(m);
    }
    EXPECT_EQ(got, replies);
    EXPECT_EQ(book.mirrored, 1);
    EXPECT_EQ(text_of(book.entry.move[0]), "e7e5");

    // After 1...e5 with white to move, the mirror of the position after 1.e4.
    set("rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    ASSERT_EQ(direct_record(), 0);
    std::string m;
    for (int i = 0; i < 50 && m.empty(); ++i) m = book_move();
    const std::set<std::string> white = { "e2e4", "c2c4", "e2e3", "c2c3", "g1f3", "d2d3" };
    EXPECT_TRUE(white.count(m)) << m;
    cMOVE mv;
    EXPECT_TRUE(s2move(m.c_str(), mv)) << "book text must name a move of the position";
}

TEST_F(BookTest, FewerThanTheHeaderMinimumOfMenGiveTheEmptyText)
{
    set(start_fen);
    std::srand(1);
    while (book_move().empty()) {}
    const std::uint64_t start_key = book.entry.poskey;

    // The size test comes before the lookup: a stored position with too few men
    // for the minimum is not looked up.
    const int kept = book.minpieces;
    book.minpieces = 33;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(book_move(), "");
    book.minpieces = kept;

    // The initial position less eight black pawns: 24 men.
    set("rnbqkbnr/8/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    EXPECT_EQ(book_move(), "");
    set("4k3/8/8/8/8/8/8/4K3 w - -");
    EXPECT_EQ(book_move(), "");
    EXPECT_EQ(book.entry.poskey, start_key) << "no record may have been found";
}

TEST_F(BookTest, PositionOutsideTheBookGivesTheEmptyText)
{
    set("rnbqkbnr/pppppppp/8/8/8/P7/1PPPPPPP/RNBQKBNR b KQkq -");
    for (int i = 0; i < 20; ++i) EXPECT_EQ(book_move(), "");
}

TEST(BookText, MoveTextAndPromotionLetter)
{
    EXPECT_EQ(text_of(bookmove(book_square(0x64), book_square(0x44))), "e2e4");
    EXPECT_EQ(text_of(bookmove(book_square(0x74), book_square(0x76))), "e1g1");
    EXPECT_EQ(text_of(bookmove(book_square(0x14), book_square(0x04), 5)), "e7e8Q");
    EXPECT_EQ(text_of(bookmove(book_square(0x60), book_square(0x70), 2)), "a2a1N");
    EXPECT_EQ(text_of(bookmove(book_square(0x10), book_square(0x00), 1)), "a7a8");
}
