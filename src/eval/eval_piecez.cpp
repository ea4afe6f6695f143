// Piece terms and threats of both colours; they also feed the king safety.
#include "eval/eval.h"
#include "eval/piece_tables.h"

void cBOARD::eval_pieces()
{
    [[maybe_unused]] int t;   // the board is checked a second time within one evaluation
    LIVE_ASSERT((t=isok())==0);
    using namespace piece_tables;

    attack_lines[0] = attack_lines[1] = 0;
    int threat_count[2] = { 0, 0 };
    int pawn_center[2][2] = {};
    int bishop_color_count[2][2] = {};

    for (int c : { xside, side }) {
        const int e = c ^ 1;
        const int ok = plist[c][0], ek = plist[e][0];
        const int fwd = c == c_white ? -16 : 16;
        const unsigned enemy = mask[c];   // the enemy's half of an attack map
        const unsigned friends = mask[e];
        const unsigned guard_mask = enemy & ~pbit(e, 0);
        const unsigned enemy_pawns = pmask[e][pt_pawn];
        const unsigned enemy_minors = minor_mask[e];
        const unsigned enemy_rooks = pmask[e][pt_rook];
        const unsigned own_rooks = pmask[c][pt_rook];
        int queen_out = 0;

        auto dist = [](int a, int b) { return manhattan[128 + a - b]; };
        auto threat = [&](int level) {
            ++threat_count[c];
            if (level > threat1[c]) {
                threat2[c] = threat1[c];
                threat1[c] = level;
            } else if (level > threat2[c]) {
                threat2[c] = level;
            }
        };

        // Walk from sq toward the enemy king; squares near it earn the line points.
        auto line_attack = [&](int sq, int type, int v) {
            const int dr = row_of(ek) - row_of(sq), df = file_of(ek) - file_of(sq);
            int step;
            if (type == pt_queen) {
                const int m = std::max(std::abs(dr), std::abs(df));
                auto comp = [m](int x) {
                    const int sgn = (x > 0) - (x < 0);
                    return (5 * sgn + (10 * x) / m) / 10;
                };
                step = 16 * comp(dr) + comp(df);
            } else if (type == pt_rook) {
                if (std::abs(dr) > std::abs(df))
                    step = dr > 0 ? 16 : -16;
                else
                    step = df > 0 ? 1 : -1;
            } else if (dr * df > 0) {
                step = df > 0 ? 17 : -17;
            } else {
                step = df > 0 ? -15 : 15;
            }

            for (int s = sq + step; onboard(s); s += step) {
                if (dist(s, ek) <= 2) {
                    attack_lines[c] += v;
                    return;
                }
                const cSQUARE& q = squares[s];
                if (q.color == c) {
                    if (q.type == pt_pawn) {
                        if (step == fwd) return;
                        if (squares[s + fwd].color == e) return;
                        v >>= 1;
                    }
                } else if (q.color == e) {
                    const bool guarded = (attacks[s] & guard_mask) != 0;
                    if (type == pt_queen) {
                        if (q.type != pt_king && q.type != pt_queen && guarded) return;
                    } else if (type == pt_rook) {
                        if ((q.type == pt_bishop || q.type == pt_knight || q.type == pt_pawn)
                            && guarded)
                            v >>= 2;
                    } else if (q.type == pt_pawn) {
                        if (attacks[s] & enemy_pawns) return;
                        v >>= 1;
                    }
                }
                if (v == 0) return;
            }
        };

        // Outpost of a bishop or knight: no enemy pawn on a neighbour file can reach it.
        auto outpost_term = [&](int sq) {
            const int o = outpost.v[c][sq];
            if (!o) return;
            const int f = file_of(sq), r = row_of(sq);
            if (c == c_white) {
                if (r <= bpawn_back[f] && r <= bpawn_back[f + 2]) {
                    eval_minus[c_black] += o;
                    if (attacks[sq] & pmask[c_white][pt_pawn]) eval_minus[c_black] += o / 2;
                }
            } else {
                if (r >= wpawn_back[f] && r >= wpawn_back[f + 2]) {
                    eval_minus[c_white] += o;
                    if (attacks[sq] & pmask[c_black][pt_pawn]) eval_minus[c_white] += o / 2;
                }
            }
        };

        for (int slot = 0; slot < 16; ++slot) {
            const int sq = plist[c][slot];
            if (!onboard(sq)) continue;
            const unsigned a = attacks[sq];
            const bool attacked = (a & enemy) != 0;
            const bool defended = (a & friends) != 0;
            switch (squares[sq].type) {
            case pt_king:
                if (attacked) {
                    ++threat_count[c];
                    threat1[c] = 10;
                }
                break;

            case pt_queen: {
                eval_plus[c] += pcsq[pt_queen][c][sq];
                if (a & own_rooks) eval_plus[c] += rook_connected;

                bool safe = false;
                for (int i = 0; i < 8 && !safe; ++i) {
                    for (int s = sq + delta[i]; onboard(s); s += delta[i]) {
                        if (squares[s].color == c) break;
                        if (!(attacks[s] & enemy)) {
                            safe = true;
                            break;
                        }
                        if (squares[s].color == e) break;
                    }
                }
                if (!safe) eval_minus[c] += 60;

                line_attack(sq, pt_queen, 4);
                if (c == c_white ? row_of(sq) <= 5 : row_of(sq) >= 2) queen_out = 1;
                attack_near[c] += 2 * proxim_val[dist(sq, ek)];
                defend_near[c] += proxim_val[dist(sq, ok)];

                if (attacked) {
                    if (!defended)
                        threat(9);
                    else if (a & enemy_pawns)
                        threat(8);
                    else if (a & enemy_minors)
                        threat(6);
                    else if (a & enemy_rooks)
                        threat(4);
                }
                break;
            }

            case pt_rook: {
                eval_plus[c] += pcsq[pt_rook][c][sq];
                attack_near[c] += proxim_val[dist(sq, ek)];
                defend_near[c] += proxim_val[dist(sq, ok)] >> 1;
                line_attack(sq, pt_rook, 4);
                if (a & own_rooks) eval_plus[c] += rook_connected;

                bool room = false;
                for (int d : { -1, -16, 1, 16 }) {
                    const int n = sq + d;
                    if (onboard(n) && squares[n].type == pt_empty) room = true;
                }
                if (!room) eval_minus[c] += rook_restricted;

                if (c == c_white && row_of(sq) <= 1) eval_minus[c_black] += rook_on_7th;
                if (c == c_black && row_of(sq) >= 6) eval_minus[c_white] += rook_on_7th;

                const int fi = file_of(sq) + 1;
                const bool own_pawn = c == c_white ? wpawn_back[fi] != 0 : bpawn_back[fi] != 7;
                const bool enemy_pawn = c == c_white ? bpawn_back[fi] != 7 : wpawn_back[fi] != 0;
                if (own_pawn) {
                    if ((rook_trap.v[sq] & (rook_trap.v[ok] >> 1)) > 0) eval_minus[c] += rook_trapped;
                } else if (enemy_pawn) {
                    eval_minus[c] -= rook_on_hopen;
                } else {
                    eval_minus[c] -= rook_on_open;
                }

                if (attacked) {
                    if (!defended)
                        threat(5);
                    else if (a & enemy_pawns)
                        threat(4);
                    else if (a & enemy_minors)
                        threat(2);
                }
                break;
            }

            case pt_bishop: {
                const int trap = bishop_trap.v[c][sq];
                if (trap && squares[trap].type == pt_pawn && squares[trap].color == e
                    && (attacks[trap] & enemy))
                    eval_minus[c] += bishop_trapped;

                eval_plus[c] += pcsq[pt_bishop][c][sq];
                undeveloped[c] += piece_home.v[c][sq];
                attack_near[c] += proxim_val[dist(sq, ek)];
                ++bishop_color_count[c][((file_of(sq) + 1) ^ row_of(sq)) & 1];
                line_attack(sq, pt_bishop, 2);
                defend_near[c] += proxim_val[dist(sq, ok)];

                bool free_diagonal = false;
                for (int i = 0; i < 4; ++i) {
                    const int n = sq + delta[i];
                    if (onboard(n) && border.v[n] > 3 && squares[n].type != pt_pawn)
                        free_diagonal = true;
                }
                if (!free_diagonal) eval_minus[c] += bishop_restricted;

                outpost_term(sq);
                if (attacked) {
                    if (!defended)
                        threat(3);
                    else if (a & enemy_pawns)
                        threat(2);
                }
                break;
            }

            case pt_knight:
                eval_plus[c] += pcsq[pt_knight][c][sq];
                undeveloped[c] += piece_home.v[c][sq];
                if (dist(sq, ek) <= 3) attack_lines[c] += 2;
                attack_near[c] += proxim_val[dist(sq, ek)];
                defend_near[c] += proxim_val[dist(sq, ok)];
                outpost_term(sq);
                if (attacked) {
                    if (!defended)
                        threat(3);
                    else if (a & enemy_pawns)
                        threat(2);
                }
                break;

            case pt_pawn:
                pawn_center[c][((file_of(sq) + 1) ^ row_of(sq)) & 1] += center.v[sq];
                if (dist(sq, ek) <= 2) attack_lines[c] += 1;
                if (attacked && !defended) threat(1);
                break;

            default:
                break;
            }
        }

        eval_minus[c] += (queen_out * premature_queen + unmoved_piece) * undeveloped[c];
    }

    for (int c = 0; c < 2; ++c)
        eval_minus[c] += pawn_center[c][0] * bishop_color_count[c][0]
            + pawn_center[c][1] * bishop_color_count[c][1];

    const int s = side;
    if (threat_count[s] == 1)
        eval_minus[s] += threat1[s] + hanging_piece;
    else if (threat_count[s] >= 2)
        eval_minus[s] += threat2[s] * forked_piece;
}
