// What a search prints while it runs and what it logs when it ends.
#include <cstdio>

#include "board/ticks.h"
#include "frontend/log.h"
#include "search/search.h"

namespace {

int hash_usage_percent()
{
    // A one-entry table has size_mask 0: nothing to divide by.
    if (hashtable.size_mask == 0) return 0;
    // usage is a 32-bit counter, so 100 times it is computed in 64 bits; otherwise it would wrap
    // once usage passed 42,949,672.
    return static_cast<int>(100 * static_cast<std::uint64_t>(hashtable.usage) / hashtable.size_mask);
}

long knps(tick_t start)
{
    // Nodes per tick. The | 1 keeps the divisor from being zero: 0 elapsed ticks divide by 1, and
    // 1000 by 1001, which hardly moves the result.
    return static_cast<long>((nodes + qnodes) / ((ticks() - start) | 1));
}

long qnode_percent()
{
    const std::int64_t all = nodes + qnodes;
    return all ? static_cast<long>(100 * qnodes / all) : 0;
}

int fh1_percent() { return fhn ? static_cast<int>(100 * fh1 / fhn) : 0; }

void san_of(cMOVE* m, char* out)
{
    // Terminated first, so the callers' %s has a valid string even if to_san writes nothing.
    out[0] = '\0';
    m->to_san(out);
}

} // namespace

void print_status(tick_t elapsed, int index, int count, cMOVE* m)
{
    char san[32];
    san_of(m, san);
    // The closing carriage return puts the cursor back at the start of the line, so the next
    // output overwrites this status.
    std::printf("%2d[%2d]   %6d %3d/%3d  %s  \r", idepth + 1, qdepth, static_cast<int>(elapsed / 10),
                index, count, san);
}

void print_fail_low(int score, tick_t elapsed)
{
    std::printf("%2d %5d %6d %9ld  <->\n", idepth + 1, score, static_cast<int>(elapsed / 10),
                static_cast<long>(nodes + qnodes));
    std::fflush(stdout);
}

void print_fail_high(int score, tick_t elapsed, cMOVE* m)
{
    char san[32];
    san_of(m, san);
    std::printf("%2d %5d %6d %9ld  %s <+>\n", idepth + 1, score, static_cast<int>(elapsed / 10),
                static_cast<long>(nodes + qnodes), san);
    std::fflush(stdout);
}

void print_iteration(int score, tick_t elapsed)
{
    std::printf("%2d %5d %6d %9ld ", idepth + 1, score, static_cast<int>(elapsed / 10),
                static_cast<long>(nodes + qnodes));
    // More than printing: stuff plays the line out on the board, takes it back and stores each
    // move in the hash table as exact. It looks up the first move in the current ply's generated
    // list, so that list must still be in place.
    stuff(idepth + 1, score);
    std::printf("\n");
    std::fflush(stdout);
}

void print_statistics(tick_t start)
{
    std::printf("Knps: %ld[r=%ld q=%ld(%ld%%)]\nfh=%d%% bf=%.2f\next: ck=%d p7=%d mt=%d 1r=%d re=%d "
                "delay=%d good=%d \nred: nm=%d fc=%d zg=%d \nht=%d%%\n",
                knps(start), static_cast<long>(nodes), static_cast<long>(qnodes), qnode_percent(),
                fh1_percent(), static_cast<double>(abf), tot_ck_ext, tot_p7_ext, tot_mt_ext,
                tot_1reply, tot_recap_ext, tot_delay, good_delay, tot_nm_red, tot_fut_cut,
                tot_nm_fal, hash_usage_percent());
}

// Builds at most five characters and the terminator, with no disambiguation: either of two knights
// going to f3 gives Nf3. The man is read from its origin square, so the move must not yet be made
// on the board.
void short_move_text(const cMOVE& m, char* out)
{
    const int from = m.from, to = m.to;
    const int man = onboard(from) ? int{ board.squares[from].type } : int{ pt_empty };
    int n = 0;
    if (man == pt_pawn)
        out[n++] = static_cast<char>('a' + file_of(from));
    else
        out[n++] = "KQRBNP?"[man > 6 ? 6 : man];
    // A pawn's file letter stays only before a capture: exd5 keeps the e, while for e4 n returns
    // to 0 and the target square overwrites it.
    if (is_capture_type(m.type))
        out[n++] = 'x';
    else if (man == pt_pawn)
        n = 0;
    if (onboard(to)) {
        out[n++] = static_cast<char>('a' + file_of(to));
        // Row 0 is the eighth rank, so row 4 gives '8' - 4 = '4'.
        out[n++] = static_cast<char>('8' - row_of(to));
    }
    switch (m.type) {
    case mt_capture_q: case mt_push_q: out[n++] = 'Q'; break;
    case mt_capture_r: case mt_push_r: out[n++] = 'R'; break;
    case mt_capture_b: case mt_push_b: out[n++] = 'B'; break;
    case mt_capture_n: case mt_push_n: out[n++] = 'N'; break;
    default: break;
    }
    out[n] = '\0';
}

void write_search_log(tick_t start, const cMOVE& result, int last_passed)
{
    // buffer is shared scratch: the position must be written out before the move text replaces it.
    board.buildepd(buffer);
    logfile << buffer << std::endl;
    short_move_text(result, buffer);
    logfile << buffer << " " << vbs << std::endl;
    logfile << "Knps: " << knps(start) << " nodes: " << nodes << " qnodes: " << qnodes << "("
            << qnode_percent() << "%)"
            << "\ndepth: " << last_passed << "(" << qdepth << ")"
            << "\nfail-high 1: " << fh1_percent() << " branch factor: " << abf
            << "\nextensions: check: " << tot_ck_ext << " p7: " << tot_p7_ext
            << " mate: " << tot_mt_ext << " 1reply: " << tot_1reply << " recap: " << tot_recap_ext
            << " delay: " << tot_delay << "(" << good_delay << ")"
            << "\nreductions: null: " << tot_nm_red << " futile: " << tot_fut_cut
            << "\nhash usage: " << hash_usage_percent() << "%\n\n";
}
