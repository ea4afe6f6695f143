// Consistency of the incrementally kept parts of the board: 0, or the code of the
// first check that fails (11 key, 1-4 piece lists, 5-7 board scan, 8 material,
// 9 force, 10 a missing king).
#include "board/board.h"

namespace {

// What one square record adds to the tallies of its colour, by zsquare's column
// (colour * 8 + type, colour 2 standing for none): material in bits 0-15, force
// in 16-25, kings in 26-32, men (kings included) in 33-39, and in 40-46 a count
// of records no consistent board holds. Sixty-four squares never carry a field
// into the next.
struct tallies {
    std::uint64_t of[2][24];
};

constexpr std::uint64_t poison = std::uint64_t{1} << 40;

constexpr tallies make_tallies()
{
    tallies t{};
    for (int col = 0; col < 24; ++col) {
        const int c = col >> 3, type = col & 7;
        if (type == pt_empty) continue;
        if (c == 2 || type == 7) {
            t.of[0][col] = poison;
            continue;
        }
        t.of[c][col] = static_cast<std::uint64_t>(matval[type]) |
                       static_cast<std::uint64_t>(forceval[type]) << 16 |
                       static_cast<std::uint64_t>(type == pt_king) << 26 | std::uint64_t{1} << 33;
    }
    return t;
}

constexpr tallies tally = make_tallies();

constexpr int material_of(std::uint64_t t) { return static_cast<int>(t & 0xFFFF); }
constexpr int force_of(std::uint64_t t) { return static_cast<int>(t >> 16 & 0x3FF); }
constexpr int kings_of(std::uint64_t t) { return static_cast<int>(t >> 26 & 0x7F); }
constexpr int men_of(std::uint64_t t) { return static_cast<int>(t >> 33 & 0x7F); }

// One pass over the squares, without a branch per square, that proves the
// board consistent in the usual case. It is stricter than the ordered checks
// (it also wants each king in slot 0), and whenever it cannot vouch for the
// board the ordered checks run and give the code. Why it suffices: every listed
// man is a distinct square of the list's colour carrying that slot, so when a
// colour's listed men are as many as its men on the board, every man is listed
// under his own index; with slot 0 held by the one king, every other man has a
// slot from 1 to 15.
bool consistent(const cBOARD& b)
{
    if (hash() != key) return false;
    std::uint64_t w = 0, bl = 0;
    for (int row = 0; row < 8; ++row) {
        const cSQUARE* r = b.squares + row * 16;
        for (int f = 0; f < 8; ++f) {
            const unsigned c = static_cast<unsigned>(r[f].color);
            const unsigned t = static_cast<unsigned>(r[f].type);
            const unsigned col = (c < 2 ? c : 2) * 8 + (t < 8 ? t : 7);
            w += tally.of[0][col];
            bl += tally.of[1][col];
        }
    }
    if (w >= poison) return false;

    // The lists. A slot off the board reads the record of a8 and counts as a
    // fault anyway.
    int listed[2] = {};
    bool fault = false;
    for (int c = 0; c < 2; ++c) {
        for (int slot = 0; slot < 16; ++slot) {
            const int sq = b.plist[c][slot];
            const bool free = sq == no_square;
            const bool on = static_cast<unsigned>(sq) <= 0x77 && onboard(sq);
            const cSQUARE& s = b.squares[on ? sq : 0];
            const bool held = on && s.color == c && s.index == slot && s.type != pt_empty &&
                              (slot != 0 || s.type == pt_king);
            fault |= !(free || held);
            listed[c] += held;
        }
    }
    return !fault && kings_of(w) == 1 && kings_of(bl) == 1 && men_of(w) == listed[0] &&
           men_of(bl) == listed[1] && material_of(w) == b.material[0] &&
           material_of(bl) == b.material[1] && force_of(w) == force[0] && force_of(bl) == force[1];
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
