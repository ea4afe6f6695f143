// The text board: code-page-437 shades and blocks, written as their UTF-8 glyphs.
#include "board/board.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* light = "\u2592";      // medium shade
constexpr const char* dark = "\u2593";       // dark shade
constexpr const char* black_mark = "\u2588"; // full block
constexpr const char* white_mark = "\u00A0"; // no-break space

char* put(char* o, const char* s)
{
    const std::size_t n = std::strlen(s);
    std::memcpy(o, s, n);
    return o + n;
}

} // namespace

// Every square is a cell five wide and two high: the man's letter in the upper
// half, his colour mark in the lower; empty squares are solid shade.
void cBOARD::display()
{
    std::fputs("\n    a    b    c    d    e    f    g    h               WHITE\tBLACK\n", stdout);
    char line[160];   // 8 cells of at most 15 bytes, plus the ends
    for (int row = 0; row < 8; ++row) {
        const char rank = "87654321"[row];
        for (int half = 0; half < 2; ++half) {
            char* o = line;
            if (half == 0) {
                *o++ = rank;
                *o++ = ' ';
            } else {
                o = put(o, "  ");
            }
            for (int f = 0; f < 8; ++f) {
                const cSQUARE& s = squares[row * 16 + f];
                const char* shade = ((row + f) & 1) ? dark : light;
                o = put(put(o, shade), shade);
                if (s.type == pt_empty || s.type > pt_pawn) {
                    o = put(o, shade);
                } else if (half == 0) {
                    *o++ = "KQRBNP"[s.type];
                } else {
                    o = put(o, s.color == c_white ? white_mark : black_mark);
                }
                o = put(put(o, shade), shade);
            }
            if (half == 0) {
                *o++ = ' ';
                *o++ = rank;
                *o++ = ' ';
            }
            *o++ = '\n';
            *o = '\0';
            std::fputs(line, stdout);
        }
    }
    std::fputs("    a    b    c    d    e    f    g    h \n", stdout);
}
