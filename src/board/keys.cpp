// Position key and the square-relation tables built at start-up.
#include "board/board.h"

#include <cstdlib>

namespace {

int draws = 0;   // rand64's counter: draws made so far

} // namespace

std::uint64_t zsquare[64][24];
std::uint64_t zman[2][128][8];

std::uint64_t rand64()
{
    LIVE_ASSERT(draws < 1024);
    return random_numbers[draws++];
}

// Walks the 64 squares row by row without a branch per square. Out-of-range
// records are clamped onto the zero rows rather than used as indices.
std::uint64_t square_key()
{
    std::uint64_t k0 = 0, k1 = 0;
    for (int row = 0; row < 8; ++row) {
        const cSQUARE* s = board.squares + row * 16;
        const std::uint64_t(*z)[24] = zsquare + row * 8;
        for (int f = 0; f < 8; f += 2) {
            const unsigned c0 = static_cast<unsigned>(s[f].color), t0 = static_cast<unsigned>(s[f].type);
            const unsigned c1 = static_cast<unsigned>(s[f + 1].color), t1 = static_cast<unsigned>(s[f + 1].type);
            k0 ^= z[f][(c0 < 2 ? c0 : 2) * 8 + (t0 < 8 ? t0 : 7)];
            k1 ^= z[f + 1][(c1 < 2 ? c1 : 2) * 8 + (t1 < 8 ? t1 : 7)];
        }
    }
    const std::uint64_t k = k0 ^ k1 ^ zcastle[castle & 15] ^ zenpassant[static_cast<unsigned>(enpassant) & 127];
    return side == c_black ? ~k : k;
}

static_assert(!onboard(no_square & 0x7F), "a free slot must land on an off-board zero of zman");

// The key from scratch, from the men the piece lists hold: at most 32 of them
// instead of 64 square records, and it runs after every move made and taken back.
// On a consistent board (isok) it equals square_key().
std::uint64_t hash()
{
    const cSQUARE* s = board.squares;
    std::uint64_t k0 = zcastle[castle & 15] ^ zenpassant[enpassant], k1 = 0;
    // Scalar loads, unrolled a little: the walk is a chain of three dependent loads.
#pragma GCC unroll 4
    for (int slot = 0; slot < 16; ++slot) {
        const std::size_t w = static_cast<std::size_t>(board.plist[0][slot]) & 0x7F;
        const std::size_t b = static_cast<std::size_t>(board.plist[1][slot]) & 0x7F;
        k0 ^= zman[0][w][static_cast<std::size_t>(s[w].type) & 7];
        k1 ^= zman[1][b][static_cast<std::size_t>(s[b].type) & 7];
    }
    const std::uint64_t k = k0 ^ k1;
    return side == c_black ? ~k : k;
}

// The draw order is fixed: the opening book and every stored key depend on it.
// Each square pairs the white man of type k with the black man of type 5 - k on
// the square turned half a circle.
void init_key_tables()
{
    for (auto& z : zcastle) z = rand64();
    for (auto& z : zenpassant) z = rand64();
    for (int sq = 0; sq < 128; ++sq) {
        if (!onboard(sq)) continue;
        for (int k = 0; k < 6; ++k) {
            zobrist[k][sq] = rand64();
            zobrist[11 - k][0x77 - sq] = rand64();
        }
    }
    for (int i = 0; i < 64; ++i) {
        const int sq = (i >> 3) * 16 + (i & 7);
        for (int z = 0; z < 24; ++z) {
            const int c = z >> 3, t = z & 7;
            zsquare[i][z] = c < 2 && t < 6 ? zobrist[c * 6 + t][sq] : 0;
        }
    }
    for (int c = 0; c < 2; ++c)
        for (int t = 0; t < 8; ++t)
            for (int sq = 0; sq < 128; ++sq) zman[c][sq][t] = t < 6 && onboard(sq) ? zobrist[c * 6 + t][sq] : 0;
}

void init_pseudoe()
{
    for (int& v : pseudoe) v = 0;
    for (int a = 0; a < 128; ++a) {
        if (!onboard(a)) continue;
        for (int b = 0; b < 128; ++b) {
            if (!onboard(b) || a == b) continue;
            const int dr = std::abs(row_of(a) - row_of(b));
            const int df = std::abs(file_of(a) - file_of(b));
            int rel = 0;
            if (dr == 0 || df == 0 || dr == df) rel = 1;
            else if ((dr == 1 && df == 2) || (dr == 2 && df == 1)) rel = 2;
            pseudoe[128 + a - b] = rel;
        }
    }
}

void init_manhattan()
{
    for (int& v : manhattan) v = 0;
    for (int a = 0; a < 128; ++a) {
        if (!onboard(a)) continue;
        for (int b = 0; b < 128; ++b) {
            if (!onboard(b)) continue;
            const int dr = std::abs(row_of(a) - row_of(b));
            const int df = std::abs(file_of(a) - file_of(b));
            manhattan[128 + a - b] = dr > df ? dr : df;
        }
    }
}
