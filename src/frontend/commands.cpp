// Position and diagnostic commands of the command loop.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "board/ticks.h"
#include "eval/eval.h"
#include "frontend/frontend.h"
#include "search/search.h"

namespace {

// Everything a set-up replaces, so that a refused "setboard" can put the old
// position back with its history.
struct cSAVEDPOSITION {
    cBOARD b;
    int side, xside, castle, enpassant, fifty, move50, ply;
    std::uint64_t key;
    int force[2];
};

cSAVEDPOSITION saved;

void save_position()
{
    saved.b = board;
    saved.side = side;
    saved.xside = xside;
    saved.castle = castle;
    saved.enpassant = enpassant;
    saved.fifty = fifty;
    saved.move50 = move50;
    saved.ply = ply;
    saved.key = key;
    saved.force[0] = force[0];
    saved.force[1] = force[1];
}

void restore_position()
{
    board = saved.b;
    side = saved.side;
    xside = saved.xside;
    castle = saved.castle;
    enpassant = saved.enpassant;
    fifty = saved.fifty;
    move50 = saved.move50;
    key = saved.key;
    force[0] = saved.force[0];
    force[1] = saved.force[1];
    ply = saved.ply;
    after_move();
}

// n: the largest power of two not above 64 entries per kilobyte; false (with a
// message) when k is out of range.
bool hash_entries(int kbytes, std::uint64_t& n)
{
    if (kbytes < hash_kb_min || kbytes > hash_kb_max) {
        std::puts("enter size in Kbytes from 16 to 262144");
        return false;
    }
    n = 1;
    while (n * 2 <= 64ull * static_cast<unsigned>(kbytes)) n *= 2;
    return true;
}

// The new table is allocated beside the old one, which it replaces only when
// the memory is there: a resize that cannot get its memory would lose the
// working table. The old table is freed after the swap; the new one cleared.
template <class TABLE>
void resize_table(TABLE& t, int kbytes, const char* which)
{
    std::uint64_t n = 0;
    if (!hash_entries(kbytes, n)) return;
    using entry = std::remove_pointer_t<decltype(t.table)>;
    entry* fresh = new (std::nothrow) entry[n];
    if (!fresh) {
        std::printf("not enough memory for %" PRIu64 " entries: %s hash unchanged\n", n, which);
        return;
    }
    std::printf("%s hash set to %d entries\n", which, static_cast<int>(n - 1));
    std::swap(t.table, fresh);
    delete[] fresh;
    t.size_mask = n - 1;
    t.clear();
}

} // namespace

bool cmd_setboard(const char* args)
{
    char placement[256];
    char side_text[16];
    char castle_text[16];
    char ep_text[16];
    const char* p = args;
    if (!scan_token(p, placement, sizeof placement) || !scan_token(p, side_text, sizeof side_text)
        || !scan_token(p, castle_text, sizeof castle_text)
        || !scan_token(p, ep_text, sizeof ep_text)) {
        std::puts("tellusererror Illegal position");
        return false;
    }
    char fen[256 + 3 * 16 + 4];
    std::snprintf(fen, sizeof fen, "%s %s %s %s", placement, side_text, castle_text, ep_text);
    save_position();
    board.setup(fen);
    if (!position_is_legal()) {
        restore_position();
        std::puts("tellusererror Illegal position");
        return false;
    }
    return true;
}

void cmd_fen()
{
    char text[256];
    board.buildepd(text);
    std::puts(text);
}

// Mirror top to bottom with the colours swapped, written as EPD text and set
// up from it, so that every derived table is rebuilt.
void cmd_flip()
{
    for (int row = 0; row < 4; ++row)
        for (int f = 0; f < 8; ++f) std::swap(board.squares[row * 16 + f], board.squares[(7 - row) * 16 + f]);
    for (int row = 0; row < 8; ++row)
        for (int f = 0; f < 8; ++f) {
            cSQUARE& q = board.squares[row * 16 + f];
            if (q.type != pt_empty) q.color ^= 1;
        }
    std::swap(side, xside);
    // white's rights (bits 0-1) and black's (bits 2-3) change places
    castle = ((castle & 3) << 2) | ((castle >> 2) & 3);
    if (enpassant != 0) enpassant = (7 - (enpassant >> 4)) * 16 + (enpassant & 7);
    board.buildepd(buffer);
    board.setup(buffer);
}

void cmd_undo()
{
    if (board.hist.count <= 1) return;
    ply = 2;
    board.unmove();
    after_move();
}

void cmd_remove()
{
    if (board.hist.count <= 2) return;
    ply = 3;
    board.unmove();
    board.unmove();
    after_move();
}

void cmd_list()
{
    tree.gen();
    if (board.incheck()) evasion_filter_inplace();
    cMOVE* ms = tree.movestack;
    const int lo = tree.first[ply - 1];
    const int hi = tree.first[ply];
    // Stable insertion sort, highest ordering score first.
    for (int i = lo + 1; i < hi; ++i) {
        const cMOVE m = ms[i];
        int j = i;
        for (; j > lo && ms[j - 1].score < m.score; --j) ms[j] = ms[j - 1];
        ms[j] = m;
    }
    char san[64];
    for (int i = lo; i < hi; ++i) {
        ms[i].to_san(san);
        std::printf(" %s %d\t", san, ms[i].score);
    }
    std::printf("\n");
}

void cmd_phist()
{
    for (int i = 1; i < board.hist.count; ++i) {
        const cHISTENTRY& h = board.hist.entries[i];
        std::printf("%d\t%" PRIu64 "\t%d\t%d\t%d\n", i, h.key, h.fifty, h.castle, h.enpassant);
    }
}

void cmd_eval() { std::printf("%d\n", board.evaluate()); }

void cmd_perft(int depth)
{
    // The history and the move lists hold so many plies above the game.
    if (depth > diag_depth_max) {
        std::printf("enter depth up to %d\n", diag_depth_max);
        return;
    }
    const tick_t start = ticks();
    const std::optional<std::int64_t> counted = perft(depth);
    if (!counted) {
        std::puts("depth too large for the move lists");
        return;
    }
    const std::int64_t n = *counted;
    nodes = n;
    const tick_t first_reading = ticks();
    const tick_t second_reading = ticks();
    tick_t divisor = first_reading - start;
    if (divisor < 1) divisor = 1;   // no tick passed: count it as one
    std::printf("%" PRId64 " %" PRId64 " %" PRId64 "\n", n, second_reading - start, n / divisor);
}

void cmd_search(int depth)
{
    if (depth < 0 || depth > diag_depth_max) {
        std::printf("enter depth from 0 to %d\n", diag_depth_max);
        return;
    }
    ply = 1;
    stopsearch = 0;
    qdepth = 0;
    idepth = depth;
    st = ticks() + diag_search_time;
    const int score = pvsearch(-mate_value, mate_value, depth, 0);
    std::printf("%d\n%d\n", score, qdepth);
}

void cmd_zobrist() { std::printf("%" PRIu64 "\n", key); }

void cmd_hash(int kbytes) { resize_table(hashtable, kbytes, "main"); }

void cmd_phash(int kbytes) { resize_table(phashtable, kbytes, "pawn"); }
