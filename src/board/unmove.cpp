// Taking back the last move: domove in reverse, driven by its history record.
#include "board/board.h"
#include "board/move_rules.h"

void cBOARD::unmove()
{
    // 1.-2. drop the record and restore the plain state from it
    const cHISTENTRY& e = hist.entries[--hist.count];
    fifty = e.fifty;
    key = e.key;
    enpassant = e.enpassant;
    castle = e.castle;

    // 3. the mover and the taken man
    const int from = e.move.from, to = e.move.to, mt = e.move.type;
    const cSQUARE mover = squares[to];
    const int c = mover.color, opp = c ^ 1, s = mover.index;
    const int k = e.captured.index;
    const unsigned tbit = k <= 15 ? pbit(opp, k) : 0;
    // Of the affected set only the men whose maps the move changed: the sliders
    // and, whatever their type, the mover and the taken man. domove recorded
    // them; no man but the mover changes type, and his bit is in the set anyway.
    const unsigned A = e.redrawn;

    // 4. the side back; 5. withdraw the men of A still on the board
    side ^= 1;
    xside ^= 1;
    --ply;
    clear_all(A & ~tbit);

    // 6. men, lists, material and force
    squares[from] = mover;
    plist[c][s] = from;
    if (mt == mt_castle_short || mt == mt_castle_long) {
        squares[to] = e.captured;
        const rookmove& rm = castle_rook[side][mt == mt_castle_long];
        const cSQUARE rook = squares[rm.dest];
        squares[rm.corner] = rook;
        squares[rm.dest] = e.captured;
        plist[c][rook.index] = rm.corner;
    } else {
        const int pp = promo_piece[mt];
        if (pp >= 0) {
            squares[from].type = pt_pawn;
            material[c] -= matval[pp] - matval[pt_pawn];
            force[c] -= forceval[pp];
        }
        if (mt == mt_ep) {
            const int x = c == c_white ? to + 16 : to - 16;
            squares[to] = empty_square;
            squares[x] = e.captured;
            plist[opp][k] = x;
        } else {
            squares[to] = e.captured;   // the empty record when nothing was taken
            if (tbit) plist[opp][k] = to;
        }
        if (tbit) {
            material[opp] += matval[e.captured.type];
            force[opp] += forceval[e.captured.type];
        }
    }

    // 7. redraw every man of A on the restored board; 8. the key check
    set_all(A);
    LIVE_ASSERT(key == hash());
}
