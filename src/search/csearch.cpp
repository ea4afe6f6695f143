// The capture search: stand pat on the static evaluation, then only the
// moves that can change the material or the king's safety.
#include <cstdio>

#include "board/ticks.h"
#include "eval/eval.h"
#include "search/search.h"
#include "search/searchutil.h"

namespace {

// Captures by a slider along delta[d0 .. d1), each ray to its first man.
inline void gen_slider_caps(int from, int d0, int d1, int lost, int exposed_base)
{
    const cSQUARE* sq = board.squares;
    const unsigned* at = board.attacks;
    const unsigned enemy = mask[side];
    // A slider that is itself attacked gets the larger base, so of two equal captures the one that
    // also moves it out of danger ranks first: 240 against 150 for a queen.
    const int base = (at[from] & enemy) ? exposed_base : 150;
    for (int d = d0; d < d1; ++d) {
        const int step = delta[d];
        int to = from + step;
        while (onboard(to) && sq[to].type == pt_empty) to += step;
        if (!onboard(to) || sq[to].color != xside) continue;
        // On a covered square the mover's own worth is deducted: an unattacked rook scores capval
        // - 500 + 150, 350 below the victim's value. The number only ranks; a losing capture is
        // still listed.
        tree.addmove(from, to, mt_capture,
                     capval[sq[to].type] - ((at[to] & enemy) ? lost : 0) + base);
    }
}

void gen_king_caps(int from)
{
    const cSQUARE* sq = board.squares;
    const unsigned* at = board.attacks;
    const unsigned enemy = mask[side];
    for (int d = 0; d < 8; ++d) {
        const int to = from + delta[d];
        // A covered man is dropped, not marked down as for the other pieces, since the king cannot
        // be given up in exchange.
        if (!onboard(to) || sq[to].color != xside || (at[to] & enemy)) continue;
        tree.addmove(from, to, mt_capture, capval[sq[to].type] + 150);
    }
    // Castling: the rights, the squares the king crosses unattacked, the
    // squares between empty (the king's own square is not compared with e1/e8).
    const int home = side == c_white ? 0x74 : 0x04;
    const int rshort = side == c_white ? castle_wk : castle_bk;
    const int rlong = side == c_white ? castle_wq : castle_bq;
    if ((castle & rshort) && !(at[home] & enemy) && !(at[home + 1] & enemy)
        && !(at[home + 2] & enemy) && sq[home + 1].type == pt_empty
        && sq[home + 2].type == pt_empty)
        tree.addmove(from, home + 2, mt_castle_short, 20);
    // The king crosses only two squares, so home - 3 must be empty but may be attacked: for White
    // 0x73 and 0x72 are tested for both, 0x71 for emptiness alone.
    if ((castle & rlong) && !(at[home] & enemy) && !(at[home - 1] & enemy)
        && !(at[home - 2] & enemy) && sq[home - 1].type == pt_empty
        && sq[home - 2].type == pt_empty && sq[home - 3].type == pt_empty)
        tree.addmove(from, home - 2, mt_castle_long, 20);
}

void gen_knight_caps(int from)
{
    const cSQUARE* sq = board.squares;
    const unsigned* at = board.attacks;
    const unsigned enemy = mask[side];
    const int base = (at[from] & enemy) ? 165 : 150;
    for (int d = 8; d < 16; ++d) {
        const int to = from + delta[d];
        if (!onboard(to) || sq[to].color != xside) continue;
        tree.addmove(from, to, mt_capture, capval[sq[to].type] - ((at[to] & enemy) ? 325 : 0) + base);
    }
}

void gen_pawn_caps(int from)
{
    const cSQUARE* sq = board.squares;
    const unsigned* at = board.attacks;
    const unsigned enemy = mask[side];
    const bool white = side == c_white;
    // Rows are 16 apart with Black's back rank at 0, so a white pawn one step from promotion
    // stands on 16 to 23 and a black one on 96 to 103.
    const bool seventh = white ? from <= 23 : from > 95;
    const int push = white ? -16 : 16;
    if (seventh && sq[from + push].type == pt_empty) tree.addmove(from, from + push, mt_push_q, 1025);
    const int diag[2] = { white ? from - 17 : from + 17, white ? from - 15 : from + 15 };
    for (const int to : diag) {
        if (!onboard(to) || sq[to].color != xside) continue;
        const int v = capval[sq[to].type] - ((at[to] & enemy) ? 100 : 0);
        if (seventh)
            tree.addmove(from, to, mt_capture_q, v + 1025);
        else
            tree.addmove(from, to, mt_capture, v + 150);
    }
    // Zero means no e.p. square; index 0 is a corner, which can never be one.
    if (enpassant && (enpassant == diag[0] || enpassant == diag[1]))
        tree.addmove(from, enpassant, mt_ep, (at[enpassant] & enemy) ? 150 : 250);
}

} // namespace

