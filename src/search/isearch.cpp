// The first iteration's reply search: one ply below a root move, where only
// the replies that can change material or king safety are answered by the
// capture search.
#include "board/ticks.h"
#include "search/search.h"
#include "search/searchutil.h"

int isearch(int alpha, int beta)
{
    LIVE_ASSERT(board.isok()==0);
    ++qnodes;
    pvl[ply] = ply;
    if (ply > max_ply) return beta;
    if (ply > qdepth) qdepth = ply;

    // 1. Draw tests.
    if (fifty > 3) {
        if (is_repetition(rep_strict)) return 0;
        if (fifty >= move50) return 0;
    }

    // 2. The clock alone.
    if ((qnodes & poll_mask) == poll_mask && ticks() >= st) {
        stopsearch = 1;
        return 0;
    }

    // 3. Hash probe: entries of the capture search and of this search (depth 0)
    // never cut here.
    tree.hashmove[ply].to = no_square;
    tree.killer1[ply + 1].to = no_square;
    tree.killer2[ply + 1].to = no_square;
    int s;
    cHASHENTRY* e = hashtable.probe(s);
    if (e && e->depth != 0 && hash_cut(*e, s, alpha, beta)) {
        if (hashtable.other_age(*e)) ++hashtable.usage;   // counted, the entry left as it is
        return s;
    }
    cMOVE bestmove = e ? tree.hashmove[ply] : no_move;

    // 4. Stand pat.
    const bool in_check = board.incheck();
    const int standpat = in_check ? mated_at(ply) : board.evaluate();
    int stdpat = standpat;   // the result
    if (standpat > alpha) {
        alpha = standpat;
        if (standpat >= beta) {
            hashtable.store(0, standpat, bound_lower, &bestmove);
            return standpat;
        }
    }

    // 5. The move loop over all pseudo-legal replies, best first.
    tree.gen();
    const int begin = tree.first[ply - 1];
    const int end = tree.first[ply];
    int bound = bound_upper;
    int bestchild = -mate_value;
    int legal = 0;
    for (int i = begin; i < end; ++i) {
        pick_best(i, end);
        cMOVE& m = tree.movestack[i];
        if (in_check && evasion_filter(m)) continue;
        if (!board.domove(&m)) continue;
        ++legal;
        const bool searched = in_check || board.incheck() || m.type <= mt_castle_long;
        if (searched) {
            hashtable.prefetch();
            s = -csearch(-beta, -alpha);
        }
        board.unmove();
        if (!searched || s <= bestchild) continue;
        if (s > alpha) {
            if (s >= beta) {
                if (m.score <= reply_quiet_score_max) bump(&m, 1);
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
        if (s > stdpat) stdpat = s;
    }

    if (legal == 0) {
        if (in_check) {
            stdpat = mated_at(ply);
            bound = bound_exact;
        } else {
            bound = bound_upper;
        }
    }
    hashtable.store(0, stdpat, bound, &bestmove);
    LIVE_ASSERT(stdpat > -mate_value && stdpat < mate_value);
    return stdpat;
}
