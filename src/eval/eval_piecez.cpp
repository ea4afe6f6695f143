// Piece terms and threats of both colours; they also feed the king safety.
#include "eval/eval.h"
#include "eval/piece_tables.h"
static void eval_piece_terms(cBOARD& b);   // the terms themselves, below
void cBOARD::eval_pieces()
{
    [[maybe_unused]] int t;   // the board is checked a second time within one evaluation
    LIVE_ASSERT((t=isok())==0);
    eval_piece_terms(*this);
}

namespace {

using namespace piece_tables;

// A queen with no safe square to go to.
constexpr int queen_no_retreat = 60;
// Line points of a queen or rook, and of a bishop, walking toward the enemy king.
constexpr int major_line_points = 4;
constexpr int bishop_line_points = 2;
// A line walk ends on reaching this king distance; a pawn this near, or a knight
// within knight_reach, earns line points of its own.
constexpr int line_reach = 2;
constexpr int knight_reach = 3;
// An attacked king: the highest threat level, set outright.
constexpr int king_threat = 10;

// Threat level of an attacked man: undefended, else by the cheapest attacker
// that counts (pawn, minor, rook); 0 raises no threat.
struct threat_levels {
    int loose, by_pawn, by_minor, by_rook;
};
constexpr threat_levels queen_threats { 9, 8, 6, 4 };
constexpr threat_levels rook_threats { 5, 4, 2, 0 };
constexpr threat_levels minor_threats { 3, 2, 0, 0 };
constexpr threat_levels pawn_threats { 1, 0, 0, 0 };

// Square colour of a 0x88 square: 0 or 1.
inline int square_colour(int sq) { return ((file_of(sq) + 1) ^ row_of(sq)) & 1; }

// Per-evaluation sums that both colours' passes fill.
struct piece_sums {
    int threat_count[2] = { 0, 0 };
    int pawn_center[2][2] = {};
    int bishop_color_count[2][2] = {};
};

// One colour's pass over its men: what each piece-type step reads and adds to.
struct colour_pass {
    cBOARD& b;
    piece_sums& sums;
    const int c, e;
    const int ok, ek;         // own and enemy king squares
    const int fwd;            // one row toward the enemy
    const unsigned enemy;     // the enemy's half of an attack map
    const unsigned friends;
    const unsigned guard_mask;
    const unsigned enemy_pawns;
    const unsigned enemy_minors;
    const unsigned enemy_rooks;
    const unsigned own_rooks;
    int queen_out = 0;

    colour_pass(cBOARD& bd, piece_sums& s, int colour)
        : b(bd)
        , sums(s)
        , c(colour)
        , e(colour ^ 1)
        , ok(bd.plist[colour][0])
        , ek(bd.plist[colour ^ 1][0])
        , fwd(colour == c_white ? -16 : 16)
        , enemy(mask[colour])
        , friends(mask[colour ^ 1])
        , guard_mask(mask[colour] & ~pbit(colour ^ 1, 0))
        , enemy_pawns(bd.pmask[colour ^ 1][pt_pawn])
        , enemy_minors(bd.minor_mask[colour ^ 1])
        , enemy_rooks(bd.pmask[colour ^ 1][pt_rook])
        , own_rooks(bd.pmask[colour][pt_rook])
    {
    }

    void threat(int level)
    {
        ++sums.threat_count[c];
        if (level > b.threat1[c]) {
            b.threat2[c] = b.threat1[c];
            b.threat1[c] = level;
        } else if (level > b.threat2[c]) {
            b.threat2[c] = level;
        }
    }

    void attacked_man(unsigned a, bool defended, const threat_levels& t)
    {
        const int level = !defended ? t.loose
            : (a & enemy_pawns)     ? t.by_pawn
            : (a & enemy_minors)    ? t.by_minor
            : (a & enemy_rooks)     ? t.by_rook
                                    : 0;
        if (level) threat(level);
    }

    template <int type> void line_attack(int sq, int v);
    void outpost_term(int sq);
    void queen_terms(int sq, unsigned a, bool attacked, bool defended);
    void rook_terms(int sq, unsigned a, bool attacked, bool defended);
    void bishop_terms(int sq, unsigned a, bool attacked, bool defended);
    void knight_terms(int sq, unsigned a, bool attacked, bool defended);
    void pawn_terms(int sq, unsigned a, bool attacked, bool defended);

