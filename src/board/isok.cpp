// Consistency of the incrementally kept parts of the board: 0, or the code of the
// first check that fails (11 key, 1-4 piece lists, 5-7 board scan, 8 material,
// 9 force, 10 a missing king).
#include "board/board.h"

int cBOARD::isok()
{
    // 1. the key from scratch. Out-of-range records are clamped onto the zero rows
    // rather than used as indices; step 3 reports them.
    std::uint64_t k = 0;
    for (int row = 0; row < 128; row += 16) {
        for (int sq = row; sq < row + 8; ++sq) {
            const unsigned c = static_cast<unsigned>(squares[sq].color);
            const unsigned t = static_cast<unsigned>(squares[sq].type);
            k ^= zrow[c < 2 ? c : 2][t < 8 ? t : 7][sq];
        }
    }
    k ^= zcastle[castle & 15] ^ zenpassant[static_cast<unsigned>(enpassant) & 127];
    if (side == c_black) k = ~k;
    if (k != key) return 11;

    // 2. piece lists
    for (int c = 0; c < 2; ++c) {
        for (int slot = 0; slot < 16; ++slot) {
            const int sq = plist[c][slot];
            if (sq == no_square) continue;
            if (sq < 0 || sq > 0x77 || !onboard(sq)) return 1;
            const cSQUARE& s = squares[sq];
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
        const cSQUARE& s = squares[sq];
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
        if (s.index < 1 || s.index > 15 || plist[c][s.index] != sq) return 7;
    }

    // 4. - 6. sums and kings
    if (mat[0] != material[0] || mat[1] != material[1]) return 8;
    if (frc[0] != force[0] || frc[1] != force[1]) return 9;
    if (kings[0] == 0 || kings[1] == 0) return 10;
    return 0;
}
