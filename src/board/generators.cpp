// Generators of one man's pseudo-legal moves, each with its base ordering score.
// The attack maps of the position before the move decide the safety terms.
#include "board/board.h"

namespace {

// Sliders and knights: base = (destination attacked ? -v : 0) + (origin attacked ? e : s).
struct bases {
    // v is charged when the destination is attacked, e is credited when the origin is attacked,
    // and s replaces e when it is not. A threatened man's moves therefore rank above the same
    // moves of one left in peace.
    int v, e, s;
};
constexpr bases queen_base{ 975, 90, 0 };
constexpr bases rook_base{ 500, 40, 1 };
constexpr bases minor_base{ 325, 15, 2 };

// Walks the directions delta[d0] to delta[d1 - 1], so the caller's index range decides whether the
// man moves like a bishop, a rook or a queen.
template <int C>
inline void slide(int from, int d0, int d1, const bases& b)
{
    // mask[C] holds the piece bits of the other colour: for white it is 0xFFFF0000, black's half.
    const unsigned enemy = mask[C];
    const int fb = (board.attacks[from] & enemy) ? b.e : b.s;
    for (int d = d0; d < d1; ++d) {
        const int step = delta[d];
        for (int to = from + step; onboard(to); to += step) {
            const cSQUARE& q = board.squares[to];
            // A rook attacked at home that takes a defended knight scores -500 + 40 + 325 + 150 =
            // 15; if the knight is undefended, 515.
            const int base = ((board.attacks[to] & enemy) ? -b.v : 0) + fb;
            if (q.type == pt_empty) {
                tree.addmove(from, to, mt_quiet, base);
                continue;
            }
            // The first man met ends the ray whatever his colour, but only an enemy adds a move.
            if (q.color != C) tree.addmove(from, to, mt_capture, base + capval[q.type] + 150);
            break;
        }
    }
}

template <int C>
inline void knight(int from)
{
    const unsigned enemy = mask[C];
    const int fb = (board.attacks[from] & enemy) ? minor_base.e : minor_base.s;
    // Entries 8 to 15 of delta are the knight's jumps, each tried once with nothing in between
    // examined.
    for (int d = 8; d < 16; ++d) {
        const int to = from + delta[d];
        if (!onboard(to)) continue;
        const cSQUARE& q = board.squares[to];
        const int base = ((board.attacks[to] & enemy) ? -minor_base.v : 0) + fb;
        if (q.type == pt_empty)
            tree.addmove(from, to, mt_quiet, base);
        else if (q.color != C)
            tree.addmove(from, to, mt_capture, base + capval[q.type] + 150);
    }
}

// King steps onto unattacked squares, then castling. The right stands for king and
// rook at home; only the path is examined (b1/b8 may be attacked).
template <int C>
inline void king(int from)
{
    const unsigned enemy = mask[C];
    const unsigned* at = board.attacks;
    const cSQUARE* sq = board.squares;
    for (int d = 0; d < 8; ++d) {
        const int to = from + delta[d];
        // The maps also mark defended men, so a guarded man is not taken. They predate the move,
        // though: a ray stops at the king, so the square behind him on a checking rook's line
        // looks free here, and domove must refuse that step.
        if (!onboard(to) || (at[to] & enemy)) continue;
        const cSQUARE& q = sq[to];
        if (q.type == pt_empty)
            tree.addmove(from, to, mt_quiet, -4);
        else if (q.color != C)
            tree.addmove(from, to, mt_capture, capval[q.type] + 150);
    }
    constexpr int r = C == c_white ? 0x70 : 0x00;   // the back row
    constexpr int short_right = C == c_white ? castle_wk : castle_bk;
    constexpr int long_right = C == c_white ? castle_wq : castle_bq;
    // castle_move makes no attack test of its own, so this one must cover the king's origin,
    // transit and destination squares.
    if ((castle & short_right) && !((at[r + 4] | at[r + 5] | at[r + 6]) & enemy) &&
        sq[r + 5].type == pt_empty && sq[r + 6].type == pt_empty)
        tree.addmove(from, r + 6, mt_castle_short, 20);
    if ((castle & long_right) && !((at[r + 4] | at[r + 3] | at[r + 2]) & enemy) &&
        sq[r + 3].type == pt_empty && sq[r + 2].type == pt_empty && sq[r + 1].type == pt_empty)
        tree.addmove(from, r + 2, mt_castle_long, 20);
}

// Pawns: pushes, then captures, then en passant. A pawn on its own last rank (only
// set-up text can place one) finds every square ahead off the board.
template <int C>
inline void pawn(int from)
{
    constexpr int up = C == c_white ? -16 : 16;
    constexpr int cap1 = C == c_white ? -17 : 17;
    constexpr int cap2 = C == c_white ? -15 : 15;
    // With 16 indices to a row, from <= 23 means rows 0 and 1, and from > 95 means rows 6 and 7.
    const bool promo = C == c_white ? from <= 23 : from > 95;
    const bool home = C == c_white ? from > 95 : from <= 23;
    // Promotions are handled first, so near matters only for a pawn about to step onto its seventh
    // rank (row 2 for white, row 5 for black).
    const bool near = C == c_white ? from < 40 : from > 79;
    const unsigned enemy = mask[C];

    const int ahead = from + up;
    if (onboard(ahead) && board.squares[ahead].type == pt_empty) {
        if (promo) {
            tree.addmove(from, ahead, mt_push_q, 1025);
            tree.addmove(from, ahead, mt_push_r, -1000);
            tree.addmove(from, ahead, mt_push_b, -1000);
            tree.addmove(from, ahead, mt_push_n, -1000);
        } else {
            // Nested under the test of the square ahead, so a double step cannot jump over a man.
            const int two = ahead + up;
            if (home && onboard(two) && board.squares[two].type == pt_empty)
                tree.addmove(from, two, mt_double, 4);
            tree.addmove(from, ahead, mt_push, near ? 10 : 3);
        }
    }
    constexpr int caps[2] = { cap1, cap2 };
    for (const int d : caps) {
        const int to = from + d;
        if (!onboard(to)) continue;
        const cSQUARE& q = board.squares[to];
        if (q.color != (C ^ 1)) continue;
        // A defended target costs the pawn's own value: an ordinary capture of a knight scores 325
        // + 153 = 478, or 378 if it is defended.
        const int v = capval[q.type] - ((board.attacks[to] & enemy) ? 100 : 0);
        if (promo) {
            tree.addmove(from, to, mt_capture_q, v + 1025);
            tree.addmove(from, to, mt_capture_r, -1000);
            tree.addmove(from, to, mt_capture_b, -1000);
            tree.addmove(from, to, mt_capture_n, -1000);
        } else {
            tree.addmove(from, to, mt_capture, v + (near ? 160 : 153));
        }
    }
    // Zero means no en-passant square. No edge test is needed, because a step off the side sets
    // bit 8 and cannot equal a square on the board.
    if (enpassant && (enpassant == from + cap1 || enpassant == from + cap2))
        tree.addmove(from, enpassant, mt_ep, (board.attacks[enpassant] & enemy) ? 150 : 250);
}

} // namespace

void genwp(int sq) { pawn<c_white>(sq); }
void genbp(int sq) { pawn<c_black>(sq); }
// Delta entries 0 to 3 are the diagonals and 4 to 7 the straights; the queen takes both.
void genwb(int sq) { slide<c_white>(sq, 0, 4, minor_base); }
void genbb(int sq) { slide<c_black>(sq, 0, 4, minor_base); }
void genwr(int sq) { slide<c_white>(sq, 4, 8, rook_base); }
void genbr(int sq) { slide<c_black>(sq, 4, 8, rook_base); }
void genwq(int sq) { slide<c_white>(sq, 0, 8, queen_base); }
void genbq(int sq) { slide<c_black>(sq, 0, 8, queen_base); }
void genwk(int sq) { king<c_white>(sq); }
void genbk(int sq) { king<c_black>(sq); }
void genwn(int sq) { knight<c_white>(sq); }
void genbn(int sq) { knight<c_black>(sq); }
