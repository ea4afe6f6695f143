// Iterative deepening at the root: aspiration windows, time control with one
// overtime, easy-move and test-position stops, thinking output and the log.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/san.h"
#include "board/ticks.h"
#include "search/search.h"
#include "search/searchutil.h"

int rootalpha = 0, rootbeta = 0;
int vbs = 0;
float abf = 0;
int post = 0;
int root_moves_finished = 0;

namespace {

constexpr int subtree_unit = 1000;      // later iterations order root moves by thousands of nodes
constexpr int easy_time_divisor = 5;    // an easy move may stop after a fifth of the budget
constexpr int easy_score_margin = 39;   // ... when its score is at most this below the last one
constexpr int expected_move_runs = 3;   // passed iterations running that name the expected move
constexpr int plies_to_own_move = 2;    // history records back to the engine's previous move

// What one call keeps from iteration to iteration.
struct cTHINK {
    tick_t reg_time;
    tick_t ovr_time;
    int max_idepth;
    const char* bm_text;
    cBMMOVES expected{};           // the moves bm_text names, read at the root

    tick_t start = 0;
    tick_t easy_time = 0;
    tick_t elapsed = 0;            // after the most recent root move
    cMOVE* list = nullptr;         // the root list of ply 1
    cMOVE result = no_move;
    cMOVE ibest = no_move;         // the best move of the latest iteration that had one
    cMOVE easy_move = no_move;
    bool easy_flag = false;
    int last_passed = 0;           // index of the last iteration that passed
    tick_t last_elapsed = 0;       // the elapsed time at its end
    int bm_hits = 0;
    bool clean_iteration = false;

