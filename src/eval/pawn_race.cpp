// The lone-pawn race: promotes, stopped, or uncertain.
#include <cstdlib>

#include "eval/eval.h"

namespace {
// A won race scores this less the pawn's moves to promote.
constexpr int race_won = 500;
// An uncertain race: the passed-pawn bonus plus this margin.
constexpr int uncertain_margin = 100;
// First square of the board's lower half (rows 4 to 7).
constexpr int lower_half = 0x40;
} // namespace

// Race value of the pawn on sq from its owner's view, kings being the only other men.
int cBOARD::eval_pawn_race(int sq)
{
    const int c = squares[sq].color;
    const bool white = c == c_white;
    const int f = file_of(sq), r = row_of(sq);
    const int ok = plist[c][0], ek = plist[c ^ 1][0];
    const int t_o = c == side ? 1 : 0, t_e = 1 - t_o;

    const int promo = white ? f : 0x70 + f;
    const int dp_e = king_distance(promo, ek) - t_e;
    const int dp_o = king_distance(promo, ok) - t_o;

    const int step = white ? -16 : 16;
    int n = white ? r : 7 - r;
    if (ok == sq + step)
        ++n;
    else if (n == 6 && ok != sq + 2 * step)
        n = 5;   // the double step
    if (n < dp_e) return race_won - n;

    int de = king_distance(sq, ek) - t_e;
    const int dn = king_distance(sq, ok) - t_o;
    if (dn > de + 1) return 0;

    // Enemy king on one of the pawn's forward diagonals.
    const int diff = white ? sq - ek : ek - sq;
    if (diff > 14 && (diff % 17 == 0 || diff % 15 == 0)) ++de;
    if (dn > de) return 0;

    if (f == 0 || f == 7) {
        if (de <= dn) return 0;
        if (dp_e - 1 - (n == 1 ? 1 : 0) < dp_o) return 0;
        if (file_of(ok) == f) return 0;
        return race_won - n;
    }

    const int uncertain = passed_pawn[7 - n] + uncertain_margin;
    if (std::abs(file_of(ok) - f) > 1) return uncertain;
    if (white) {
        if (ok >= sq) return uncertain;
        if (sq < lower_half) return race_won - n;
        if (row_of(ok) == r - 1) return uncertain;
        return race_won - n;
    }
    if (ok <= sq) return uncertain;
    if (sq >= lower_half) return race_won - n;
    if (row_of(ok) == r + 1) return uncertain;
    return race_won - n;
}
