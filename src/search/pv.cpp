// The principal variation: the triangular table, its rebuilding from exact
// table entries, its printing with check and mate marks, and the mate test.
#include <cstdio>

#include "search/search.h"
#include "search/searchutil.h"

cMOVE pv[64][64];
int pvl[64];

// Rebuilds the line of this ply as m followed by the moves of the exact
// entries after it. Only a move its man can really make is followed, and a
// repetition ends the line, so a cycle of exact entries cannot run on.
void extract(const cMOVE* mp)
{
    const cMOVE m = *mp;
    pvl[ply] = ply;
    if (!onboard(m.from)) return;
    const cSQUARE& man = board.squares[m.from];
    if (man.type == pt_empty || man.color != side) return;

    tree.first[ply] = tree.first[ply - 1];
    gen_man(m.from);
    bool found = false;
    for (int i = tree.first[ply - 1]; i < tree.first[ply]; ++i) {
        const cMOVE& g = tree.movestack[i];
        if (g.to == m.to && g.type == m.type) {
            found = true;
            break;
        }
    }
    if (!found) return;
    if (ply > max_ply) return;
    if (fifty > 3 && (fifty >= move50 || is_repetition(rep_strict))) return;

    cMOVE made = m;
    if (!board.domove(&made)) return;
    const cHASHENTRY* e = hashtable.slot();
    if (e->key == key && (e->flags & bound_mask) == bound_exact) {
        cMOVE next;
        next.from = e->from;
        next.to = e->to;
        next.type = e->type;
        next.score = 0;
        extract(&next);
    } else {
        pvl[ply] = ply;
    }
    board.unmove();
    update_pv(m);
}

// Prints the root line from this ply on in SAN with "+"/"#" marks, storing
// each move back as exact with the depth falling and the score changing sign.
void stuff(int depth, int score)
{
    const cMOVE& want = pv[1][ply];
    cMOVE* m = nullptr;
    for (int i = tree.first[ply - 1]; i < tree.first[ply]; ++i) {
        cMOVE& g = tree.movestack[i];
        if (g.to == want.to && g.from == want.from && g.type == want.type) {
            m = &g;
            break;
        }
    }
    if (m == nullptr) return;
    char san[32];
    san[0] = '\0';
    m->to_san(san);
    std::printf(" %s", san);
    hashtable.store(depth, score, bound_exact, m);
    if (!board.domove(m)) return;
    if (board.incheck()) std::printf(mate_search(-mate_value, mate_value, 0) ? "#" : "+");
    if (pvl[1] > ply) {
        tree.gen();
        stuff(depth - 1, -score);
    }
    board.unmove();
}

// A full-width search that knows only checkmate: used to tell "#" from "+".
int mate_search(int alpha, int beta, int depth)
{
    if (ply > max_ply) return 0;
    const bool in_check = board.incheck();
    if (depth < 1 && !in_check) return 0;
    tree.gen();
    const int begin = tree.first[ply - 1];
    const int end = tree.first[ply];
    if (begin == end) return in_check ? mated_at(ply) : 0;

    if (depth < 1) {
        for (int i = begin; i < end; ++i) {
            cMOVE& m = tree.movestack[i];
            if (in_check && onking(m.to) == 0) continue;
            if (board.domove(&m)) {
                board.unmove();
                return 0;
            }
        }
        return mated_at(ply);
    }

    int counted = 0;
    for (int i = begin; i < end; ++i) {
        cMOVE& m = tree.movestack[i];
        if (in_check && onking(m.to) == 0) continue;
        if (!board.domove(&m)) continue;
        const int s = -mate_search(-beta, -alpha, depth - 1);
        board.unmove();
        ++counted;
        if (s > alpha) {
            if (s >= beta) return s;
            alpha = s;
        }
    }
    if (counted) return alpha;
    return in_check ? mated_at(ply) : 0;
}
