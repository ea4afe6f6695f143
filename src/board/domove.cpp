// Making a move: the incremental update of the one position, which is at the
// same time the engine's legality test.
#include "board/board.h"
#include "board/move_rules.h"

namespace {

// Castling is never refused: the generators emit it only when king and path are safe.
int castle_move(cBOARD& b, cMOVE* m)
{
    const int from = m->from, to = m->to;
    const int c = side;
    const rookmove& rm = castle_rook[c][m->type == mt_castle_long];
    const cSQUARE king = b.squares[from];
    const cSQUARE rook = b.squares[rm.corner];
    const int oldcastle = castle, oldep = enpassant;

    // 1. the affected set: everything bearing on the four squares, king and rook
    const unsigned A = b.attacks[from] | b.attacks[to] | b.attacks[rm.corner] | b.attacks[rm.dest] |
                       pbit(c, king.index) | pbit(c, rook.index);

    // 2. the record first: nothing can refuse the move now
    const unsigned E = sliders_in(b, A) | pbit(c, king.index) | pbit(c, rook.index);
    b.hist.push(m, empty_square, A);
    b.hist.entries[b.hist.count - 1].redrawn = E;

    // 3. withdraw, move king and rook, redraw (the men whose maps can change)
    b.clear_all(E);
    b.squares[to] = king;
    b.squares[from] = empty_square;
    b.plist[c][king.index] = to;
    b.squares[rm.dest] = rook;
    b.squares[rm.corner] = empty_square;
    b.plist[c][rook.index] = rm.dest;
    castle = (castle & rm.keep) | rm.mark;
    fifty = 0;
    enpassant = 0;
    b.set_all(E);

    // 4. the key, the side, the check against a full recomputation
    const int kz = c * 6 + pt_king, rz = c * 6 + pt_rook;
    key = ~(key ^ zobrist[kz][from] ^ zobrist[kz][to] ^ zobrist[rz][rm.corner] ^ zobrist[rz][rm.dest] ^
            zenpassant[oldep] ^ zenpassant[0] ^ zcastle[oldcastle & 15] ^ zcastle[castle & 15]);
    side ^= 1;
    xside ^= 1;
    LIVE_ASSERT(key == hash());
    ++ply;
    return 1;
}

} // namespace

void cGAMEHIST::push(cMOVE* m, cSQUARE captured, unsigned affected)
{
    cHISTENTRY& e = entries[count++];
    e.move = *m;
    e.captured = captured;
    e.fifty = fifty;
    e.key = key;
    e.affected = affected;
    e.castle = castle;
    e.enpassant = enpassant;
    e.balance = board.material[side] - board.material[xside];
}

// Makes a pseudo-legal move of the side to move; 0 (and no trace) when it leaves
// the own king attacked, or when the history has no free record left.
int cBOARD::domove(cMOVE* m)
{
    if (hist.count >= max_hist) return 0;
    const int mt = m->type;
    if (mt == mt_castle_short || mt == mt_castle_long) return castle_move(*this, m);

    // 1. the mover, the taken man and the old state
    const int from = m->from, to = m->to;
    const cSQUARE mover = squares[from];
    const int c = mover.color, opp = c ^ 1, s = mover.index;
    const int oldcastle = castle, oldep = enpassant;
    const unsigned mbit = pbit(c, s);
    cSQUARE taken = empty_square;
    unsigned tbit = 0;
    int x = to;   // square of the taken man

    // 2. the affected set A, and A' without the taken man
    unsigned A;
    if (is_capture_type(mt)) {
        if (mt == mt_ep) {
            x = c == c_white ? to + 16 : to - 16;
            taken = squares[x];
            tbit = pbit(opp, taken.index);
            A = attacks[from] | attacks[to] | attacks[x] | mbit | tbit;
        } else {
            taken = squares[to];
            tbit = pbit(opp, taken.index);
            A = attacks[from] | mbit | tbit;
        }
    } else {
        A = attacks[from] | attacks[to] | mbit;
    }
    // Of A only the men whose maps can change are withdrawn and drawn again.
    const unsigned E = sliders_in(*this, A) | mbit | tbit;
    const unsigned E1 = E & ~tbit;

    // 3. withdraw A on the old board; 4. move the men
    clear_all(E);
    const int pp = promo_piece[mt];
    const int nt = pp < 0 ? mover.type : pp;
    squares[to] = mover;
    squares[to].type = nt;
    squares[from] = empty_square;
    plist[c][s] = to;
    if (tbit) {
        plist[opp][taken.index] = no_square;
        if (mt == mt_ep) squares[x] = empty_square;
    }

    // 5. redraw the opponent's men; 6. is the own king attacked?
    set_all(E1 & mask[c]);
    if (attacks[plist[c][0]] & mask[c]) {
        clear_all(E1 & mask[c]);
        squares[from] = mover;
        plist[c][s] = from;
        if (mt == mt_ep) {
            squares[to] = empty_square;
            squares[x] = taken;
        } else {
            squares[to] = taken;   // the empty record for a move that takes nothing
        }
        if (tbit) plist[opp][taken.index] = x;
        set_all(E);
        return 0;
    }

    // 7. redraw the own men; 8. the record
    set_all(E & mask[opp]);
    hist.push(m, taken, A);
    hist.entries[hist.count - 1].redrawn = E;

    // 9.-11. fifty counter, en-passant square, castling rights
    fifty = mt == mt_quiet ? fifty + 1 : 0;
    enpassant = 0;
    if (mt == mt_double) {
        const cSQUARE& l = squares[to - 1];
        const cSQUARE& r = squares[to + 1];
        if ((l.type == pt_pawn && l.color == opp) || (r.type == pt_pawn && r.color == opp))
            enpassant = c == c_white ? to + 16 : to - 16;
    } else if (mt == mt_quiet || (tbit && mt != mt_ep)) {
        castle &= castlemask[from] & castlemask[to];
    }

    // 12. material and force
    if (pp >= 0) {
        material[c] += matval[pp] - matval[pt_pawn];
        force[c] += forceval[pp];
    }
    if (tbit) {
        material[opp] -= matval[taken.type];
        force[opp] -= forceval[taken.type];
    }

    // 13. the key, then the side; 14. the check against a full recomputation
    std::uint64_t k = key ^ zobrist[c * 6 + mover.type][from] ^ zobrist[c * 6 + nt][to];
    if (tbit) k ^= zobrist[opp * 6 + taken.type][x];
    k ^= zenpassant[oldep] ^ zenpassant[enpassant] ^ zcastle[oldcastle & 15] ^ zcastle[castle & 15];
    key = ~k;
    side ^= 1;
    xside ^= 1;
    LIVE_ASSERT(key == hash());

    // 15.
    ++ply;
    return 1;
}
