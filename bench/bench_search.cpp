// Search benchmark: every position of the list searched from empty tables to a
// fixed iteration index. The total of nodes + qnodes is a signature that
// changes only when the search's behaviour changes.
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

int main(int argc, char** argv)
{
    const int max_idepth = argc > 1 ? std::atoi(argv[1]) : 5;
    init_tables();
    hashtable.resize(0xFFFFF);

    std::int64_t total = 0;
    long spent = 0;
    int n = 0;
    for (const char* fen : search_positions) {
        board.setup(fen);
        if (!position_is_legal()) {
            std::fprintf(stderr, "not a position the engine can hold: %s\n", fen);
            return 1;
        }
        // The thinking lines go to /dev/null; only the summary is shown.
        std::fflush(stdout);
        const int saved = dup(1);
        const int null_fd = open("/dev/null", O_WRONLY);
        if (saved < 0 || null_fd < 0) return 1;
        dup2(null_fd, 1);
        close(null_fd);
        const long t0 = ticks();
        const cMOVE m = think(1 << 30, 0, max_idepth, nullptr);
        const long t = ticks() - t0;
        std::fflush(stdout);
        dup2(saved, 1);
        close(saved);
        total += nodes + qnodes;
        spent += t;
        std::printf("%2d %-70s %9ld nodes %6ld ms  score %d  move %02x%02x\n", ++n, fen,
                    static_cast<long>(nodes + qnodes), t, m.score, m.from, m.to);
    }
    std::printf("signature (nodes + qnodes, iteration index %d): %ld\n", max_idepth,
                static_cast<long>(total));
    std::printf("nodes per second: %.0f\n", spent > 0 ? 1000.0 * static_cast<double>(total) / spent : 0.0);
    return 0;
}
