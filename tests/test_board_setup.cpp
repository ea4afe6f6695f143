// Set-up from FEN/EPD text, the EPD text written back, and the check that a
// set-up position is one the engine can hold.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/fixture.h"

#include "eval/eval.h"
#include "search/search.h"

namespace {

std::string epd()
{
    char out[256];
    board.buildepd(out);
    return out;
}

constexpr const char* start_fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

} // namespace

class SetupTest : public BoardTest {};

TEST_F(SetupTest, InitialPositionSlotsAndState)
{
    set(start_fen);
    EXPECT_EQ(epd(), start_fen);
    EXPECT_EQ(side, c_white);
    EXPECT_EQ(xside, c_black);
    EXPECT_EQ(castle, 15);
    EXPECT_EQ(enpassant, 0);
    EXPECT_EQ(ply, 1);
    EXPECT_EQ(board.hist.count, 1);
    EXPECT_EQ(board.hist.entries[0].move.to, no_square);
    EXPECT_EQ(key, hash());
    EXPECT_TRUE(attacks_match());
    EXPECT_EQ(board.material[0], 8 * 100 + 975 + 2 * 500 + 4 * 325);
    EXPECT_EQ(force[1], 12 + 10 + 12);
    for (int c = 0; c < 2; ++c) {
        const int back = c == c_white ? 0x70 : 0x00;
        const int pawns = c == c_white ? 0x60 : 0x10;
        for (int f = 0; f < 8; ++f) EXPECT_EQ(board.plist[c][1 + f], pawns + f);
        EXPECT_EQ(board.plist[c][0], back + 4);
        const int piece_slot[8] = { 15, 14, 13, 12, -1, 11, 10, 9 };   // a..h, king aside
        for (int f = 0; f < 8; ++f) {
            if (piece_slot[f] > 0) {
                EXPECT_EQ(board.plist[c][piece_slot[f]], back + f) << f;
            }
        }
    }
    // The list of ply 1 is ready.
    EXPECT_EQ(tree.first[0], 0);
    EXPECT_EQ(tree.first[1], 20);
}

TEST_F(SetupTest, TrailingFieldsAreIgnored)
{
    for (const char* tail : { " 0 1", " 37 60", " bm e4; id \"x\";" }) {
        set(std::string(start_fen) + tail);
        EXPECT_EQ(epd(), start_fen) << tail;
        EXPECT_EQ(fifty, 0);
    }
}

TEST_F(SetupTest, LenientReading)
{
    // castling read as e.p., which the legality check refuses
    board.setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b  KQkq");
    EXPECT_EQ(castle, 0);
    EXPECT_EQ(enpassant, 0);
    EXPECT_FALSE(position_is_legal());

    set("4k3/8/8/8/8/8/8/4K3 b - -");
    EXPECT_EQ(board.material[0] + board.material[1] + force[0] + force[1], 0);
    board.setup("8/4k3/8/8/8/8/8/4K3");   // no side letter: black stays to move
    EXPECT_EQ(side, c_black);
    EXPECT_EQ(xside, c_white);
    EXPECT_EQ(board.plist[1][0], 0x14);

    // Ranks that do not add up to eight run on instead of resynchronising.
    board.setup("k6/K7/8/8/8/8/8/8 w - -");
    EXPECT_EQ(board.squares[0x07].type, pt_king);
    EXPECT_EQ(board.squares[0x07].color, c_white);
    EXPECT_EQ(board.isok(), 0);
}

// Text written back by buildepd sets up the same position.
class RoundTrip : public BoardTestP<const char*> {};

TEST_P(RoundTrip, EpdOutEqualsFenIn)
{
    set(GetParam());
    const std::string text = epd();
    EXPECT_EQ(text, GetParam());
    const std::uint64_t k = key;
    set(text);
    EXPECT_EQ(epd(), text);
    EXPECT_EQ(key, k);
    EXPECT_TRUE(attacks_match());
}

INSTANTIATE_TEST_SUITE_P(
    Positions, RoundTrip,
    ::testing::Values("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3",
                      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
                      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
                      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
                      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -",
                      "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6",
                      "4k3/8/8/8/8/8/8/4K3 b - -"),
    [](const ::testing::TestParamInfo<const char*>& p) {
        std::string name = "p";
        name += std::to_string(p.index);
        return name;
    });