    // The men of one type, in slot order.
    void each_man(int type, void (colour_pass::*terms)(int, unsigned, bool, bool))
    {
        for (unsigned bits = b.pmask[c][type]; bits; bits &= bits - 1) {
            const int sq = b.plist[c][__builtin_ctz(bits) & 15];
            const unsigned a = b.attacks[sq];
            (this->*terms)(sq, a, (a & enemy) != 0, (a & friends) != 0);
        }
    }
    void run();
};

// Walk from sq toward the enemy king; squares near it earn the line points.
template <int type> void colour_pass::line_attack(int sq, int v)
{
    const int dr = row_of(ek) - row_of(sq), df = file_of(ek) - file_of(sq);
    int step;
    if constexpr (type == pt_queen) {
        const int m = std::max(std::abs(dr), std::abs(df));
        auto comp = [m](int x) {
            const int sgn = (x > 0) - (x < 0);
            return (5 * sgn + (10 * x) / m) / 10;
        };
        step = 16 * comp(dr) + comp(df);
    } else if constexpr (type == pt_rook) {
        if (std::abs(dr) > std::abs(df))
            step = dr > 0 ? 16 : -16;
        else
            step = df > 0 ? 1 : -1;
    } else {
        if (dr * df > 0)
            step = df > 0 ? 17 : -17;
        else
            step = df > 0 ? -15 : 15;
    }

    for (int s = sq + step; onboard(s); s += step) {
        if (king_distance(s, ek) <= line_reach) {
            b.attack_lines[c] += v;
            return;
        }
        const cSQUARE& q = b.squares[s];
        if (q.color == c) {
            if (q.type == pt_pawn) {
                if (step == fwd) return;
                if (b.squares[s + fwd].color == e) return;
                v >>= 1;
            }
        } else if (q.color == e) {
            const bool guarded = (b.attacks[s] & guard_mask) != 0;
            if constexpr (type == pt_queen) {
                if (q.type != pt_king && q.type != pt_queen && guarded) return;
            } else if constexpr (type == pt_rook) {
                if ((q.type == pt_bishop || q.type == pt_knight || q.type == pt_pawn) && guarded)
                    v >>= 2;
            } else if (q.type == pt_pawn) {
                if (b.attacks[s] & enemy_pawns) return;
                v >>= 1;
            }
        }
        if (v == 0) return;
    }
}

// Outpost of a bishop or knight: no enemy pawn on a neighbour file can reach it.
void colour_pass::outpost_term(int sq)
{
    const int o = outpost.v[c][sq];
    if (!o) return;
    const int f = file_of(sq), r = row_of(sq);
    if (c == c_white) {
        if (r <= b.bpawn_back[f] && r <= b.bpawn_back[f + 2]) {
            b.eval_minus[c_black] += o;
            if (b.attacks[sq] & b.pmask[c_white][pt_pawn]) b.eval_minus[c_black] += o / 2;
        }
    } else {
        if (r >= b.wpawn_back[f] && r >= b.wpawn_back[f + 2]) {
            b.eval_minus[c_white] += o;
            if (b.attacks[sq] & b.pmask[c_black][pt_pawn]) b.eval_minus[c_white] += o / 2;
        }
    }
}

void colour_pass::queen_terms(int sq, unsigned a, bool attacked, bool defended)
{
    b.eval_plus[c] += pcsq[pt_queen][c][sq];
    if (a & own_rooks) b.eval_plus[c] += rook_connected;

    bool safe = false;
    for (int i = 0; i < 8 && !safe; ++i) {
        for (int s = sq + delta[i]; onboard(s); s += delta[i]) {
            if (b.squares[s].color == c) break;
            if (!(b.attacks[s] & enemy)) {
                safe = true;
                break;
            }
            if (b.squares[s].color == e) break;
        }
    }
    if (!safe) b.eval_minus[c] += queen_no_retreat;

    line_attack<pt_queen>(sq, major_line_points);
    if (c == c_white ? row_of(sq) <= 5 : row_of(sq) >= 2) queen_out = 1;
    b.attack_near[c] += 2 * proxim_val[king_distance(sq, ek)];
    b.defend_near[c] += proxim_val[king_distance(sq, ok)];

    if (attacked) attacked_man(a, defended, queen_threats);
}

void colour_pass::rook_terms(int sq, unsigned a, bool attacked, bool defended)
{
    b.eval_plus[c] += pcsq[pt_rook][c][sq];
    b.attack_near[c] += proxim_val[king_distance(sq, ek)];
    b.defend_near[c] += proxim_val[king_distance(sq, ok)] >> 1;
    line_attack<pt_rook>(sq, major_line_points);
    if (a & own_rooks) b.eval_plus[c] += rook_connected;

    bool room = false;
    for (int d : { -1, -16, 1, 16 }) {
        const int n = sq + d;
        if (onboard(n) && b.squares[n].type == pt_empty) room = true;
    }
    if (!room) b.eval_minus[c] += rook_restricted;

    if (c == c_white && row_of(sq) <= 1) b.eval_minus[c_black] += rook_on_7th;
    if (c == c_black && row_of(sq) >= 6) b.eval_minus[c_white] += rook_on_7th;

    const int fi = file_of(sq) + 1;
    const bool own_pawn = c == c_white ? b.wpawn_back[fi] != 0 : b.bpawn_back[fi] != 7;
    const bool enemy_pawn = c == c_white ? b.bpawn_back[fi] != 7 : b.wpawn_back[fi] != 0;
    if (own_pawn) {
        if ((rook_trap.v[sq] & (rook_trap.v[ok] >> 1)) > 0) b.eval_minus[c] += rook_trapped;
    } else if (enemy_pawn) {
        b.eval_minus[c] -= rook_on_hopen;
    } else {
        b.eval_minus[c] -= rook_on_open;
    }

    if (attacked) attacked_man(a, defended, rook_threats);
}

void colour_pass::bishop_terms(int sq, unsigned a, bool attacked, bool defended)
{
    const int trap = bishop_trap.v[c][sq];
    if (trap && b.squares[trap].type == pt_pawn && b.squares[trap].color == e
        && (b.attacks[trap] & enemy))
        b.eval_minus[c] += bishop_trapped;

    b.eval_plus[c] += pcsq[pt_bishop][c][sq];
    b.undeveloped[c] += piece_home.v[c][sq];
    b.attack_near[c] += proxim_val[king_distance(sq, ek)];
    ++sums.bishop_color_count[c][square_colour(sq)];
    line_attack<pt_bishop>(sq, bishop_line_points);
    b.defend_near[c] += proxim_val[king_distance(sq, ok)];

    // Free when a diagonal neighbour other than a corner holds no pawn.
    bool free_diagonal = false;
    for (int i = 0; i < 4; ++i) {
        const int n = sq + delta[i];
        if (onboard(n) && border.v[n] > 3 && b.squares[n].type != pt_pawn) free_diagonal = true;
    }
    if (!free_diagonal) b.eval_minus[c] += bishop_restricted;

    outpost_term(sq);
    if (attacked) attacked_man(a, defended, minor_threats);
}

void colour_pass::knight_terms(int sq, unsigned a, bool attacked, bool defended)
{
    b.eval_plus[c] += pcsq[pt_knight][c][sq];
    b.undeveloped[c] += piece_home.v[c][sq];
    if (king_distance(sq, ek) <= knight_reach) b.attack_lines[c] += 2;
    b.attack_near[c] += proxim_val[king_distance(sq, ek)];
    b.defend_near[c] += proxim_val[king_distance(sq, ok)];
    outpost_term(sq);
    if (attacked) attacked_man(a, defended, minor_threats);
}

void colour_pass::pawn_terms(int sq, unsigned, bool attacked, bool defended)
{
    sums.pawn_center[c][square_colour(sq)] += center.v[sq];
    if (king_distance(sq, ek) <= line_reach) b.attack_lines[c] += 1;
    if (attacked) attacked_man(0, defended, pawn_threats);
}

// Every term only adds, so the men go type by type; the king comes first, as
// its threat level is set outright.
void colour_pass::run()
{
    if (b.attacks[ok] & enemy) {
        ++sums.threat_count[c];
        b.threat1[c] = king_threat;
    }
    each_man(pt_queen, &colour_pass::queen_terms);
    each_man(pt_rook, &colour_pass::rook_terms);
    each_man(pt_bishop, &colour_pass::bishop_terms);
    each_man(pt_knight, &colour_pass::knight_terms);
    each_man(pt_pawn, &colour_pass::pawn_terms);
    b.eval_minus[c] += (queen_out * premature_queen + unmoved_piece) * b.undeveloped[c];
}

} // namespace

// The side not to move first, then the side to move; then the bishops' pawn
// colour and the threats against the side to move.
static void eval_piece_terms(cBOARD& b)
{
    b.attack_lines[0] = b.attack_lines[1] = 0;
    piece_sums sums;
    for (int c : { xside, side }) colour_pass(b, sums, c).run();

    for (int c = 0; c < 2; ++c)
        b.eval_minus[c] += sums.pawn_center[c][0] * sums.bishop_color_count[c][0]
            + sums.pawn_center[c][1] * sums.bishop_color_count[c][1];

    const int s = side;
    if (sums.threat_count[s] == 1)
        b.eval_minus[s] += b.threat1[s] + hanging_piece;
    else if (sums.threat_count[s] >= 2)
        b.eval_minus[s] += b.threat2[s] * forked_piece;
}
