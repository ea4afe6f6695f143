// The book object, the book key, the table search and the weighted choice.
#include "book/book.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "board/board.h"

// Seeds rand() for the whole program: the book's move choice is its only user.
CBook book;

CBook::CBook()
{
    hashkeys = random_numbers;
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    sorted = 1;
    nentries = static_cast<int>(static_cast<std::uint32_t>(bk_default_book[0].poskey));
    minpieces = bk_default_book[0].move[0];
}

// Castling rights enter only through the rook codes; the en-passant square
// does not enter at all.
std::uint64_t CBook::bookkey(const CBookPos* pos) const
{
    std::uint64_t k = 0;
    for (int b = 0; b < 64; ++b) {
        if (pos->code[b] != bc_empty) k ^= hashkeys[pos->code[b] * 64 + b];
    }
    if (pos->side == 1) k ^= hashkeys[book_side_key];
    return k;
}

void build_bookpos(CBookPos* pos)
{
    static constexpr std::int8_t code_of_type[8] = { bc_king, bc_queen, bc_rook, bc_bishop,
                                                     bc_knight, bc_pawn, bc_empty, bc_empty };
    for (int b = 0; b < 64; ++b) {
        const cSQUARE& s = board.squares[board_square(b)];
        std::int8_t c = code_of_type[s.type & 7];
        if (c != bc_empty && s.color == c_black) c += bc_black;
        pos->code[b] = c;
    }
    if ((castle & castle_wq) && pos->code[0] == bc_rook) pos->code[0] = bc_castle_rook;
    if ((castle & castle_wk) && pos->code[7] == bc_rook) pos->code[7] = bc_castle_rook;
    if ((castle & castle_bq) && pos->code[56] == bc_black + bc_rook)
        pos->code[56] = bc_black + bc_castle_rook;
    if ((castle & castle_bk) && pos->code[63] == bc_black + bc_rook)
        pos->code[63] = bc_black + bc_castle_rook;
    pos->side = static_cast<std::uint8_t>(side);
}

void flip_bookpos(const CBookPos* in, CBookPos* out)
{
    for (int b = 0; b < 64; ++b) {
        const std::int8_t c = in->code[b];
        out->code[book_mirror(b)] = c != bc_empty ? static_cast<std::int8_t>(c ^ bc_black) : 0;
    }
    out->side = in->side == 1 ? 0 : 1;
}

void bookmove_text(int m, char* out)
{
    const int from = m & 63;
    const int to = (m >> 6) & 63;
    const int promo = (m >> 12) & 7;
    char* p = out;
    *p++ = static_cast<char>('a' + (from & 7));
    *p++ = static_cast<char>('1' + (from >> 3));
    *p++ = static_cast<char>('a' + (to & 7));
    *p++ = static_cast<char>('1' + (to >> 3));
    if (promo >= 2 && promo <= 5) *p++ = "  NBRQ"[promo];
    *p = 0;
}

// An estimate from the key's top bits, a gallop down or up from it with a
// doubling step, and a binary search of the bracket the gallop found.
int CBook::find(std::uint64_t k) const
{
    const CBookEntry* t = bk_default_book;
    const int n = nentries;
    int step = (n >> 7) + 1;
    const float frac = static_cast<float>(k >> 33) * (1.0f / 2147483648.0f);
    const int e = static_cast<int>(frac * static_cast<float>(n));
    int lo = 0;
    int hi = 0;
    int i = e;
    int prev = e;
    bool bracketed = false;
    while (t[i].poskey > k) {
        const int down = i - step;
        step *= 2;
        if (down > 0) {
            prev = i;
            i = down;
        } else {
            lo = 1;
            hi = i;
            bracketed = true;
            break;
        }
    }
    if (!bracketed) {
        lo = i;
        int u = prev;
        while (k > t[u].poskey) {
            if (u + step <= n) {
                lo = u;
                u += step;
                step *= 2;
            } else {
                lo = u;
                u = n;
                break;
            }
        }
        hi = u;
    }
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (t[mid].poskey == k) return mid;   // 0 when it is the header: not found
        if (k > t[mid].poskey)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return 0;
}

const char* CBook::GetBookMove(const CBookPos* pos)
{
    // The result text of the last call (named apart from the global scratch
    // `buffer`, which it would shadow).
    static char text[6];
    text[0] = 0;

    // 1. size test
    int men = 0;
    for (int b = 0; b < 64; ++b) {
        if (pos->code[b] < 0 || pos->code[b] > 15) return text;
        if (pos->code[b] != bc_empty) ++men;
    }
    if (men < minpieces) return text;

    // 2. direct lookup, then the colour-flipped position
    int r = find(bookkey(pos));
    int flipped = 0;
    if (r == 0) {
        CBookPos other;
        flip_bookpos(pos, &other);
        r = find(bookkey(&other));
        if (r == 0) return text;
        flipped = 1;
    }

    // 3. the record, its moves turned back to the real colours when flipped
    mirrored = flipped;
    entry = bk_default_book[r];
    nmoves = 0;
    while (nmoves < book_slots && entry.move[nmoves] != 0) ++nmoves;
    if (flipped) {
        for (int i = 0; i < nmoves; ++i) {
            const int m = entry.move[i];
            entry.move[i] = bookmove(book_mirror(m & 63), book_mirror((m >> 6) & 63),
                                     (m >> 12) & 7);
        }
    }
    if (nmoves == 0) return text;

    // 4. weighted choice: a slot is taken with probability weight/4; a pass
    // without a choice is followed by another with falling probability
    for (int pass = 0;;) {
        for (int i = 0; i < nmoves; ++i) {
            if (entry.weight[i] > (std::rand() & 3)) {
                bookmove_text(entry.move[i], text);
                return text;
            }
        }
        const int r2 = std::rand() & 3;
        ++pass;
        if (pass > r2) return text;
    }
}

void GetBookM(char* out)
{
    CBookPos pos;
    build_bookpos(&pos);
    std::strcpy(out, book.GetBookMove(&pos));
}
