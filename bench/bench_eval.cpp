// Evaluations per second over positions reached by random play, with the pawn
// hash cold (every probe misses) and warm (the structure is already stored).
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "board/board.h"
#include "eval/eval.h"
#include "search/search.h"

namespace {

const char* const starts[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -",
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ -",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
};

struct game {
    const char* start;
    std::vector<cMOVE> moves;
};

std::vector<cMOVE> legal_moves()
{
    tree.gen();
    std::vector<cMOVE> legal;
    for (int i = tree.first[ply - 1]; i < tree.first[ply]; ++i) {
        cMOVE m = tree.movestack[i];
        if (board.domove(&m)) {
            legal.push_back(m);
            board.unmove();
        }
    }
    return legal;
}

std::vector<game> random_games(int per_start, int plies)
{
    std::mt19937 rng(20270101u);
    std::vector<game> games;
    for (const char* start : starts) {
        for (int g = 0; g < per_start; ++g) {
            game gm{ start, {} };
            board.setup(start);
            for (int p = 0; p < plies; ++p) {
                const std::vector<cMOVE> legal = legal_moves();
                if (legal.empty()) break;
                cMOVE m = legal[rng() % legal.size()];
                board.domove(&m);
                gm.moves.push_back(m);
            }
            games.push_back(gm);
        }
    }
    return games;
}

struct result {
    long long evals = 0;
    double seconds = 0;
    long long checksum = 0;
};

// Replays every game and times `repeat` evaluations at each position. Cold
// spoils the one-entry pawn hash before each call so that every probe misses;
// warm stores the structure first so that every timed probe hits.
result run(const std::vector<game>& games, int repeat, bool cold)
{
    using clock = std::chrono::steady_clock;
    result r;
    clock::duration spent{};
    for (const game& g : games) {
        board.setup(g.start);
        for (cMOVE m : g.moves) {
            board.domove(&m);
            if (!cold) board.evaluate();   // stores the structure: the timed calls all hit
            const auto t0 = clock::now();
            for (int i = 0; i < repeat; ++i) {
                if (cold) phashtable.table[0].key ^= 1;
                r.checksum += board.evaluate();
            }
            spent += clock::now() - t0;
            r.evals += repeat;
        }
    }
    r.seconds = std::chrono::duration<double>(spent).count();
    return r;
}

void report(const char* what, const result& r)
{
    std::printf("bench_eval: pawn_hash=%s evaluations=%lld ms=%.0f evaluations_per_second=%.0f "
                "ns_each=%.0f checksum=%lld\n",
                what, r.evals, 1e3 * r.seconds, r.evals / r.seconds, 1e9 * r.seconds / r.evals, r.checksum);
}

} // namespace

int main()
{
    init_king_safe();
    init_pseudoe();
    init_key_tables();
    init_manhattan();
    init_pcsq();
    hashtable.resize(1023);   // set-ups clear it; it plays no part here

    const std::vector<game> games = random_games(12, 60);
    long long positions = 0;
    for (const game& g : games) positions += static_cast<long long>(g.moves.size());
    std::printf("bench_eval: positions=%lld games=%zu\n", positions, games.size());

    phashtable.resize(0);
    run(games, 1, true);   // warms the caches and the branch predictors
    report("cold", run(games, 8, true));

    phashtable.resize(65535);
    report("warm", run(games, 8, false));
    return 0;
}
