// Iterative deepening at the root: aspiration windows, time control with one
// overtime, easy-move and test-position stops, thinking output and the log.
#include <cstdio>
#include <cstring>

#include "board/san.h"
#include "board/ticks.h"
#include "search/search.h"

int rootalpha = 0, rootbeta = 0;
int vbs = 0;
float abf = 0;
int post = 0;

namespace {

// Stable insertion sort of the root list, highest score first.
void sort_root()
{
    cMOVE* ms = tree.movestack;
    const int begin = tree.first[0], end = tree.first[1];
    for (int i = begin + 1; i < end; ++i) {
        const cMOVE m = ms[i];
        int j = i;
        while (j > begin && ms[j - 1].score < m.score) {
            ms[j] = ms[j - 1];
            --j;
        }
        ms[j] = m;
    }
}

bool same_move(const cMOVE& a, const cMOVE& b)
{
    return a.to == b.to && a.from == b.from && a.type == b.type;
}

} // namespace

cMOVE think(int reg_time, int ovr_time, int max_idepth, const char* bm_text)
{
    // 1. Set-up: window, clock, aging, the principal variation.
    vbs = -10000;
    rootalpha = -10000;
    rootbeta = 10000;
    abf = 0;
    const long start = ticks();
    st = start + reg_time;
    stopsearch = 0;
    ply = 1;
    idepth = 0;
    age_historic();
    hashtable.usage = 0;
    std::memset(hashtable.stats, 0, sizeof hashtable.stats);
    hashtable.inc_age();
    cMOVE ibest = no_move;   // the iteration's best move
    cMOVE result = no_move;
    for (auto& row : pv)
        for (auto& m : row) m = no_move;
    for (int& l : pvl) l = 0;
    tree.hashmove[1].to = no_square;
    tree.killer1[1].to = no_square;
    tree.killer2[1].to = no_square;
    tree.killer1[2].to = no_square;
    tree.killer2[2].to = no_square;
    pvl[1] = 1;

    // 2. Root probe: a stored root entry gives the first window.
    int hs;
    if (const cHASHENTRY* e = hashtable.probe(hs)) {
        vbs = hs;
        result = tree.hashmove[1];
        switch (e->flags & bound_mask) {
        case bound_lower: rootalpha = hs - aspiration; break;
        case bound_exact: {
            rootalpha = hs - aspiration;
            rootbeta = hs + aspiration;
            const cMOVE hm = tree.hashmove[1];
            extract(&hm);
            break;
        }
        default: rootbeta = hs + aspiration; break;
        }
    }

    // 3. The root list: legal moves only when in check, sorted stably.
    tree.first[0] = 0;
    tree.gen();
    if (board.incheck()) evasion_filter_inplace();
    sort_root();
    cMOVE* const list = tree.movestack + tree.first[0];
    if (result.to == no_square) result = list[0];

    const int easy_time = reg_time / 5;
    nodes = 1;
    qnodes = 0;
    qdepth = 0;
    fh1 = 1;
    fhn = 1;
    tot_p7_ext = tot_mt_ext = tot_ck_ext = tot_nm_red = tot_fut_cut = tot_nm_fal = 0;
    tot_1reply = tot_delay = tot_recap_ext = good_delay = 0;
    int elapsed = 0;
    cMOVE easy_move = no_move;
    bool easy_flag = false;
    int last_passed = 0;
    int last_elapsed = 0;
    int bm_hits = 0;
    bool clean_iteration = false;

    // 4. Iterations.
    for (;;) {
        const int count = tree.first[1] - tree.first[0];
        if (count == 0) {
            result.to = no_square;
            return result;
        }
        for (int i = 0; i < count; ++i) list[i].score = -10000;
        int alpha = rootalpha;
        int best = -10000;
        int best_index = -1;
        bool raised = false;
        int searched = 0;
        int above = 0;
        bool fail_high = false;

        for (int i = 0; i < count; ++i) {
            cMOVE& m = list[i];
            if (post) print_status(elapsed, i + 1, count, &m);
            if (!board.domove(&m)) {
                m.score = -10000;
                continue;
            }
            const std::int64_t n0 = nodes, q0 = qnodes;
            int ext = 0;
            if (board.incheck())
                ext = 1;
            else if (p27[m.to] == 1 && board.squares[m.to].type == pt_pawn)
                ext = 1;
            int s;
            if (idepth == 0) {
                s = -isearch(-10000, 10000);
            } else if (!raised) {
                s = -pvsearch(-rootbeta, -alpha, idepth + ext, allow_null);
            } else {
                s = -pvsearch(-alpha - 1, -alpha, idepth + ext, allow_null);
                if (!stopsearch && alpha < s && s < rootbeta)
                    s = -pvsearch(-rootbeta, -alpha, idepth + ext, allow_null);
            }
            ++searched;
            board.unmove();
            if (stopsearch) break;
            if (idepth == 0) {
                m.score = s;
                if (s > rootalpha) ++above;
            } else {
                m.score = static_cast<int>((nodes + qnodes) / 1000 - (n0 + q0) / 1000);
            }
            elapsed = static_cast<int>(ticks() - start);
            if (s <= best) continue;
            ibest = m;
            if (s >= rootbeta) {
                if (m.type > mt_push_q) bump(&m, (ext + idepth + 1) * (ext + idepth + 1));
                best = s;
                best_index = i;
                fail_high = true;
                break;
            }
            if (s > alpha) {
                pv[1][1] = m;
                for (int k = 2; k < pvl[2]; ++k) pv[1][k] = pv[2][k];
                pvl[1] = pvl[2];
                alpha = s;
                raised = true;
            }
            best = s;
            best_index = i;
        }

        // Every root move refused: stalemate.
        if (!stopsearch && !fail_high && searched == 0) {
            result.to = no_square;
            return result;
        }

        const int b = best;
        bool finish = false;
        bool passed = false;
        // A root window from a stored mate score may lie below -10000; a stop
        // before any root move finished still means nothing was searched.
        if (b > rootalpha && best_index >= 0) {
            vbs = b;
            result = ibest;
            result.score = b;
            list[best_index].score = hash_move_score;
            sort_root();
            if (b >= rootbeta) {
                if (!clean_iteration) rootalpha = -10000;
                rootbeta = 10000;
                print_fail_high(b, elapsed, &list[0]);
                hashtable.store(idepth + 1, b, bound_lower, &ibest);
                if (stopsearch)
                    finish = true;
                else
                    clean_iteration = false;
            } else {
                print_iteration(b, elapsed);
                if (stopsearch) {
                    if (ovr_time <= 0 || clean_iteration) {
                        finish = true;
                    } else {
                        stopsearch = 0;
                        st += ovr_time;
                        clean_iteration = false;
                        ovr_time = 0;
                    }
                } else {
                    passed = true;
                }
            }
        } else if (stopsearch) {
            if (b < -9999 && clean_iteration) {
                finish = true;
            } else if (ovr_time > 0) {
                stopsearch = 0;
                st += ovr_time;
                rootalpha = -10000;
                ovr_time = 0;
            } else {
                finish = true;
            }
        } else {
            if (!clean_iteration) rootbeta = 10000;
            rootalpha = -10000;
            print_fail_low(b, elapsed);
            hashtable.store(idepth + 1, b, bound_upper, &ibest);
            easy_flag = false;
            clean_iteration = false;
        }

        // 5. Finish tests of an iteration that ended inside its window.
        if (passed) {
            if (elapsed > reg_time) finish = true;
            if (!finish && idepth > 1 && (b > 10000 - idepth || b < -(10000 - idepth)))
                finish = true;
            if (!finish && searched == 1) finish = true;
            if (!finish && bm_text == nullptr) {
                if (easy_flag && same_move(easy_move, ibest)) {
                    const int c = board.hist.count;
                    const int before = board.hist.entries[c >= 2 ? c - 2 : 0].move.score;
                    if (elapsed > easy_time && b >= before - 39) finish = true;
                } else {
                    easy_flag = false;
                }
                if (!finish && idepth == 0 && above == 1) {
                    easy_flag = true;
                    easy_move = ibest;
                }
            }
            if (!finish) {
                if (last_elapsed != 0) abf += static_cast<float>(elapsed / last_elapsed);
                rootalpha = b - aspiration < -10000 ? -10000 : b - aspiration;
                rootbeta = b + aspiration > 10000 ? 10000 : b + aspiration;
                ++idepth;
                if (bm_text != nullptr) {
                    if (bm_field_names(bm_text, result)) {
                        if (++bm_hits == 3) {
                            last_passed = idepth - 1;
                            finish = true;
                        }
                    } else {
                        bm_hits = 0;
                    }
                }
                if (!finish) {
                    last_passed = idepth - 1;
                    last_elapsed = elapsed;
                    clean_iteration = true;
                }
            }
        }
        if (!finish && idepth > max_idepth) finish = true;
        if (finish) break;
    }

    // 6. Finish: branching factor, statistics, the log.
    abf = last_passed > 1 ? abf / static_cast<float>(last_passed - 1) : -1.0f;
    if (post) print_statistics(start);
    result.score = vbs;
    write_search_log(start, result, last_passed);
    return result;
}