// The tactical moves of `side`, appended to the current ply's list.
void cMOVELIST::gencap()
{
    const int* list = board.plist[side];   // side stays put while the list is walked
    for (int slot = 0; slot < 16; ++slot) {
        const int from = list[slot];
        // Unused slots may lie between used ones, so the walk skips them instead of stopping.
        if (!onboard(from)) continue;
        switch (board.squares[from].type) {
        case pt_king: gen_king_caps(from); break;
        case pt_queen: gen_slider_caps(from, 0, 8, 975, 240); break;
        case pt_rook: gen_slider_caps(from, 4, 8, 500, 190); break;
        case pt_bishop: gen_slider_caps(from, 0, 4, 325, 165); break;
        case pt_knight: gen_knight_caps(from); break;
        case pt_pawn: gen_pawn_caps(from); break;
        case pt_empty:
            std::printf("ply:%d no %s piece to gencap moves for at %d ", ply,
                        side == c_white ? "white" : "black", from);
            board.display();
            std::getchar();
            break;
        default: break;
        }
    }
}

// Returns the score from the side to move's view, possibly outside alpha..beta. Needs ply >= 1,
// because the move list begins at first[ply - 1].
int csearch(int alpha, int beta)
{
    LIVE_ASSERT(board.isok()==0);
    if (ply > qdepth) qdepth = ply;
    // Beta here is the caller's negated alpha, so after negation the move that led here scores
    // exactly alpha and cannot raise it.
    if (ply > max_ply) return beta;
    pvl[ply] = ply;

    // 1. Draw tests.
    if (fifty > 3) {
        // A position can first recur after four reversible plies, two by each side, so a count of
        // 3 or less needs no test.
        if (is_repetition(rep_strict)) return 0;
        if (fifty >= move50) return 0;
    }

    // 2. The clock alone; the callers above finish their loops.
    if ((qnodes & poll_mask) == poll_mask && ticks() >= st) {
        stopsearch = 1;
        return 0;
    }

    // 3. Hash probe: any depth answers here.
    tree.hashmove[ply].to = no_square;
    tree.killer1[ply + 1].to = no_square;
    tree.killer2[ply + 1].to = no_square;
    int s;
    // On a key match probe() sets s and fills tree.hashmove[ply]; on a miss s stays unset and must
    // not be read.
    cHASHENTRY* e = hashtable.probe(s);
    if (e && hash_cut(*e, s, alpha, beta)) {
        if (hashtable.other_age(*e)) ++hashtable.usage;   // counted, the entry left as it is
        return s;
    }
    // Starting from the table's move keeps it in the entry when no searched move replaces it.
    cMOVE bestmove = e ? tree.hashmove[ply] : no_move;

    // 4. Stand pat.
    const bool in_check = board.incheck();
    // In check there is no standing pat: the floor is the mate score, and evasions have to improve
    // on it.
    const int standpat = in_check ? mated_at(ply) : board.evaluate();
    int result = standpat;
    if (standpat > alpha) {
        alpha = standpat;
        if (standpat >= beta) {
            hashtable.store(0, standpat, bound_lower, &bestmove);
            return standpat;
        }
    }

    // 5. Generation and the move loop, best first.
    if (in_check) {
        tree.gen();
    } else {
        // gencap() only appends, so this ply's list is first emptied to where the previous one
        // ends.
        tree.first[ply] = tree.first[ply - 1];
        tree.gencap();
    }
    const int begin = tree.first[ply - 1];
    const int end = tree.first[ply];
    // Stays an upper bound unless a searched move raises alpha; a raise by stand pat alone does
    // not change it.
    int bound = bound_upper;
    // Kept apart from result, so the best searched move is remembered even when it scores below
    // stand pat.
    int bestchild = -mate_value;
    int legal = 0;
    for (int i = begin; i < end; ++i) {
        pick_best(i, end);
        cMOVE& m = tree.movestack[i];
        // Filtered moves are not counted in legal, so the filter may drop only illegal ones;
        // otherwise step 6 would report a false mate.
        if (in_check && evasion_filter(m)) continue;
        if (!board.domove(&m)) continue;
        ++legal;
        // Must run between domove() and unmove(): it reads the man just captured from the last
        // history entry. With result 300 below alpha, that man's value and max_pos_gain must
        // together exceed 300, unless either side is in check.
        const bool searched = in_check || board.incheck()
            || matval[board.hist.entries[board.hist.count - 1].captured.type] + result + max_pos_gain
                > alpha;
        if (searched) {
            hashtable.prefetch();
            ++qnodes;
            s = -csearch(-beta, -alpha);
        }
        board.unmove();
        // The order of the tests matters: s belongs to this move only if it was searched.
        if (!searched || s <= bestchild) continue;
        if (s > alpha) {
            if (s >= beta) {
                if (m.score <= quiet_score_max) bump(&m, 1);
                if (legal == 1) ++fh1;
                ++fhn;
                hashtable.store(0, s, bound_lower, &m);
                return s;
            }
            update_pv(m);
            alpha = s;
            bound = bound_exact;
        }
        bestchild = s;
        bestmove = m;
        if (s > result) result = s;
    }

    // 6. No legal move: mated in check; no stalemate score here.
    if (legal == 0) {
        if (in_check) {
            result = mated_at(ply);
            bound = bound_exact;
        } else {
            bound = bound_upper;
        }
    }
    // Depth 0 gives way to a deeper entry of the current age; for mate scores store() sets its own
    // depth.
    hashtable.store(0, result, bound, &bestmove);
    return result;
}
