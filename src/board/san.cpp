// Standard algebraic notation: the writer for PGN files and the reader for the
// best-move fields of test suites.
#include "board/san.h"

#include <cstring>
#include <string_view>

namespace {

// Indexed by move type; the 0 entries double as "no promotion" when a move is written and when a
// read token is matched.
constexpr char promo_letter[16] = { 0, 0, 'Q', 'Q', 0, 0, 0, 0, 0, 'R', 'B', 'N', 'R', 'B', 'N', 0 };

// The legality test perft counts with: the evasion filter first, then the make.
bool is_legal(cMOVE m, bool check)
{
    // The filter presumes a side in check, hence the flag. Callers compute it once per position,
    // which holds because each trial move is taken back.
    if (check && evasion_filter(m)) return false;
    // A refused move needs no unmove, just as in perft. The parameter is a copy, so domove gets a
    // pointer to that and not to a list entry.
    if (!board.domove(&m)) return false;
    board.unmove();
    return true;
}

// Builds the current ply's list; true when one of its moves is legal.
bool has_legal_move()
{
    // Answering true here makes the caller write "+" rather than "#".
    if (ply >= max_lists) return true;   // no room to look: no mate claimed
    tree.gen();
    const bool check = board.incheck();
    for (int i = tree.first[ply - 1]; i < tree.first[ply]; ++i)
        if (is_legal(tree.movestack[i], check)) return true;
    return false;
}

// Row 0 is rank 8, so square 0x44 (file 4, row 4) gives 'e' and '4'.
char file_char(int sq) { return static_cast<char>('a' + file_of(sq)); }
char rank_char(int sq) { return static_cast<char>('8' - row_of(sq)); }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

} // namespace

// The current ply's list must already be generated, since m is looked up in it. On failure the
// text is empty and the result 0. The longest forms, such as "exd8=Q+" or "Qa1xb2+", need 8 bytes
// with the NUL.
int to_std_san(const cMOVE& m, char* out)
{
    *out = 0;
    if (!onboard(m.from) || !onboard(m.to)) return 0;
    const bool check = board.incheck();
    const int begin = tree.first[ply - 1], end = tree.first[ply];
    bool listed = false;
    for (int i = begin; i < end && !listed; ++i) {
        const cMOVE& o = tree.movestack[i];
        listed = o.from == m.from && o.to == m.to && o.type == m.type;
    }
    if (!listed || !is_legal(m, check)) return 0;

    char* p = out;
    if (m.type == mt_castle_short || m.type == mt_castle_long) {
        std::strcpy(p, m.type == mt_castle_short ? "O-O" : "O-O-O");
        p += std::strlen(p);
    } else {
        const int t = board.squares[m.from].type;
        const bool capture = is_capture_type(m.type);
        if (t == pt_pawn) {
            if (capture) *p++ = file_char(m.from);
        } else {
            *p++ = "KQRBNP_"[t];
            // Only the other legal moves of a like man to the same square count.
            bool other = false, same_file = false, same_rank = false;
            for (int i = begin; i < end; ++i) {
                const cMOVE& o = tree.movestack[i];
                if (o.to != m.to || o.from == m.from || board.squares[o.from].type != t) continue;
                if (!is_legal(o, check)) continue;
                other = true;
                same_file = same_file || file_of(o.from) == file_of(m.from);
                same_rank = same_rank || row_of(o.from) == row_of(m.from);
            }
            // The file is preferred, then the rank, then both. Knights on b1 and f3 give "Nbd2";
            // rooks on a1 and a5 give "R1a3"; rivals on both the same file and the same rank give
            // file and rank.
            if (other && (!same_file || same_rank)) *p++ = file_char(m.from);
            if (other && same_file) *p++ = rank_char(m.from);
        }
        if (capture) *p++ = 'x';
        *p++ = file_char(m.to);
        *p++ = rank_char(m.to);
        if (m.type < 16 && promo_letter[m.type]) {
            *p++ = '=';
            *p++ = promo_letter[m.type];
        }
    }

    cMOVE made = m;
    board.domove(&made);
    // After the make, incheck() speaks for the opponent. His replies are generated past the end of
    // this ply's list, which stays intact. Stalemate gets no mark.
    if (board.incheck()) *p++ = has_legal_move() ? '+' : '#';
    board.unmove();
    *p = 0;
    return 1;
}

