// Attack maps: one bit per man on every square he attacks or defends.
#include "board/board.h"

namespace {

// The squares a man reaches, marked with his bit. The steps are compile-time
// constants in delta's order, which keeps the walk free of table loads. Squares
// are unsigned machine words here: a step off either edge still fails the 0x88
// test (the low byte is the same), and the index needs no sign extension.
using sqw = std::size_t;

constexpr bool on(sqw t) { return (t & 0x88) == 0; }

template <int... Steps>
inline void leaps(unsigned* attacks, sqw sq, unsigned bit)
{
    ((on(sq + static_cast<sqw>(Steps)) ? void(attacks[sq + static_cast<sqw>(Steps)] |= bit) : void()),
     ...);
}

template <int Step>
inline void ray(unsigned* attacks, const cSQUARE* squares, sqw sq, unsigned bit)
{
    for (sqw t = sq + static_cast<sqw>(Step); on(t); t += static_cast<sqw>(Step)) {
        attacks[t] |= bit;
        if (squares[t].type != pt_empty) break;
    }
}

inline void diagonals(unsigned* attacks, const cSQUARE* squares, sqw sq, unsigned bit)
{
    ray<-17>(attacks, squares, sq, bit);
    ray<-15>(attacks, squares, sq, bit);
    ray<17>(attacks, squares, sq, bit);
    ray<15>(attacks, squares, sq, bit);
}

inline void straights(unsigned* attacks, const cSQUARE* squares, sqw sq, unsigned bit)
{
    ray<-1>(attacks, squares, sq, bit);
    ray<-16>(attacks, squares, sq, bit);
    ray<1>(attacks, squares, sq, bit);
    ray<16>(attacks, squares, sq, bit);
}

static_assert(delta[0] == -17 && delta[3] == 15 && delta[4] == -1 && delta[7] == 16 &&
              delta[8] == -18 && delta[15] == 14);

[[gnu::always_inline]] inline void trace(unsigned* attacks, const cSQUARE* squares, sqw sq, int color, int type,
                  unsigned bit)
{
    // Tests in place of a jump table: queen and bishop share the diagonals, queen
    // and rook the straights, and the branches predict better than one jump.
    const unsigned t = static_cast<unsigned>(type);
    if (t - pt_queen < 3u) {
        if (t != pt_rook) diagonals(attacks, squares, sq, bit);
        if (t != pt_bishop) straights(attacks, squares, sq, bit);
    } else if (t == pt_pawn) {
        if (color == c_white) leaps<-17, -15>(attacks, sq, bit);
        else leaps<17, 15>(attacks, sq, bit);
    } else if (t == pt_knight) {
        leaps<-18, -33, -31, -14, 18, 33, 31, 14>(attacks, sq, bit);
    } else if (t == pt_king) {
        leaps<-17, -15, 17, 15, -1, -16, 1, 16>(attacks, sq, bit);
    }
}

} // namespace

void cBOARD::setaffected(int sq, int color, int type, unsigned bit)
{
    trace(attacks, squares, static_cast<unsigned>(sq), color, type, bit);
}

// The set bits white half first, each half from its lowest bit up.
void cBOARD::set_all(unsigned bits)
{
    while (bits) {
        const unsigned n = static_cast<unsigned>(__builtin_ctz(bits));
        bits &= bits - 1;
        const unsigned c = n >> 4;
        const sqw sq = static_cast<unsigned>(plist[c][n & 15]);
        trace(attacks, squares, sq, static_cast<int>(c), squares[sq].type, 1u << n);
    }
}

// Every bit of a man in `bits` stands only on squares his walk under the present
// occupancy reaches (the maps are exact), so withdrawing all of them at once from
// every map is the same as walking each man, at a fraction of the cost. The
// off-board maps are always 0, so only the eight on-board words of each row are
// touched.
void cBOARD::clear_all(unsigned bits)
{
    const unsigned keep = ~bits;
    for (int row = 0; row < 128; row += 16)
        for (int f = 0; f < 8; ++f) attacks[row + f] &= keep;
}

void cBOARD::redraw_attacks()
{
    for (unsigned& a : attacks) a = 0;
    for (int sq = 0; sq < 128; ++sq) {
        if (!onboard(sq)) continue;
        const cSQUARE& s = squares[sq];
        if (s.index > 15 || s.index < 0 || (s.color != c_white && s.color != c_black)) continue;
        setaffected(sq, s.color, s.type, pbit(s.color, s.index));
    }
}