// Rights and en-passant squares that the men cannot back are dropped.
struct consistency_case {
    const char* name;
    const char* fen;
    int castle;
    int enpassant;
};

void PrintTo(const consistency_case& c, std::ostream* os) { *os << c.fen; }

class Consistency : public BoardTestP<consistency_case> {};

TEST_P(Consistency, RightsAndEnpassant)
{
    set(GetParam().fen);
    EXPECT_EQ(castle, GetParam().castle);
    EXPECT_EQ(enpassant, GetParam().enpassant);
    EXPECT_EQ(key, hash());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Consistency,
    ::testing::Values(
        consistency_case{ "AllHome", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", 15, 0 },
        consistency_case{ "RooksMissing", "4k2r/8/8/8/8/8/8/R3K3 w KQkq -", 2 | 4, 0 },
        consistency_case{ "KingsAway", "r2k3r/8/8/8/8/8/8/R4K1R w KQkq -", 0, 0 },
        consistency_case{ "EnemyRookOnCorner", "Rn2k2r/8/8/8/8/8/8/rN2K2R w KQkq -", 1 | 4, 0 },
        consistency_case{ "EpAfterE2E4NoTaker",
                          "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3", 15, 0x54 },
        consistency_case{ "EpWrongSideToMove",
                          "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e3", 15, 0 },
        consistency_case{ "EpNoPawnBeyond", "4k3/8/8/8/8/8/8/4K3 b - e3", 0, 0 },
        consistency_case{ "EpOccupied", "4k3/8/8/8/4P3/4N3/8/4K3 b - e3", 0, 0 },
        consistency_case{ "EpWrongRank", "4k3/8/8/8/4P3/8/8/4K3 b - e4", 0, 0 },
        consistency_case{ "EpBlackDouble", "4k3/8/8/3Pp3/8/8/8/4K3 w - e6", 0, 0x24 },
        consistency_case{ "EpDigitsPastBoard", "4k3/8/8/3Pp3/8/8/8/4K3 w - e6666", 0, 0 }),
    [](const ::testing::TestParamInfo<consistency_case>& p) { return p.param.name; });

// Text that no game reaches: set-up stays inside its arrays, and the check says
// whether the engine can hold what was built. Text that is no FEN (ranks of
// other than eight squares, other than eight ranks, a backslash, castling
// rights in other letters than KQkq) is refused
// even where the men that landed would make a sound board.
struct legality_case {
    const char* name;
    const char* fen;
    bool legal;
};

void PrintTo(const legality_case& c, std::ostream* os) { *os << c.name; }

class Legality : public BoardTestP<legality_case> {};

TEST_P(Legality, SetupIsSafeAndChecked)
{
    board.setup(GetParam().fen);
    EXPECT_EQ(position_is_legal(), GetParam().legal);
    EXPECT_EQ(key, square_key());
    EXPECT_TRUE(attacks_match());
    if (GetParam().legal) {
        EXPECT_EQ(board.isok(), 0);
        EXPECT_EQ(key, hash());
    }
    // Whatever was read, what stands on the board is listed and counted.
    for (int c = 0; c < 2; ++c) {
        for (int slot = 1; slot < 16; ++slot) {
            const int sq = board.plist[c][slot];
            if (sq == no_square) continue;
            ASSERT_TRUE(onboard(sq));
            EXPECT_EQ(board.squares[sq].index, slot);
        }
    }
    char out[256];
    board.buildepd(out);
    EXPECT_LT(std::strlen(out), 82u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Legality,
    ::testing::Values(
        legality_case{ "Start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", true },
        legality_case{ "NineRanks", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/QQQQQQQQ w -",
                       false },
        legality_case{ "LongLastRank", "4k3/8/8/8/8/8/8/4K3QQQQQQQQ99999999 w -", false },
        legality_case{ "ManyDigits", "k7/8/8/8/8/8/8/K7888888888888888888888888888888N w -",
                       false },
        legality_case{ "BackslashAfterEnd", "4k3/8/8/8/8/8/8/4K3\\PPPPPPPP w -", false },
        legality_case{ "BackslashOverMen", "rnbqkbnr\\pppppppp\\PPPP/8/8/8/8/8/4K3 b -", false },
        legality_case{ "SixteenMen", "4k3/8/8/8/8/NNNNNNNN/NNNNNNNN/4K3 b -", false },
        legality_case{ "NinePawnsSevenPieces", "4k3/8/8/8/8/PPPPPPPP/RNBQPBNR/4K3 b -", false },
        legality_case{ "NinePawns", "4k3/8/8/8/7P/PPPPPPPP/8/4K3 w -", false },
        legality_case{ "FifteenMen", "4k3/8/8/8/8/PPPPPPPP/RNBQ1BNR/4K3 b -", true },
        legality_case{ "WhitePawnOnEighth", "P3k3/8/8/8/8/8/8/4K3 w -", false },
        legality_case{ "BlackPawnOnFirst", "4k3/8/8/8/8/8/8/p3K3 w -", false },
        legality_case{ "WhitePawnOnFirst", "4k3/8/8/8/8/8/8/P3K3 b -", false },
        legality_case{ "NoBlackKing", "8/8/8/8/8/8/8/4K3 w -", false },
        legality_case{ "NoBlackKingBlackToMove", "8/8/8/8/8/8/8/4K3 b -", false },
        legality_case{ "TwoWhiteKings", "4k3/8/8/8/8/8/8/K3K3 w -", false },
        legality_case{ "NotToMoveInCheck", "4k3/8/8/8/8/8/8/4R1K1 w -", false },
        legality_case{ "ToMoveInCheck", "4k3/8/8/8/8/8/8/4R1K1 b -", true },
        legality_case{ "CastlingAllFour", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", true },
        legality_case{ "CastlingOutOfOrder", "r3k2r/8/8/8/8/8/8/R3K2R w qKk -", true },
        legality_case{ "CastlingFieldLast", "r3k2r/8/8/8/8/8/8/R3K2R b ", true },
        legality_case{ "CastlingFileLetters", "r3k2r/8/8/8/8/8/8/R3K2R w HAha -", false },
        legality_case{ "CastlingLetterTwice", "r3k2r/8/8/8/8/8/8/R3K2R w KKq -", false },
        legality_case{ "CastlingDashAndLetter", "r3k2r/8/8/8/8/8/8/R3K2R w -K -", false },
        legality_case{ "CastlingFieldEmpty", "r3k2r/8/8/8/8/8/8/R3K2R w  -", false },
        legality_case{ "Empty", "", false },
        legality_case{ "Garbage", "\x01\xff/%$#@!^&*()\\\\\\ x y z 1234567890", false }),
    [](const ::testing::TestParamInfo<legality_case>& p) { return p.param.name; });

// Every line of the public suites, read as the suite runner reads it (the
// position before "bm ") and as the evaluation suite does (the whole line), is
// well-formed and sets up the position it writes: the placement and side that
// buildepd gives back are the text's own.
TEST_F(BoardTest, PublicSuiteLinesReadAsWritten)
{
    // every set-up clears both tables: keep them small
    hashtable.resize(1023);
    phashtable.resize(1023);
    int lines = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ZORQ_TEST_DATA_DIR) + "/suites")) {
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            SCOPED_TRACE(entry.path().filename().string() + ":" + std::to_string(number));
            std::string suite_text = line;
            if (const std::size_t id = suite_text.find("id "); id != std::string::npos)
                if (const std::size_t end = suite_text.find(';', id); end != std::string::npos)
                    suite_text.resize(end);
            const std::size_t bm = suite_text.find("bm ");
            for (const std::string& text : { line, bm == std::string::npos ? line : suite_text.substr(0, bm) }) {
                board.setup(text.c_str());
                ASSERT_TRUE(position_is_legal()) << text;
                char out[256];
                board.buildepd(out);
                std::istringstream written(out), read(text);
                std::string wp, ws, rp, rs;
                written >> wp >> ws;
                read >> rp >> rs;
                EXPECT_EQ(wp + " " + ws, rp + " " + rs);
            }
            ++lines;
        }
    }
    EXPECT_GT(lines, 0) << "no suite found in tests/data/suites";
}
