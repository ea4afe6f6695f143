// Per-ply move lists: generation of all pseudo-legal moves and their ordering scores.
// Ordering reads two tables owned elsewhere: pcsq (evaluation) and the history
// counters (search).
#include <cstdio>
#include <cstdlib>

#include "board/board.h"
#include "eval/eval.h"
#include "search/search.h"

namespace {

// A listed square without a man: the piece lists are broken. For white the
// operator is walked back through the line to the root; the callers then expect
// a position the board no longer holds, so the program ends there.
void corrupt_list(int slot, int sq)
{
    if (side == c_white) {
        std::printf("ply:%d no white piece[%d] to gen moves for at %d ", ply, slot, sq);
        while (ply > 1) {
            board.display();
            board.unmove();
            std::getchar();
        }
        std::fflush(stdout);
        std::abort();
    }
    std::printf("ply:%d no black piece to gen moves for at %d ", ply, sq);
    std::getchar();
}

} // namespace

bool gen_man(int sq)
{
    const bool white = side == c_white;
    switch (board.squares[sq].type) {
    case pt_king: white ? genwk(sq) : genbk(sq); break;
    case pt_queen: white ? genwq(sq) : genbq(sq); break;
    case pt_rook: white ? genwr(sq) : genbr(sq); break;
    case pt_bishop: white ? genwb(sq) : genbb(sq); break;
    case pt_knight: white ? genwn(sq) : genbn(sq); break;
    case pt_pawn: white ? genwp(sq) : genbp(sq); break;
    case pt_empty: return false;
    default: break;
    }
    return true;
}

void cMOVELIST::gen()
{
    LIVE_ASSERT(ply >= 1 && ply < max_lists);
    first[ply] = first[ply - 1];
    const int* list = board.plist[side];
    for (int slot = 0; slot < 16; ++slot) {
        const int sq = list[slot];
        if (!onboard(sq)) continue;
        if (!gen_man(sq)) corrupt_list(slot, sq);
    }
}

// Appends {from, to, type} with its ordering score. A full move stack drops the
// move: nothing is written past its end.
void cMOVELIST::addmove(int from, int to, int type, int score)
{
    int& end = first[ply];
    if (end >= max_moves) return;
    cMOVE& m = movestack[end++];
    m.from = static_cast<std::uint8_t>(from);
    m.to = static_cast<std::uint8_t>(to);
    m.type = static_cast<std::uint8_t>(type);

    if (ply < max_plies) {
        const cMOVE& h = hashmove[ply];
        if (h.to == m.to && h.from == m.from && h.type == m.type) {
            m.score = hash_move_score;
            return;
        }
        const cMOVE& k1 = killer1[ply];
        if (k1.to == m.to && k1.from == m.from && k1.type == m.type) {
            m.score = killer1_score;
            return;
        }
        const cMOVE& k2 = killer2[ply];
        if (k2.to == m.to && k2.from == m.from && k2.type == m.type) {
            m.score = killer2_score;
            return;
        }
    }
    // 32-bit wrap-around arithmetic, as the unsigned history term demands
    const int t = board.squares[from].type;
    const std::uint32_t sum = static_cast<std::uint32_t>(score) +
                              static_cast<std::uint32_t>(pcsq[t][side][to]) -
                              static_cast<std::uint32_t>(pcsq[t][side][from]) +
                              (historic[side][from][to] >> (maxhist[side] & 31));
    m.score = static_cast<int>(sum);
}