    int count() const { return tree.first[1] - tree.first[0]; }
};

// One iteration over the root list.
struct cITERATION {
    int best = -mate_value;
    int best_index = -1;
    int searched = 0;
    int above = 0;   // iteration 0: root moves that scored above rootalpha
    bool fail_high = false;
};

enum class judged { finish, again, passed };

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

// What a search stopped before any root move finishes plays: the stored
// move when it is a root move the board accepts, else the first such move.
// The list is ordered but pseudo-legal: its first move may be illegal.
cMOVE playable_root_move(const cMOVE& stored, cMOVE* list, int count)
{
    int first_legal = -1;
    for (int i = 0; i < count; ++i) {
        cMOVE m = list[i];
        if (!board.domove(&m)) continue;
        board.unmove();
        if (stored.to == no_square) return list[i];
        if (same_move(stored, list[i])) return stored;
        if (first_legal < 0) first_legal = i;
    }
    return first_legal >= 0 ? list[first_legal] : stored;
}

// Window, clock, aging, the principal variation, the root probe and the
// sorted root list.
void set_up(cTHINK& t)
{
    vbs = -mate_value;
    rootalpha = -mate_value;
    rootbeta = mate_value;
    abf = 0;
    t.start = ticks();
    st = t.start + t.reg_time;
    stopsearch = 0;
    ply = 1;
    idepth = 0;
    age_historic();
    hashtable.usage = 0;
    std::memset(hashtable.stats, 0, sizeof hashtable.stats);
    hashtable.inc_age();
    for (auto& row : pv)
        for (auto& m : row) m = no_move;
    for (int& l : pvl) l = 0;
    tree.hashmove[1].to = no_square;
    tree.killer1[1].to = no_square;
    tree.killer2[1].to = no_square;
    tree.killer1[2].to = no_square;
    tree.killer2[2].to = no_square;
    pvl[1] = 1;

    // A stored root entry gives the first window.
    int hs;
    if (const cHASHENTRY* e = hashtable.probe(hs)) {
        vbs = hs;
        t.result = tree.hashmove[1];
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

    // Legal moves only when in check, sorted stably.
    tree.first[0] = 0;
    tree.gen();
    if (board.incheck()) evasion_filter_inplace();
    sort_root();
    t.list = tree.movestack + tree.first[0];
    t.result = playable_root_move(t.result, t.list, t.count());
    if (t.bm_text) t.expected = read_bm_field(t.bm_text, t.list, t.count());
    root_moves_finished = 0;

    t.easy_time = t.reg_time / easy_time_divisor;
    nodes = 1;
    qnodes = 0;
    qdepth = 0;
    fh1 = 1;
    fhn = 1;
    tot_p7_ext = tot_mt_ext = tot_ck_ext = tot_nm_red = tot_fut_cut = tot_nm_fal = 0;
    tot_1reply = tot_delay = tot_recap_ext = good_delay = 0;
}

// A check, or a pawn arrived on its seventh rank, searches one ply deeper.
int root_extension(const cMOVE& m)
{
    if (board.incheck()) return 1;
    return p27[m.to] == 1 && board.squares[m.to].type == pt_pawn ? 1 : 0;
}

// The score of the root move just made: the reply search in iteration 0, then
// the full window for the first move and a null window (re-searched when it
// beats alpha) for the others.
int root_score(int alpha, bool raised, int ext)
{
    if (idepth == 0) return -isearch(-mate_value, mate_value);
    if (!raised) return -pvsearch(-rootbeta, -alpha, idepth + ext, allow_null);
    int s = -pvsearch(-alpha - 1, -alpha, idepth + ext, allow_null);
    if (!stopsearch && alpha < s && s < rootbeta)
        s = -pvsearch(-rootbeta, -alpha, idepth + ext, allow_null);
    return s;
}

// The root moves in list order, each scored for the next iteration's order.
cITERATION run_iteration(cTHINK& t)
{
    cITERATION it;
    const int count = t.count();
    for (int i = 0; i < count; ++i) t.list[i].score = -mate_value;
    int alpha = rootalpha;
    bool raised = false;

    for (int i = 0; i < count; ++i) {
        cMOVE& m = t.list[i];
        if (post) print_status(t.elapsed, i + 1, count, &m);
        if (!board.domove(&m)) {
            m.score = -mate_value;
            continue;
        }
        const std::int64_t n0 = nodes, q0 = qnodes;
        const int ext = root_extension(m);
        const int s = root_score(alpha, raised, ext);
        ++it.searched;
        board.unmove();
        if (stopsearch) break;
        ++root_moves_finished;
        if (idepth == 0) {
            m.score = s;
            if (s > rootalpha) ++it.above;
        } else {
            m.score = static_cast<int>((nodes + qnodes) / subtree_unit - (n0 + q0) / subtree_unit);
        }
        t.elapsed = ticks() - t.start;
        if (s <= it.best) continue;
        t.ibest = m;
        it.best = s;
        it.best_index = i;
        if (s >= rootbeta) {
            if (m.type > mt_push_q) bump(&m, (ext + idepth + 1) * (ext + idepth + 1));
            it.fail_high = true;
            break;
        }
        if (s > alpha) {
            update_pv(m);
            alpha = s;
            raised = true;
        }
    }
    return it;
}

// Once per search, when the time runs out inside an iteration.
void grant_overtime(cTHINK& t)
{
    stopsearch = 0;
    st += t.ovr_time;
    t.ovr_time = 0;
}

// The iteration against its window: a result to keep, a failure to search
// again, a stop to finish on (or to grant the overtime for).
judged judge_iteration(cTHINK& t, const cITERATION& it)
{
    const int b = it.best;
    // A root window from a stored mate score may lie below -mate_value; a stop
    // before any root move finished still means nothing was searched.
    if (b > rootalpha && it.best_index >= 0) {
        vbs = b;
        t.result = t.ibest;
        t.result.score = b;
        t.list[it.best_index].score = hash_move_score;
        sort_root();
        if (b >= rootbeta) {
            if (!t.clean_iteration) rootalpha = -mate_value;
            rootbeta = mate_value;
            print_fail_high(b, t.elapsed, &t.list[0]);
            hashtable.store(idepth + 1, b, bound_lower, &t.ibest);
            if (stopsearch) return judged::finish;
            t.clean_iteration = false;
            return judged::again;
        }
        print_iteration(b, t.elapsed);
        if (!stopsearch) return judged::passed;
        if (t.ovr_time <= 0 || t.clean_iteration) return judged::finish;
        grant_overtime(t);
        t.clean_iteration = false;
        return judged::again;
    }
    if (stopsearch) {
        // no root move finished after a passed iteration: its result stands
        if (b <= -mate_value && t.clean_iteration) return judged::finish;
        if (t.ovr_time <= 0) return judged::finish;
        grant_overtime(t);
        rootalpha = -mate_value;
        return judged::again;
    }
    // fail low
    if (!t.clean_iteration) rootbeta = mate_value;
    rootalpha = -mate_value;
    print_fail_low(b, t.elapsed);
    hashtable.store(idepth + 1, b, bound_upper, &t.ibest);
    t.easy_flag = false;
    t.clean_iteration = false;
    return judged::again;
}

// The easy move: alone above the window in iteration 0 and still best, it
// stops the search once a fifth of the budget is spent, unless its score
// fell against the engine's previous move.
bool easy_move_stop(cTHINK& t, const cITERATION& it)
{
    bool stop = false;
    if (t.easy_flag && same_move(t.easy_move, t.ibest)) {
        const int c = board.hist.count;
        const int before = board.hist.entries[c >= plies_to_own_move ? c - plies_to_own_move : 0].move.score;
        stop = t.elapsed > t.easy_time && it.best >= before - easy_score_margin;
    } else {
        t.easy_flag = false;
    }
    if (!stop && idepth == 0 && it.above == 1) {
        t.easy_flag = true;
        t.easy_move = t.ibest;
    }
    return stop;
}

// Test positions: the expected move found by passed iterations running.
bool expected_move_stop(cTHINK& t)
{
    if (!t.expected.names(t.result)) {
        t.bm_hits = 0;
        return false;
    }
    return ++t.bm_hits == expected_move_runs;
}

// The finish tests of an iteration that ended inside its window; when it
// does not finish, the next iteration's window and index are set.
bool finish_tests(cTHINK& t, const cITERATION& it)
{
    const int b = it.best;
    if (t.elapsed > t.reg_time) return true;
    if (idepth > 1 && std::abs(b) > mate_value - idepth) return true;   // a mate within reach
    if (it.searched == 1) return true;                                  // the only legal move
    if (t.bm_text == nullptr && easy_move_stop(t, it)) return true;

    if (t.last_elapsed != 0) abf += static_cast<float>(t.elapsed / t.last_elapsed);
    rootalpha = b - aspiration < -mate_value ? -mate_value : b - aspiration;
    rootbeta = b + aspiration > mate_value ? mate_value : b + aspiration;
    ++idepth;
    t.last_passed = idepth - 1;
    if (t.bm_text != nullptr && expected_move_stop(t)) return true;
    t.last_elapsed = t.elapsed;
    t.clean_iteration = true;
    return false;
}

// Branching factor, statistics and the log.
cMOVE finish(cTHINK& t)
{
    abf = t.last_passed > 1 ? abf / static_cast<float>(t.last_passed - 1) : -1.0f;
    if (post) print_statistics(t.start);
    t.result.score = vbs;
    write_search_log(t.start, t.result, t.last_passed);
    return t.result;
}

cMOVE no_legal_move(cTHINK& t)
{
    t.result.to = no_square;
    return t.result;
}

} // namespace

cMOVE think(tick_t reg_time, tick_t ovr_time, int max_idepth, const char* bm_text)
{
    cTHINK t{ reg_time, ovr_time, max_idepth, bm_text };
    set_up(t);
    for (;;) {
        if (t.count() == 0) return no_legal_move(t);
        const cITERATION it = run_iteration(t);
        // every root move refused: stalemate
        if (!stopsearch && !it.fail_high && it.searched == 0) return no_legal_move(t);
        const judged j = judge_iteration(t, it);
        if (j == judged::finish) break;
        if (j == judged::passed && finish_tests(t, it)) break;
        if (idepth > t.max_idepth) break;
    }
    return finish(t);
}
