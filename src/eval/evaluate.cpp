// The evaluation driver: special endings, counting, material balance, king
// centralisation, square control, the final sum and the low-force halving.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "eval/eval.h"

namespace {

// Bonus per rook (and half per bishop, less per knight) by the colour's own pawn count.
constexpr int freedom[9] = { 18, 15, 9, 3, 0, -3, -9, -15, -18 };

// Total material of the endings decided by it alone.
constexpr int one_pawn = matval[pt_pawn];
constexpr int one_minor = matval[pt_knight];
constexpr int two_minors = 2 * one_minor;

// A side with one or two pieces loses this much per piece it lacks of three.
constexpr int few_pieces_step = 36;
// Force beyond a queen's counts its square.
constexpr int queen_force = forceval[pt_queen];
// Both sides' force at most this, differing by at most even_force: too little to win with.
constexpr int low_force = 16;
constexpr int even_force = 3;
// A pawnless ending of low force: the force difference at this rate per unit.
constexpr int pawnless_force_weight = 50;
// Points per square controlled.
constexpr int control_weight = 3;

inline int clamp_eval(int s)
{
    if (s > eval_bound) return eval_bound;
    if (s < -eval_bound) return -eval_bound;
    return s;
}

} // namespace

// Counts men and collects piece bits by colour and type over slots 1 to 15.
void cBOARD::pre_eval()
{
    for (int c = 0; c < 2; ++c) {
        for (int t = 1; t < 6; ++t) {
            pcount[c][t] = 0;
            pmask[c][t] = 0;
        }
        for (int slot = 1; slot < 16; ++slot) {
            const int sq = plist[c][slot];
            if (!onboard(sq)) continue;
            const int t = squares[sq].type;
            ++pcount[c][t];
            pmask[c][t] |= pbit(c, slot);
        }
    }
}

// The pawn of a king-and-pawn ending: the side's pawn slots first, then the other side's.
int cBOARD::find_pawn()
{
    for (int c : { side, xside }) {
        for (int slot = 1; slot <= 8; ++slot) {
            const int sq = plist[c][slot];
            if (onboard(sq) && squares[sq].type == pt_pawn) return sq;
        }
    }
    return no_square;
}

// Material of colour c with its piece-count rules.
static int material_of(const cBOARD& b, int c)
{
    int m = b.material[c];
    const int n = b.majors[c] + b.minors[c];
    if (n == 1 || n == 2) m += few_pieces_step * (n - 3);
    m += (force[c] - full_force) * b.pcount[c][pt_knight];
    if (force[c] > queen_force) m += (force[c] - queen_force) * (force[c] - queen_force);
    // A text can set up more than eight pawns; they read the table's last entry.
    const int pawns = b.pcount[c][pt_pawn];
    const int f = freedom[pawns < 8 ? pawns : 8];
    m += b.pcount[c][pt_rook] * f + (b.pcount[c][pt_bishop] * f) / 2
        - b.pcount[c][pt_knight] * f + (b.pcount[c][pt_bishop] > 1 ? bishop_pair : 0);
    return m;
}

// Material difference from the side to move's view (on the counts of steps 3
// and 4); a side that is ahead is pushed to trade pieces, not pawns.
int cBOARD::material_balance()
{
    int m = material_of(*this, side) - material_of(*this, xside);
    if (m > force[xside])
        m += pcount[side][pt_pawn] - force[xside];
    else if (m < -force[side])
        m += force[side] - pcount[xside][pt_pawn];
    return m;
}

// With little force on the board a lead without a pawn to promote is worth half.
int cBOARD::low_force_halving(int score)
{
    const int fs = force[side], fx = force[xside];
    if (fs + fx > low_force) return score;
    const int d = fs - fx;
    if (score > 0 && d <= even_force && pcount[side][pt_pawn] == 0) return score / 2;
    if (score < 0 && d >= -even_force && pcount[xside][pt_pawn] == 0) return score / 2;
    return score;
}

