// Pawn structure through the pawn hash, the dynamic passed-pawn terms and
// their scaling by the opponent's force.
#include "eval/eval.h"

namespace {

// Indexed by the pawn's rank from its own side, less one.
constexpr int passed_connected[8] = { 0, 0, 0, 2, 5, 15, 40, 0 };
// Scores a pawn whose own file is clear ahead while enemy pawns on exactly one neighbouring file
// still guard its path. Just index 5 pays: white's row 2, black's row 5.
constexpr int passed_hidden[8] = { 0, 0, 0, 0, 0, 16, 0, 0 };
constexpr int passed_blocked[8] = { 0, 8, 12, 16, 30, 45, 60, 0 };
// Added when the pawn's own king stands next to it and subtracted when the enemy king does, so the
// two cancel when both are adjacent.
constexpr int passed_supported[8] = { 0, 0, 0, 15, 30, 60, 100, 0 };

constexpr unsigned white_king_bit = pbit(c_white, 0);
constexpr unsigned black_king_bit = pbit(c_black, 0);

// Cache entries hold 16 bits; clamping before use keeps a hit equal to a miss.
inline int clamp16(int v)
{
    if (v > 32767) return 32767;
    if (v < -32768) return -32768;
    return v;
}

// A passed pawn the enemy king cannot catch (the square rule).
constexpr int unstoppable_passer = 30;

} // namespace

