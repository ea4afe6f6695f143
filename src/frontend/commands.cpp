// Position and diagnostic commands of the command loop.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
// message) when k is out of range or the memory is not there, the old table kept.
bool hash_entries(int kbytes, std::size_t entry_size, const char* which, std::uint64_t& n)
{
    if (kbytes < hash_kb_min || kbytes > hash_kb_max) {
        std::puts("enter size in Kbytes from 16 to 262144");
        return false;
    }
    n = 1;
    while (n * 2 <= 64ull * static_cast<unsigned>(kbytes)) n *= 2;
    // Allocate the new size beside the old table first: a resize that cannot
    // get its memory would lose the working table.
    void* trial = std::malloc(n * entry_size);
    if (!trial) {
        std::printf("not enough memory for %" PRIu64 " entries: %s hash unchanged\n", n, which);
        return false;
    }
    std::free(trial);
    return true;
}

} // namespace

void cmd_setboard(const char* args)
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
        return;
    }
    char fen[256 + 3 * 16 + 4];
    std::snprintf(fen, sizeof fen, "%s %s %s %s", placement, side_text, castle_text, ep_text);
    save_position();
    board.setup(fen);
    if (!position_is_legal()) {
        restore_position();
        std::puts("tellusererror Illegal position");
    }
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
    static const char letters[] = "kqrbnpKQRBNP";
    int n = 0;
    for (int r = 0; r < 8; ++r) {
        const int from_row = 7 - r;
        int empties = 0;
        for (int f = 0; f < 8; ++f) {
            const cSQUARE& q = board.squares[from_row * 16 + f];
            if (q.type == pt_empty) {
                ++empties;
                continue;
            }
            if (empties) buffer[n++] = static_cast<char>('0' + empties);
            empties = 0;
            buffer[n++] = letters[q.type + 6 * q.color];   // the other colour's letter
        }
        if (empties) buffer[n++] = static_cast<char>('0' + empties);
        if (r < 7) buffer[n++] = '/';
    }
    buffer[n++] = ' ';
    buffer[n++] = side == c_white ? 'b' : 'w';
    buffer[n++] = ' ';
    const int rights = castle & 15;
    if (rights == 0) buffer[n++] = '-';
    if (rights & castle_bk) buffer[n++] = 'K';
    if (rights & castle_bq) buffer[n++] = 'Q';
    if (rights & castle_wk) buffer[n++] = 'k';
    if (rights & castle_wq) buffer[n++] = 'q';
    buffer[n++] = ' ';
    if (enpassant == 0) {
        buffer[n++] = '-';
    } else {
        buffer[n++] = static_cast<char>('a' + (enpassant & 7));
        buffer[n++] = static_cast<char>('8' - (7 - (enpassant >> 4)));
    }
    buffer[n] = 0;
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
    const long start = ticks();
    const std::optional<std::int64_t> counted = perft(depth);
    if (!counted) {
        std::puts("depth too large for the move lists");
        return;
    }
    const std::int64_t n = *counted;
    nodes = n;
    const long first_reading = ticks();
    const long second_reading = ticks();
    long divisor = first_reading - start;
    if (divisor < 1) divisor = 1;   // no tick passed: count it as one
    std::printf("%" PRId64 " %ld %" PRId64 "\n", n, second_reading - start, n / divisor);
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
    st = ticks() + 10000;
    const int score = pvsearch(-10000, 10000, depth, 0);
    std::printf("%d\n%d\n", score, qdepth);
}

void cmd_zobrist() { std::printf("%" PRIu64 "\n", key); }

void cmd_hash(int kbytes)
{
    std::uint64_t n = 0;
    if (!hash_entries(kbytes, sizeof(cHASHENTRY), "main", n)) return;
    std::printf("main hash set to %d entries\n", static_cast<int>(n - 1));
    hashtable.resize(n - 1);
}

void cmd_phash(int kbytes)
{
    std::uint64_t n = 0;
    if (!hash_entries(kbytes, sizeof(cPAWNENTRY), "pawn", n)) return;
    std::printf("pawn hash set to %d entries\n", static_cast<int>(n - 1));
    phashtable.resize(n - 1);
}
