// King safety: placement, pawn shield and storm, escapes, nearby pieces and
// line points, looked up in the king-danger curve.
#include "eval/eval.h"
#include "eval/piece_tables.h"

namespace {

// Placement penalty of a king; black's half is white's mirrored.
constexpr int defects_white[8][8] = {
    { 20, 20, 20, 20, 20, 20, 20, 20 },
    { 20, 20, 20, 20, 20, 20, 20, 20 },
    { 20, 20, 20, 20, 20, 20, 20, 20 },
    { 20, 20, 20, 20, 20, 20, 20, 20 },
    { 16, 16, 16, 16, 16, 16, 16, 16 },
    { 12, 12, 12, 12, 12, 12, 12, 12 },
    { 4, 0, 4, 8, 8, 4, 0, 4 },
    { 8, 4, 4, 8, 8, 4, 4, 8 },
};

constexpr piece_tables::table2 king_defects = piece_tables::mirrored_table(defects_white);
// Row 7, file 6 for white and row 0, file 6 for black must both read 4, so black's half has to be
// flipped by rows.
static_assert(king_defects.v[0][0x76] == 4 && king_defects.v[1][0x06] == 4);

// Indexed by the rows between the king and the enemy's foremost pawn on a file; from four rows
// away on, a pawn adds nothing.
constexpr int pawn_aggressor[8] = { 10, 10, 8, 5, 0, 0, 0, 0 };

// Factor out of 32 by the attacking colour's force.
constexpr int scale_at(int force)
{
    if (force <= 9) return 0;
    if (force <= 11) return 6;
    if (force <= 14) return 10;
    constexpr int mid[10] = { 14, 16, 18, 20, 22, 24, 25, 26, 27, 28 };   // 15..24
    // Forces up to 14 have returned already, so the index cannot go negative: force 20 reads
    // mid[5], which is 24.
    if (force <= 24) return mid[force - 15];
    if (force <= 27) return 29;
    if (force <= 30) return 30;
    if (force <= 33) return 31;
    return 32;
}

constexpr piece_tables::table1 make_scale()
{
    piece_tables::table1 t{};
    for (int i = 0; i < 128; ++i) t.v[i] = scale_at(i);
    return t;
}

constexpr piece_tables::table1 scale = make_scale();
static_assert(scale.v[9] == 0 && scale.v[15] == 14 && scale.v[24] == 28 && scale.v[34] == 32);

} // namespace

// Needs eval_pieces to have run for both colours, since each king sets the other side's
// attack_near and attack_lines against its own defend_near. The pawn arrays must hold at least
// their reset values, which stand for a file without pawns.
void cBOARD::eval_king_safety()
{
    for (int c = 0; c < 2; ++c) {
        const int e = c ^ 1;
        const bool white = c == c_white;
        const int k = plist[c][0];
        const int row = row_of(k), file = file_of(k);

        int danger = king_defects.v[c][k];

        unsigned escape_mask = 0;
        for (int i = 0; i < 8; ++i) {
            const int n = k + delta[i];
            // An enemy man's square counts as an escape when no enemy attacks it.
            if (onboard(n) && !(attacks[n] & mask[c]) && squares[n].color != c)
                escape_mask |= 1u << i;
        }

        // Shield square, one file inwards from the edge.
        const int a = file == 0 ? k + 1 : file == 7 ? k - 1 : k;
        const int af = file_of(a);
        const int fwd = white ? -16 : 16;
        const bool own_half = white ? row >= 4 : row <= 3;
        int aggressors = 0;
        for (int j = -1; j <= 1; ++j) {
            // The pawn arrays are indexed by file + 1; a king on file 7 has af 6 and so looks at
            // files 5 to 7.
            const int ix = af + j + 1;
            const bool side_file = j != 0;
            const bool own = white ? wpawn_back[ix] != 0 : bpawn_back[ix] != 7;
            const bool enemy = white ? bpawn_back[ix] != 7 : wpawn_back[ix] != 0;
            if (!own) {
                if (enemy)
                    danger += side_file ? shield4 : shield5;
                else
                    danger += side_file ? shield5 : shield6;
            } else if (!own_half) {
                danger += side_file ? shield4 : shield5;
            } else {
                // own_half keeps these lookups on the board: from row 4 a white king's farthest
                // one lands on row 1.
                auto own_pawn = [&](int sq) {
                    return squares[sq].type == pt_pawn && squares[sq].color == c;
                };
                // The first own pawn found decides; one rank ahead costs nothing.
                if (!own_pawn(a + fwd + j)) {
                    if (own_pawn(a + j))
                        danger += shield0;
                    else if (own_pawn(a + 2 * fwd + j))
                        danger += shield1;
                    else if (own_pawn(a + 3 * fwd + j))
                        danger += shield2;
                    else
                        danger += shield3;
                }
            }

            if (white) {
                // 0 means no pawn, and a pawn past the king's row is ignored. King on row 7, pawn
                // on row 5: pawn_aggressor[2] adds 8.
                const int q = bpawn_front[ix];
                if (q > 0 && q <= row) aggressors += pawn_aggressor[row - q];
            } else {
                const int q = wpawn_front[ix];
                if (q < 7 && q >= row) aggressors += pawn_aggressor[q - row];
            }
        }

        const int fe = force[e];
        // Scales placement, shield and storm alone; later terms count in full. A sum of 50 against
        // force 15 becomes 50 * 14 / 32 = 21.
        danger = (danger + aggressors) * scale.v[fe < 0 ? 0 : fe > 127 ? 127 : fe] / 32;

        if (escape_mask == 0)
            danger += no_escape;
        else if ((escape_mask & (escape_mask - 1)) == 0 || escape_mask == 0x05
                 || escape_mask == 0x0A || escape_mask == 0x50 || escape_mask == 0xA0)
            danger += no_escape >> 1;

        // Surplus defence never lowers the danger, yet the extra 8 can outweigh it: 22 against 25
        // gives 5.
        int p = attack_near[e] - defend_near[c];
        if (attack_near[e] >= 20) p += 8;
        if (p > 0) danger += p;

        danger += attack_lines[e];
        if (attack_lines[e] >= 8) danger += 4;

        // The clamp keeps the index inside the curve, so danger beyond 255 costs no more.
        eval_minus[c] += king_safe[danger < 0 ? 0 : danger > 255 ? 255 : danger];
    }
}
