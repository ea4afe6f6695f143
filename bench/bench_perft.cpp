// Perft speed: leaves per second for two published positions, with the counts
// checked. `bench_perft quick` runs each one ply shallower. One line per
// position, key=value fields, for scripts.
#include <cstdio>
#include <cstring>

#include "board/board.h"
#include "board/ticks.h"
#include "eval/eval.h"
#include "frontend/frontend.h"
#include "search/search.h"

namespace {

struct bench_case {
    const char* name;
    const char* fen;
    int depth;
    std::int64_t leaves;       // at depth
    std::int64_t quick_leaves; // at depth - 1
};

constexpr bench_case cases[] = {
    { "start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 6, 119060324, 4865609 },
    { "middlegame", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 5, 193690690, 4085603 },
};

} // namespace

int main(int argc, char** argv)
{
    bool quick = false;
    if (argc > 2 || (argc == 2 && !(quick = std::strcmp(argv[1], "quick") == 0))) {
        std::printf("usage: bench_perft [quick]\n");
        return 2;
    }

    init_tables();

    int failed = 0;
    for (const bench_case& c : cases) {
        const int depth = quick ? c.depth - 1 : c.depth;
        const std::int64_t want = quick ? c.quick_leaves : c.leaves;
        board.setup(c.fen);
        const long t0 = ticks();
        const std::int64_t got = perft(depth).value_or(-1);
        const long ms = ticks() - t0;
        const double rate = ms > 0 ? static_cast<double>(got) * 1000.0 / ms : 0.0;
        std::printf("bench_perft: position=%s depth=%d leaves=%lld ms=%ld leaves_per_second=%.0f "
                    "expected=%lld ok=%d\n",
                    c.name, depth, static_cast<long long>(got), ms, rate, static_cast<long long>(want),
                    got == want ? 1 : 0);
        if (got != want) ++failed;
        std::fflush(stdout);
    }
    return failed ? 1 : 0;
}
