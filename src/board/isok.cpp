// Consistency of the incrementally kept parts of the board: 0, or the code of the
// first check that fails (11 key, 1-4 piece lists, 5-7 board scan, 8 material,
// 9 force, 10 a missing king).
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

template <int C>
inline bool list_holds(const cBOARD& b, list_sums& r)
{
    const unsigned king = static_cast<unsigned>(b.plist[C][0]);
    if ((king & ~0x77u) != 0) return false;   // off the board, past h1, or free
    const cSQUARE& k = b.squares[king];
    if (k.color != C || k.index != 0 || k.type != pt_king) return false;
    std::uint64_t key = zman[C][king][pt_king];
    int material = 0, frc = 0, n = 1;
    for (int slot = 1; slot < 16; ++slot) {
        const unsigned u = static_cast<unsigned>(b.plist[C][slot]);
        if (u == no_square) continue;
        if ((u & ~0x77u) != 0) return false;
        const cSQUARE& s = b.squares[u];
        const unsigned t = static_cast<unsigned>(s.type);
        if (s.color != C || s.index != slot || t - 1u >= 5u) return false;   // queen .. pawn
        key ^= zman[C][u][t];
        material += matval[t];
        frc += forceval[t];
        ++n;
    }
    r.key ^= key;
    r.material[C] = material;
    r.force[C] = frc;
    r.listed += n;
    return true;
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
    int occupied = 0;
    for (int row = 0; row < 128; row += 16)
        for (int f = 0; f < 8; ++f) occupied += b.squares[row + f].type != pt_empty;
    return occupied == r.listed;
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
