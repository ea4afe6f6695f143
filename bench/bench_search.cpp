// Search benchmark: every position of the list searched from empty tables to a
// fixed iteration index. The total of nodes + qnodes is a signature that
// changes only when the search's behaviour changes. A second, deeper signature
// (search_positions.h) pins the paths the first one reaches rarely. Every
// figure is one key=value line for scripts.
//
//   bench_search [iteration index, default 5]
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "board/ticks.h"
#include "frontend/frontend.h"
#include "search/search.h"
#include "search_positions.h"

namespace {

struct run_result {
    std::int64_t nodes;
    long ms;
    cMOVE move;
};

// One search from empty tables (set-up empties them), its thinking lines sent
// to /dev/null.
bool run(const char* fen, int reg_time, int ovr_time, int max_idepth, run_result& r, bool keep_tables = false)
{
    if (!keep_tables) board.setup(fen);
    if (!position_is_legal()) {
        std::fprintf(stderr, "not a position the engine can hold: %s\n", fen);
        return false;
    }
    std::fflush(stdout);
    const int saved = dup(1);
    const int null_fd = open("/dev/null", O_WRONLY);
    if (saved < 0 || null_fd < 0) return false;
    dup2(null_fd, 1);
    close(null_fd);
    const tick_t t0 = wall_ticks();   // the easy-move part replaces ticks()
    r.move = think(reg_time, ovr_time, max_idepth, nullptr);
    r.ms = static_cast<long>(wall_ticks() - t0);
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    r.nodes = nodes + qnodes;
    return true;
}

void print_run(const char* part, int n, const run_result& r)
{
    std::printf("bench_search: part=%s position=%d nodes=%lld ms=%ld score=%d move=%02x%02x\n", part, n,
                static_cast<long long>(r.nodes), r.ms, r.move.score, r.move.from, r.move.to);
}

double per_second(std::int64_t nodes_total, long ms)
{
    return ms > 0 ? 1000.0 * static_cast<double>(nodes_total) / static_cast<double>(ms) : 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    const int max_idepth = argc > 1 ? std::atoi(argv[1]) : 5;
    init_tables();
    hashtable.resize(0xFFFFF);

    std::int64_t total = 0;
    long spent = 0;
    int n = 0;
    run_result r{};
    for (const char* fen : search_positions) {
        if (!run(fen, 1 << 30, 0, max_idepth, r)) return 1;
        total += r.nodes;
        spent += r.ms;
        print_run("main", ++n, r);
    }
    std::printf("bench_search: signature=%lld idepth=%d positions=%d ms=%ld nodes_per_second=%.0f\n",
                static_cast<long long>(total), max_idepth, n, spent, per_second(total, spent));

    std::int64_t deep = 0;
    long deep_spent = 0;
    n = 0;
    for (const char* fen : deep_positions) {
        if (!run(fen, 1 << 30, 0, deep_idepth, r)) return 1;
        deep += r.nodes;
        deep_spent += r.ms;
        print_run("deep", ++n, r);
    }
    if (!run(overtime_position, overtime_budget, overtime_extra, deep_idepth, r)) return 1;
    deep += r.nodes;
    deep_spent += r.ms;
    print_run("overtime", 1, r);
    if (!run(easy_position, 1 << 30, 0, easy_fill_idepth, r)) return 1;
    tick_source = easy_clock;
    const bool easy_ok = run(easy_position, easy_budget, 0, deep_idepth, r, true);
    tick_source = wall_ticks;
    if (!easy_ok) return 1;
    deep += r.nodes;
    deep_spent += r.ms;
    print_run("easy", 1, r);
    std::printf("bench_search: deep_signature=%lld idepth=%d positions=%d ms=%ld nodes_per_second=%.0f\n",
                static_cast<long long>(deep), deep_idepth, n + 2, deep_spent, per_second(deep, deep_spent));
    return 0;
}