// Static evaluation of the board in centipawns, from the side to move's view.
int cBOARD::evaluate()
{
    // 1. consistency
    LIVE_ASSERT(isok()==0);

    const int us = side, them = xside;

    // 2. endings decided by the total material alone
    const int total = material[0] + material[1];
    if (total <= two_minors) {
        if (total == 0) return 0;
        if (total == one_pawn) {
            const int sq = find_pawn();
            if (sq == no_square) return 0;
            return squares[sq].color == us ? eval_pawn_race(sq) : -eval_pawn_race(sq);
        }
        if (total == one_minor) return 0;
        if (total == two_minors && material[us] == material[them]) return 0;
    }

    // 3. counting; two minors against a bare king cannot mate with a knight among them
    pre_eval();
    if (total == two_minors && (pcount[0][pt_knight] || pcount[1][pt_knight])) return 0;

    // 4. scratch reset
    for (int c = 0; c < 2; ++c) {
        minors[c] = pcount[c][pt_bishop] + pcount[c][pt_knight];
        majors[c] = pcount[c][pt_queen] + pcount[c][pt_rook];
        eval_plus[c] = 0;
        eval_minus[c] = 0;
        passed_files[c] = 0;
    }
    for (int i = 0; i < 10; ++i) {
        wpawn_back[i] = 0;
        wpawn_front[i] = 7;
        bpawn_back[i] = 7;
        bpawn_front[i] = 0;
    }

    const int k = kings2war;
    const int ks = pcsq[pt_king][us][plist[us][0]];
    const int kx = pcsq[pt_king][them][plist[them][0]];

    // 5. pawns
    if (pcount[0][pt_pawn] + pcount[1][pt_pawn] == 0) {
        if (force[us] + force[them] <= low_force && std::abs(force[us] - force[them]) <= even_force)
            return k * (ks - kx) + pawnless_force_weight * (force[us] - force[them]);
    } else {
        eval_pawns();
    }

    int core;
    const int fs = force[us], fx = force[them];
    if (fs == 0 && fx == 0) {
        // 6. kings and pawns: no material rules, pieces, king safety or control
        core = k * ks + (material[us] - material[them]) - k * kx;
    } else {
        // 7. preparation of the piece terms
        for (int c = 0; c < 2; ++c) {
            minor_mask[c] = pmask[c][pt_bishop] | pmask[c][pt_knight];
            threat1[c] = threat2[c] = 0;
            undeveloped[c] = 0;
            attack_near[c] = defend_near[c] = 0;
        }

        // 8. material balance
        const int m = material_balance();

        // 9. pieces, then the white and the black king
        eval_pieces();
        eval_king_safety();

        // 10. king centralisation and square control
        const int centralisation = k * ks - k * kx + (k * kx * fs) / full_force - (k * ks * fx) / full_force;
        int control = 0;
        static constexpr int order[5] = { pt_pawn, pt_knight, pt_bishop, pt_rook, pt_queen };
        unsigned men_us = 0, men_them = 0;   // the men of the five types, kings left out
        for (int t : order) {
            men_us |= pmask[us][t];
            men_them |= pmask[them][t];
        }
        // A square only one side's men attack goes to that side outright; of a
        // contested one, to the side with the cheaper type the other lacks.
        std::uint64_t contested = 0;   // bit 8 * row + file
#ifdef __SSE2__
        {
            // Four squares a vector: a lane is all ones where the side's men do
            // not attack, so by_us - by_them is free_us - free_them.
            const __m128i zero = _mm_setzero_si128();
            const __m128i mu = _mm_set1_epi32(static_cast<int>(men_us));
            const __m128i mt = _mm_set1_epi32(static_cast<int>(men_them));
            __m128i sum = zero;
            for (int row = 0; row < 8; ++row) {
                for (int file = 0; file < 8; file += 4) {
                    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(attacks + row * 16 + file));
                    const __m128i free_us = _mm_cmpeq_epi32(_mm_and_si128(a, mu), zero);
                    const __m128i free_them = _mm_cmpeq_epi32(_mm_and_si128(a, mt), zero);
                    sum = _mm_add_epi32(sum, _mm_sub_epi32(free_us, free_them));
                    const unsigned either_free =
                        static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_or_si128(free_us, free_them))));
                    contested |= static_cast<std::uint64_t>(~either_free & 0xFu) << (row * 8 + file);
                }
            }
            sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0x4E));
            sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0xB1));
            control += _mm_cvtsi128_si32(sum);
        }
#else
        for (int row = 0; row < 8; ++row) {
            for (int file = 0; file < 8; ++file) {
                const unsigned a = attacks[row * 16 + file];
                const int by_us = (a & men_us) != 0, by_them = (a & men_them) != 0;
                control += by_us - by_them;
                contested |= static_cast<std::uint64_t>(by_us & by_them) << (row * 8 + file);
            }
        }
#endif
        for (; contested; contested &= contested - 1) {
            const int i = __builtin_ctzll(contested);
            const unsigned a = attacks[(i >> 3) * 16 + (i & 7)];
            for (int t : order) {
                const bool mine = (a & pmask[us][t]) != 0;
                const bool theirs = (a & pmask[them][t]) != 0;
                if (mine != theirs) {
                    control += mine ? 1 : -1;
                    break;
                }
            }
        }
        core = m + centralisation + control_weight * control;
    }

    // 11. the sum
    int score = core + eval_plus[us] + eval_minus[them] - eval_plus[them] - eval_minus[us];

    // 12. little force and no pawn to win with: halve the lead
    score = low_force_halving(score);

    // 13. never a mate score, however lopsided the position
    const int s = clamp_eval(score);
    LIVE_ASSERT(s > -10000+300 && s < 10000-300);
    return s;
}