// Runs in three stages: file arrays and key, then the static terms from the cache or computed
// afresh, then the terms that depend on pieces. The caller must have reset the arrays (back row 0
// means no white pawn, 7 no black one) and built the attack masks. A hit overwrites eval_minus and
// eval_plus where a miss adds to them, so both must be zero on entry. Whatever is computed in the
// miss branch may depend on pawn placement alone, since the key covers nothing else but the side
// to move.
void cBOARD::eval_pawns()
{
    // Pawn-file arrays and key: one pass over the pawn slots.
    std::uint32_t pkey = 0;
    for (int slot = 1; slot <= 8; ++slot) {
        const int sq = plist[c_white][slot];
        // A pawn slot can hold a captured man or a promoted piece; the board test comes first
        // because it guards the index into squares.
        if (!onboard(sq) || squares[sq].type != pt_pawn) continue;
        // Files are shifted by one so that the neighbours of the a- and h-files fall on border
        // entries 0 and 9 instead of outside the array.
        const int f = file_of(sq) + 1, r = row_of(sq);
        // White advances toward row 0, so its rearmost pawn has the highest row: pawns on e2 and
        // e4 give back 6 and front 4.
        if (r > wpawn_back[f]) wpawn_back[f] = r;
        if (r < wpawn_front[f]) wpawn_front[f] = r;
        pkey ^= static_cast<std::uint32_t>(zobrist[5][sq]);
    }
    for (int slot = 1; slot <= 8; ++slot) {
        const int sq = plist[c_black][slot];
        if (!onboard(sq) || squares[sq].type != pt_pawn) continue;
        const int f = file_of(sq) + 1, r = row_of(sq);
        if (r < bpawn_back[f]) bpawn_back[f] = r;
        if (r > bpawn_front[f]) bpawn_front[f] = r;
        pkey ^= static_cast<std::uint32_t>(zobrist[11][sq]);
    }
    // Complementing the key gives the same pawns a separate entry for each side to move.
    if (side == c_black) pkey = ~pkey;

    cPAWNENTRY& entry = phashtable.table[static_cast<std::uint32_t>(phashtable.size_mask) & pkey];
    if (entry.key == pkey) {
        for (int c = 0; c < 2; ++c) {
            eval_minus[c] = entry.minus[c];
            eval_plus[c] = entry.passed[c];
            passed_files[c] = entry.passed_files[c];
        }
    } else {
        const unsigned wp = pmask[c_white][pt_pawn], bp = pmask[c_black][pt_pawn];

        for (int slot = 1; slot <= 8; ++slot) {
            const int sq = plist[c_white][slot];
            if (!onboard(sq) || squares[sq].type != pt_pawn) continue;
            const int f = file_of(sq), r = row_of(sq);
            eval_minus[c_black] += pcsq[pt_pawn][c_white][sq];

            // Counts neighbouring files without a white pawn. Row 0 can mean "none" because no
            // pawn ever stands there; an a-pawn always counts its missing outer file.
            const int e = (wpawn_back[f] == 0) + (wpawn_back[f + 2] == 0);
            if (e == 2) {
                eval_minus[c_white] += isolated_pawn;
            } else {
                int pen = end_pawn * e;
                // Charges the pawns behind the front one: with e2 and e4, row 6 > 4 charges e2,
                // while e4 goes free.
                if (r > wpawn_front[f + 1]) pen += doubled_pawn;
                if (!(attacks[sq] & wp)) pen += weak_pawn;
                const int front = sq - 16;
                if (squares[front].type == pt_pawn && squares[front].color == c_black)
                    pen += immobile_pawn;
                else if ((attacks[front] & bp) && !(attacks[front] & wp))
                    pen += immobile_pawn;
                eval_minus[c_white] += pen;
            }

            if (r < bpawn_back[f + 1] && r == wpawn_front[f + 1]) {
                // Counts neighbouring files whose black pawns can no longer stop this one. Equal
                // rows pass, as black pawns capture toward higher rows: against a white pawn on e5
                // (row 3), a pawn on d5 is harmless but one on d6 (row 2) is not.
                const int h = (r <= bpawn_back[f]) + (r <= bpawn_back[f + 2]);
                const int k = 7 - r;
                if (h < 2) {
                    eval_plus[c_white] += h * passed_hidden[k];
                } else {
                    passed_files[c_white] |= 0x80 >> f;
                    eval_plus[c_white] += passed_pawn[k];
                    // A white pawn covering these squares stands diagonally behind the passer,
                    // beside it or, with the square two ahead, diagonally in front.
                    unsigned near = attacks[sq] | attacks[sq - 16];
                    // From row 1 the square two ahead would be a negative index.
                    if (r > 1) near |= attacks[sq - 32];
                    if (near & wp) eval_plus[c_white] += passed_connected[k];
                }
            }
        }

        for (int slot = 1; slot <= 8; ++slot) {
            const int sq = plist[c_black][slot];
            if (!onboard(sq) || squares[sq].type != pt_pawn) continue;
            const int f = file_of(sq), r = row_of(sq);
            eval_minus[c_white] += pcsq[pt_pawn][c_black][sq];

            // For black the rows run the other way: 7 marks a file without a black pawn, and the
            // comparisons below are reversed.
            const int e = (bpawn_back[f] == 7) + (bpawn_back[f + 2] == 7);
            if (e == 2) {
                eval_minus[c_black] += isolated_pawn;
            } else {
                int pen = end_pawn * e;
                if (r < bpawn_front[f + 1]) pen += doubled_pawn;
                if (!(attacks[sq] & bp)) pen += weak_pawn;
                const int front = sq + 16;
                if (squares[front].type == pt_pawn && squares[front].color == c_white)
                    pen += immobile_pawn;
                else if ((attacks[front] & wp) && !(attacks[front] & bp))
                    pen += immobile_pawn;
                eval_minus[c_black] += pen;
            }

            if (r > wpawn_back[f + 1] && r == bpawn_front[f + 1]) {
                const int h = (r >= wpawn_back[f]) + (r >= wpawn_back[f + 2]);
                const int k = r;
                if (h < 2) {
                    eval_plus[c_black] += h * passed_hidden[k];
                } else {
                    passed_files[c_black] |= 0x80 >> f;
                    eval_plus[c_black] += passed_pawn[k];
                    unsigned near = attacks[sq] | attacks[sq + 16];
                    if (r < 6) near |= attacks[sq + 32];
                    if (near & bp) eval_plus[c_black] += passed_connected[k];
                }
            }
        }

        entry.key = pkey;
        for (int c = 0; c < 2; ++c) {
            // The clamped values also replace the live ones, so the terms added below start from
            // the same numbers as after a hit.
            eval_minus[c] = clamp16(eval_minus[c]);
            eval_plus[c] = clamp16(eval_plus[c]);
            entry.minus[c] = static_cast<std::int16_t>(eval_minus[c]);
            entry.passed[c] = static_cast<std::int16_t>(eval_plus[c]);
            entry.passed_files[c] = passed_files[c];
        }
    }

    // Dynamic terms of the passed pawns: blockers, kings, rooks behind, the square rule.
    // An entry of another structure that shares the key can name a file where this
    // structure has no pawn of the colour; its front row would point off the board.
    for (unsigned bits = passed_files[c_white]; bits; bits &= bits - 1) {
        // Undoes 0x80 >> f: the a-file is bit 7, giving 7 - 7 = 0. The loop condition keeps zero
        // away from the builtin, which is undefined there.
        const int f = 7 - __builtin_ctz(bits);
        if (wpawn_back[f + 1] == 0) continue;
        const int r = wpawn_front[f + 1];
        const int sq = r * 16 + f, k = 7 - r;
        const unsigned a = attacks[sq];
        if (squares[sq - 16].color == c_black) eval_plus[c_white] -= passed_blocked[k];
        if (a & white_king_bit) eval_plus[c_white] += passed_supported[k];
        if (a & black_king_bit) eval_plus[c_white] -= passed_supported[k];
        // A rook further back on the file attacks both the pawn and the square behind it; one
        // beside the pawn attacks the pawn alone.
        const unsigned behind = a & attacks[sq + 16];
        if (behind & pmask[c_white][pt_rook]) eval_plus[c_white] += rook_behind_passed;
        if (behind & pmask[c_black][pt_rook]) eval_plus[c_white] -= rook_behind_passed / 2;
        if (king_distance(plist[c_black][0], f) > r + side - 1) eval_plus[c_white] += unstoppable_passer;
    }
    for (unsigned bits = passed_files[c_black]; bits; bits &= bits - 1) {
        const int f = 7 - __builtin_ctz(bits);
        if (bpawn_back[f + 1] == 7) continue;
        const int r = bpawn_front[f + 1];
        const int sq = r * 16 + f, k = r;
        const unsigned a = attacks[sq];
        if (squares[sq + 16].color == c_white) eval_plus[c_black] -= passed_blocked[k];
        if (a & black_king_bit) eval_plus[c_black] += passed_supported[k];
        if (a & white_king_bit) eval_plus[c_black] -= passed_supported[k];
        const unsigned behind = a & attacks[sq - 16];
        if (behind & pmask[c_black][pt_rook]) eval_plus[c_black] += rook_behind_passed;
        if (behind & pmask[c_white][pt_rook]) eval_plus[c_black] -= rook_behind_passed / 2;
        if (king_distance(plist[c_white][0], 0x70 + f) > (7 - r) - side) eval_plus[c_black] += unstoppable_passer;
    }

    // The less force the opponent has, the more a passed pawn counts.
    eval_plus[c_white] = passed_scaled(eval_plus[c_white], force[c_black]);
    // Scaling stays outside the cached part because force changes with piece exchanges that leave
    // the pawn key as it was.
    eval_plus[c_black] = passed_scaled(eval_plus[c_black], force[c_white]);
}
