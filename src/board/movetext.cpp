// Move text: short algebraic notation out, coordinate notation in, both tied to
// the current ply's move list.
#include "board/board.h"

namespace {

// Promotion piece letter by move type, 0 for the types that promote nothing.
constexpr char promo_letter[16] = { 0, 0, 'Q', 'Q', 0, 0, 0, 0, 0, 'R', 'B', 'N', 'R', 'B', 'N', 0 };

} // namespace

// Disambiguation takes one character per other listed move of a like man to the
// same square: with 15 men of one kind the text is at most 19 bytes with its NUL
// (letter, 14 characters, "x", the square).
int cMOVE::to_san(char* out)
{
    *out = 0;
    if (!onboard(from) || !onboard(to)) return 0;
    const int t = board.squares[from].type;
    char* p = out;
    if (t == pt_pawn) {
        *p++ = static_cast<char>('a' + file_of(from));
        *p++ = static_cast<char>('8' - row_of(to));
    } else {
        *p++ = "KQRBNP_"[t];
    }

    bool found = false;
    for (int i = tree.first[ply - 1]; i < tree.first[ply]; ++i) {
        const cMOVE& o = tree.movestack[i];
        if (o.to != to) continue;
        if (o.from == from && o.type == type) {
            found = true;
        } else if (t != pt_pawn && board.squares[o.from].type == t) {
            *p++ = file_of(o.from) != file_of(from) ? static_cast<char>('a' + file_of(from))
                                                    : static_cast<char>('8' - row_of(from));
        }
    }
    if (!found) {
        *out = 0;
        return 0;
    }

    if (is_capture_type(type)) {
        if (t == pt_pawn) --p;
        *p++ = 'x';
    }
    if (t != pt_pawn || is_capture_type(type)) {
        *p++ = static_cast<char>('a' + file_of(to));
        *p++ = static_cast<char>('8' - row_of(to));
    }
    if (type < 16 && promo_letter[type]) {
        *p++ = '=';
        *p++ = promo_letter[type];
    }
    *p = 0;
    return 1;
}

// Looks the text up in the current ply's list. Text shorter than four characters
// names no square and matches nothing.
bool s2move(const char* s, cMOVE& m)
{
    m.score = 0;
    if (!s[0] || !s[1] || !s[2] || !s[3]) {
        m.from = m.to = no_square;
        return false;
    }
    m.from = static_cast<std::uint8_t>(s[0] - 'a' + 16 * ('8' - s[1]));
    m.to = static_cast<std::uint8_t>(s[2] - 'a' + 16 * ('8' - s[3]));
    for (int i = tree.first[ply - 1]; i < tree.first[ply]; ++i) {
        const cMOVE& o = tree.movestack[i];
        if (o.from != m.from || o.to != m.to) continue;
        const char want = promo_letter[o.type];
        if (want && (s[4] & ~0x20) != want) continue;
        m.type = o.type;
        return true;
    }
    return false;
}