// Matches text against one move on the board before it is made. Legality and uniqueness are left
// to the caller.
bool san_names_move(const char* token, int len, const cMOVE& m)
{
    while (len > 0 && token[len - 1] && std::strchr("+#!?", token[len - 1])) --len;
    const std::string_view s(token, static_cast<std::size_t>(len > 0 ? len : 0));
    if (s == "O-O" || s == "0-0") return m.type == mt_castle_short;
    if (s == "O-O-O" || s == "0-0-0") return m.type == mt_castle_long;
    if (m.type == mt_castle_short || m.type == mt_castle_long) return false;
    if (!onboard(m.from) || !onboard(m.to)) return false;

    int i = 0, n = len;
    int piece = pt_pawn;
    if (n > 0) {
        // strchr also finds the terminating NUL, so *q rules out an empty character. The letter's
        // position is the piece type.
        if (const char* q = std::strchr("KQRBN", token[0]); q && *q) {
            piece = static_cast<int>(q - "KQRBN");
            i = 1;
        }
    }
    char promo = 0;
    // For "e8=Q", n drops from 4 to 2, leaving "e8". Lower-case letters are accepted too.
    if (piece == pt_pawn && n - i >= 3) {
        const char c = static_cast<char>(token[n - 1] & ~0x20);
        if (c == 'Q' || c == 'R' || c == 'B' || c == 'N') {
            promo = c;
            --n;
            if (token[n - 1] == '=') --n;
        }
    }
    if (n - i < 2) return false;
    const char df = token[n - 2], dr = token[n - 1];
    if (df < 'a' || df > 'h' || dr < '1' || dr > '8') return false;
    n -= 2;
    // The capture mark is optional and not compared with the move: "Ne5" also matches a capture on
    // e5.
    if (n > i && (token[n - 1] == 'x' || token[n - 1] == ':')) --n;
    int from_file = -1, from_rank = -1;
    if (i < n && token[i] >= 'a' && token[i] <= 'h') from_file = token[i++] - 'a';
    if (i < n && token[i] >= '1' && token[i] <= '8') from_rank = '8' - token[i++];
    if (i != n) return false;
    // A pawn with no origin file pushes along its own file.
    if (piece == pt_pawn && from_file < 0) from_file = df - 'a';

    if (board.squares[m.from].type != piece) return false;
    if (m.to != (df - 'a') + 16 * ('8' - dr)) return false;
    if (from_file >= 0 && file_of(m.from) != from_file) return false;
    if (from_rank >= 0 && row_of(m.from) != from_rank) return false;
    // A promotion must be spelled out: "e8" does not match a promoting pawn move, nor "e4=Q" a
    // plain one.
    return (m.type < 16 ? promo_letter[m.type] : 0) == promo;
}

bool cBMMOVES::names(const cMOVE& m) const
{
    for (int i = 0; i < count; ++i)
        if (moves[i].from == m.from && moves[i].to == m.to && moves[i].type == m.type) return true;
    return false;
}

cBMMOVES read_bm_field(const char* field, const cMOVE* list, int n)
{
    cBMMOVES out;
    const bool check = board.incheck();
    for (const char* p = field; *p;) {
        while (is_blank(*p)) ++p;
        const char* start = p;
        while (*p && !is_blank(*p)) ++p;
        if (p == start) continue;
        int fits = 0;
        cMOVE named = no_move;
        // Stopping at the second fit is enough, as an ambiguous token is dropped just like one
        // that fits nothing.
        for (int i = 0; i < n && fits < 2; ++i) {
            if (!san_names_move(start, static_cast<int>(p - start), list[i])) continue;
            if (!is_legal(list[i], check)) continue;
            ++fits;
            named = list[i];
        }
        if (fits == 1 && !out.names(named) && out.count < cBMMOVES::max_moves)
            out.moves[out.count++] = named;
    }
    return out;
}

// Rebuilds the current ply's list, replacing its former contents, so ply must satisfy gen()'s
// assertion.
cBMMOVES read_bm_field(const char* field)
{
    tree.gen();
    const int begin = tree.first[ply - 1];
    return read_bm_field(field, tree.movestack + begin, tree.first[ply] - begin);
}
