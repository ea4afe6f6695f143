// The node search: fail-soft principal-variation alpha-beta below the root,
// with draw tests, hash cut-offs, null move, internal iterative deepening,
// extensions, killers and history.
#include <utility>

#include "board/ticks.h"
#include "search/search.h"
#include "search/searchutil.h"

namespace {

inline int child_search(int alpha, int beta, int d)
{
    if (d <= 1) {
        ++nodes;
        return -csearch(alpha, beta);
    }
    return -pvsearch(alpha, beta, d - 1, allow_null);
}

} // namespace

int pvsearch(int alpha, int beta, int depth, int flags)
{
    LIVE_ASSERT((board.isok())==0);
    ++nodes;
    if (ply > max_ply) return beta;
    pvl[ply] = ply;

    // 1. Mate distance: nothing here can score below being mated at once.
    int best = mated_at(ply);
    if (best > alpha) {
        if (best >= beta) return best;
        alpha = best;
    }

    // 2. The poll: clock and input, once in 8192 nodes.
    if ((nodes & poll_mask) == poll_mask) {
        if (ticks() >= st || Bioskey()) {
            stopsearch = 1;
            return 0;
        }
    }

    cMOVE bestmove = no_move;
    int threat = 0;
    const bool in_check = board.incheck();

    if (!(flags & iid_search)) {
        // 3. Draw tests.
        if (fifty > 3) {
            if (is_repetition(ply > 4 ? rep_strict : rep_twofold)) return 0;
            if (fifty >= move50) return 0;
        }

        // 4. Hash probe.
        tree.killer1[ply + 1].to = no_square;
        tree.killer2[ply + 1].to = no_square;
        tree.hashmove[ply].to = no_square;
        int s;
        if (cHASHENTRY* e = hashtable.probe(s)) {
            threat = e->flags & mate_threat;
            const int bound = e->flags & bound_mask;
            // Deep enough to cut; a cut refreshes the entry's age.
            if (e->depth >= depth && hash_cut(*e, s, alpha, beta)) {
                if (hashtable.other_age(*e)) {
                    e->flags = static_cast<std::uint8_t>((e->flags & ~age_mask) | hashtable.age);
                    ++hashtable.usage;
                }
                return s;
            }
            // A score below beta that is no lower bound, from an entry at most two
            // plies short: no null move.
            if (e->depth >= depth - 2 && bound != bound_lower && s < beta) flags &= ~allow_null;
        }
    }

    // 5. Null move: pass, and see whether the opponent still cannot reach beta.
    if ((flags & (allow_null | iid_search)) == allow_null && force[side] >= 5 && !in_check
        && threat == 0 && board.hist.count < max_hist) {
        tree.first[ply] = tree.first[ply - 1];
        cHISTENTRY& h = board.hist.entries[board.hist.count];
        h.move.to = no_square;
        h.captured.type = pt_empty;
        h.fifty = fifty;
        h.key = key;
        h.castle = castle;
        h.enpassant = enpassant;
        h.balance = board.material[side] - board.material[xside];
        ++board.hist.count;
        std::swap(side, xside);
        ++ply;
        move50 += 100;
        key = ~(key ^ zenpassant[0] ^ zenpassant[enpassant]);
        enpassant = 0;
        ++fifty;

        int s;
        if (depth <= 3) {
            ++nodes;
            s = -csearch(-beta, 1 - beta);
        } else {
            s = -pvsearch(-beta, 1 - beta, depth - 3, flags & ~(allow_null | iid_search));
        }

        move50 -= 100;
        std::swap(side, xside);
        --board.hist.count;
        fifty = h.fifty;
        key = h.key;
        castle = h.castle;
        enpassant = h.enpassant;
        --ply;

        if (stopsearch) return 0;
        if (s >= beta) {
            ++tot_nm_red;
            return s;
        }
        if (s == mated_at(ply + 2)) threat = mate_threat;   // after the pass the opponent mates at once
    }

    // 6. Internal iterative deepening on the root's window without a hash move.
    if (depth > 2 && tree.hashmove[ply].to == no_square
        && ((ply & 1) ? (alpha == rootalpha && beta == rootbeta)
                      : (alpha == -rootbeta && beta == -rootalpha))) {
        const int iflags = (flags & ~(allow_null | iid_search)) | iid_search;
        int s = pvsearch(alpha, beta, depth - 2, iflags);
        if (stopsearch) return 0;
        if (s <= alpha)
            s = pvsearch(-mate_value, alpha + 1, depth - 2, iflags);
        else if (s >= beta)
            s = pvsearch(beta - 1, mate_value, depth - 2, iflags);
        if (stopsearch) return 0;
        tree.hashmove[ply] = pv[ply][ply];
    }

    // 7. Generation; in check only the legal moves remain.
    tree.gen();
    bool extended = false;
    if (in_check) {
        const int legal_moves = evasion_filter_inplace();
        if (legal_moves == 0) {
            hashtable.store(depth, mated_at(ply), bound_exact, &no_move);
            return mated_at(ply);
        }
        if (legal_moves == 1) {
            ++depth;
            ++tot_1reply;
            extended = true;
        }
    }
    if (threat) {
        if (!extended) {
            ++depth;
            ++tot_mt_ext;
        }
        extended = true;
    }
    const int begin = tree.first[ply - 1];
    const int end = tree.first[ply];
    if (begin == end) {
        hashtable.store(depth, 0, bound_exact, &no_move);
        return 0;
    }

    // 8. Move loop, best first; null windows once a move has raised alpha.
    int bound = bound_upper;
    int legal = 0;
    for (int i = begin; i < end; ++i) {
        pick_best(i, end);
        cMOVE& m = tree.movestack[i];
        if (!board.domove(&m)) continue;
        hashtable.prefetch();

        int ext = 0;
        if (!extended) {
            const cHISTENTRY* en = board.hist.entries;
            const int c = board.hist.count;
            if (en[c - 1].move.to == en[c - 2].move.to
                && en[c - 2].balance == board.material[side] - board.material[xside]) {
                ext = 1;
                ++tot_recap_ext;
            } else if (p27[m.to] == 1 && board.squares[m.to].type == pt_pawn) {
                ext = 1;
                ++tot_p7_ext;
            } else if (board.incheck()) {
                ext = 1;
                ++tot_ck_ext;
            }
        }
        const int d = depth + ext;
        int s;
        if (bound == bound_upper) {
            s = child_search(-beta, -alpha, d);
        } else {
            s = child_search(-alpha - 1, -alpha, d);
            if (!stopsearch && s > alpha && s < beta) s = child_search(-beta, -alpha, d);
        }
        board.unmove();
        if (stopsearch) return 0;
        ++legal;

        if (s <= best) continue;
        if (s > alpha) {
            if (s >= beta) {
                if (m.score <= quiet_score_max) bump(&m, (depth + 1) * (depth + 1));
                if (legal == 1) ++fh1;
                ++fhn;
                hashtable.store(depth, s, bound_lower | threat, &m);
                return s;
            }
            update_pv(m);
            alpha = s;
            bound = bound_exact;
        }
        best = s;
        bestmove = m;
    }

    // 9. Stalemate, or the best score with the bound it proves.
    if (legal == 0) {
        hashtable.store(depth, 0, bound_exact, &no_move);
        return 0;
    }
    hashtable.store(depth, best, bound | threat, &bestmove);
    return best;
}
