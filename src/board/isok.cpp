// Consistency of the incrementally kept parts of the board: 0, or the code of the
// first check that fails (11 key, 1-4 piece lists, 5-7 board scan, 8 material,
// 9 force, 10 a missing king).
#include <array>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "board/board.h"

namespace {

// One colour's list, when every slot is free or holds a man of the colour under
// that slot (the king in slot 0, no king elsewhere): adds its men's key,
// material and force and how many it lists. False at the first slot that does
// not. The branches are taken only on a broken list, so a sound board predicts
// them all.
struct list_sums {
    std::uint64_t key = 0;
    int material[2] = {}, force[2] = {};
    int listed = 0;
};

// A record as one word: colour, type and index in its low three bytes.
inline unsigned record_word(const cSQUARE& s)
{
    unsigned w;
    std::memcpy(&w, &s, sizeof w);
    return w;
}

constexpr unsigned word_of(int color, int type, int index)
{
    return static_cast<unsigned>(color) | static_cast<unsigned>(type) << 8 | static_cast<unsigned>(index) << 16;
}

// Material and force of a type in one word, so one load serves both sums: 15
// men's material stays below bit 20.
constexpr unsigned mf_shift = 20;
constexpr auto make_mf()
{
    std::array<unsigned, 8> t{};
    for (int i = 0; i < 8; ++i)
        t[static_cast<std::size_t>(i)] =
            static_cast<unsigned>(matval[i]) | static_cast<unsigned>(forceval[i]) << mf_shift;
    return t;
}
constexpr std::array<unsigned, 8> mf = make_mf();
static_assert(15 * matval[pt_queen] < (1 << mf_shift) && 15 * forceval[pt_queen] < (1 << (32 - mf_shift)));

template <int C>
inline bool list_holds(const cBOARD& b, list_sums& r)
{
    const unsigned king = static_cast<unsigned>(b.plist[C][0]);
    if ((king & ~0x77u) != 0) return false;   // off the board, past h1, or free
    if ((record_word(b.squares[king]) & 0xFFFFFFu) != word_of(C, pt_king, 0)) return false;
    std::uint64_t key = zman[C][king][pt_king];
    unsigned sums = 0;
    int n = 1;
    for (int slot = 1; slot < 16; ++slot) {
        const unsigned u = static_cast<unsigned>(b.plist[C][slot]);
        if (u == no_square) continue;
        if ((u & ~0x77u) != 0) return false;
        const unsigned w = record_word(b.squares[u]);
        const unsigned t = (w >> 8) & 0xFFu;
        if ((w & 0xFF00FFu) != word_of(C, 0, slot) || t - 1u >= 5u) return false;   // queen .. pawn
        key ^= zman[C][u][t];
        sums += mf[t];
        ++n;
    }
    r.key ^= key;
    r.material[C] = static_cast<int>(sums & ((1u << mf_shift) - 1));
    r.force[C] = static_cast<int>(sums >> mf_shift);
    r.listed += n;
    return true;
}

// The occupied on-board squares. Four records a vector: the type bytes that
// read empty are summed per lane and the empties taken from 64.
int occupied_squares(const cSQUARE* squares)
{
#ifdef __SSE2__
    const __m128i empty = _mm_set1_epi8(pt_empty);
    const __m128i type_lane = _mm_set1_epi32(1 << 8);   // a 1 in each record's type byte
    __m128i empties = _mm_setzero_si128();
    for (int row = 0; row < 128; row += 16) {
        for (int f = 0; f < 8; f += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(squares + row + f));
            empties = _mm_add_epi8(empties, _mm_and_si128(_mm_cmpeq_epi8(v, empty), type_lane));
        }
    }
    const __m128i s = _mm_sad_epu8(empties, _mm_setzero_si128());
    return 64 - (_mm_cvtsi128_si32(s) + _mm_extract_epi16(s, 4));
#else
    int occupied = 0;
    for (int row = 0; row < 128; row += 16)
        for (int f = 0; f < 8; ++f) occupied += squares[row + f].type != pt_empty;
    return occupied;
#endif
}

// A pass that proves the board consistent in the usual case: the lists, the
// key from them, and a count of the occupied squares. It is stricter than the
// ordered checks (it also wants each king in slot 0 and no other king), and
// whenever it cannot vouch for the board the ordered checks run and give the
// code. Why it suffices: every listed man is a distinct square of the list's
// colour carrying that slot, so when the listed men are as many as the
// occupied squares, every man on the board is listed under his own index, and
// the key and the sums over the lists are those over the board; with slot 0
// held by the one king, every other man has a slot from 1 to 15.
bool consistent(const cBOARD& b)
{
    list_sums r;
    if (!list_holds<c_white>(b, r) || !list_holds<c_black>(b, r)) return false;
    std::uint64_t k = r.key ^ zcastle[castle & 15] ^ zenpassant[static_cast<unsigned>(enpassant) & 127];
    if (side == c_black) k = ~k;
    if (k != key || r.material[0] != b.material[0] || r.material[1] != b.material[1] ||
        r.force[0] != force[0] || r.force[1] != force[1])
        return false;
    return occupied_squares(b.squares) == r.listed;
}

// The checks one by one, in their fixed order: the code of the first failure.
int first_failure(const cBOARD& b)
{
    // 1. the key from scratch
    if (square_key() != key) return 11;

    // 2. piece lists
    for (int c = 0; c < 2; ++c) {
        for (int slot = 0; slot < 16; ++slot) {
            const int sq = b.plist[c][slot];
            if (sq == no_square) continue;
            if (sq < 0 || sq > 0x77 || !onboard(sq)) return 1;
            const cSQUARE& s = b.squares[sq];
            if (s.color != c) return 2;
            if (s.index != slot) return 3;
            if (s.type == pt_empty) return 4;
        }
    }

    // 3. board scan
    int kings[2] = {};
    int men[2] = {};
    int mat[2] = {};
    int frc[2] = {};
    for (int sq = 0; sq < 0x78; ++sq) {
        if (!onboard(sq)) {
            sq += 7;
            continue;
        }
        const cSQUARE& s = b.squares[sq];
        if (s.type == pt_empty) continue;
        if (s.color != c_white && s.color != c_black) return 2;
        if (s.type < 0 || s.type > pt_pawn) return 4;
        const int c = s.color;
        if (s.type == pt_king) {
            if (++kings[c] > 1) return 5;
            continue;
        }
        if (++men[c] > 15) return 6;
        mat[c] += matval[s.type];
        frc[c] += forceval[s.type];
        if (s.index < 1 || s.index > 15 || b.plist[c][s.index] != sq) return 7;
    }

    // 4. - 6. sums and kings
    if (mat[0] != b.material[0] || mat[1] != b.material[1]) return 8;
    if (frc[0] != force[0] || frc[1] != force[1]) return 9;
    if (kings[0] == 0 || kings[1] == 0) return 10;
    return 0;
}

} // namespace

int cBOARD::isok() { return consistent(*this) ? 0 : first_failure(*this); }
