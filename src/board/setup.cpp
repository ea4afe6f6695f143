// Position set-up from FEN/EPD text, and the EPD text of the current position.
#include "board/board.h"

#include "eval/eval.h"
#include "search/search.h"

namespace {

// The men the last set-up's text named, counted as they were read. Set-up
// leaves off the board the men it cannot hold, so the board alone cannot tell
// position_is_legal whether the text was one the engine can play from.
struct text_census {
    int kings[2] = {};
    int others[2] = {};      // men besides the king the text put on the 64 squares
    int pawns[2] = {};
    bool back_rank_pawn = false;
    // The placement is eight ranks of eight squares in FEN's letters and
    // digits, the side field "w" or "b", and the castling field, when there
    // is one, "-" or some of K, Q, k and q once each: the reader's leniency
    // would otherwise set up some other position without a word (file letters
    // for rights, say, read as none).
    bool well_formed = true;
};
text_census last_text;

// Follows the placement's ranks as the text writes them.
struct placement_shape {
    int ranks = 0;
    int squares = 0;   // in the current rank
    bool bad = false;

    void rank_end()
    {
        if (squares != 8) bad = true;
        ++ranks;
        squares = 0;
    }
    bool sound() const { return !bad && ranks == 8; }
};

constexpr const char* fen_letters = "kqrbnpKQRBNP";

int letter_man(char ch, int& color)
{
    for (int i = 0; i < 12; ++i) {
        if (fen_letters[i] == ch) {
            color = i < 6 ? c_black : c_white;
            return i % 6;
        }
    }
    return -1;
}

bool holds(int sq, int color, int type)
{
    return board.squares[sq].color == color && board.squares[sq].type == type;
}

// Places one man read from the text. A man the board cannot hold is left out:
// past the board's end, on a square a backslash made the cursor revisit, beyond
// the 15 slots of his colour, or a pawn on the first or last rank (whose
// generator would step off the board).
void place(int sq, int color, int type, int next_slot[2][2])
{
    if (sq >= 128 || board.squares[sq].type != pt_empty) return;
    int slot = 0;
    if (type == pt_king) {
        ++last_text.kings[color];
    } else {
        ++last_text.others[color];
        if (type == pt_pawn) ++last_text.pawns[color];
        if (type == pt_pawn && (row_of(sq) == 0 || row_of(sq) == 7)) {
            last_text.back_rank_pawn = true;
            return;
        }
        int& pawn_slot = next_slot[color][0];
        int& piece_slot = next_slot[color][1];
        if (pawn_slot > piece_slot) return;
        slot = type == pt_pawn ? pawn_slot++ : piece_slot--;
        board.material[color] += matval[type];
        force[color] += forceval[type];
    }
    board.squares[sq] = cSQUARE{ static_cast<std::int8_t>(color), static_cast<std::int8_t>(type), static_cast<std::int8_t>(slot) };
    board.plist[color][slot] = sq;
}

// Rights whose king or rook is not at home would let the generators emit a
// castling that domove cannot make.
int castle_consistent(int rights)
{
    const bool wk = holds(0x74, c_white, pt_king);
    const bool bk = holds(0x04, c_black, pt_king);
    if (!(wk && holds(0x77, c_white, pt_rook))) rights &= ~castle_wk;
    if (!(wk && holds(0x70, c_white, pt_rook))) rights &= ~castle_wq;
    if (!(bk && holds(0x07, c_black, pt_rook))) rights &= ~castle_bk;
    if (!(bk && holds(0x00, c_black, pt_rook))) rights &= ~castle_bq;
    return rights;
}

// Keeps only a square a double step of the side not to move can have left: empty,
// on that side's third rank, with its pawn on the square beyond.
int enpassant_consistent(int ep)
{
    if (ep <= 0 || ep >= 128 || !onboard(ep) || board.squares[ep].type != pt_empty) return 0;
    if (side == c_white) return row_of(ep) == 2 && holds(ep + 16, c_black, pt_pawn) ? ep : 0;
    return row_of(ep) == 5 && holds(ep - 16, c_white, pt_pawn) ? ep : 0;
}

} // namespace

// Lenient reader: no error path, unexpected characters are skipped, fields are
// counted by spaces and only the first four are read.
void cBOARD::setup(const char* fen)
{
    // 1. reset the position
    for (cSQUARE& s : squares) s = cSQUARE{};
    for (auto& list : plist)
        for (int& sq : list) sq = no_square;
    castle = 0;
    fifty = 0;
    move50 = 100;
    enpassant = 0;
    material[0] = material[1] = 0;
    force[0] = force[1] = 0;
    last_text = text_census{};

    // 2. read the text
    int field = 0;
    int cursor = 0;
    int next_slot[2][2] = { { 1, 15 }, { 1, 15 } };   // [colour][pawn, piece]
    int rights = 0;
    int ep = 0;
    placement_shape shape;
    int side_letters = 0;
    bool side_letter_known = true;
    int castle_letters = 0;    // characters of the castling field
    bool castle_dash = false;
    bool castle_known = true;  // only KQkq, none twice, or a lone "-"
    for (const char* p = fen; *p; ++p) {
        const char ch = *p;
        if (ch == ' ') {
            if (field == 0) shape.rank_end();
            ++field;
            continue;
        }
        if (ch == ';') continue;
        switch (field) {
        case 0: {
            int color = c_none;
            int type = -1;
            if (ch >= '1' && ch <= '8') {
                cursor += ch - '0';
                shape.squares += ch - '0';
            } else if ((type = letter_man(ch, color)) >= 0) {
                place(cursor, color, type, next_slot);
                ++cursor;
                ++shape.squares;
            } else if (ch == '/') {
                shape.rank_end();
            } else {
                shape.bad = true;   // no FEN placement character
                if (ch == '\\') cursor = 16;
            }
            if (cursor & 8) cursor += 8;
            if (cursor > 128) cursor = 128;   // off the board for good; keeps it from growing
            break;
        }
        case 1:
            ++side_letters;
            if (ch == 'w') side = c_white;
            else if (ch == 'b') side = c_black;
            else side_letter_known = false;
            break;
        case 2: {
            ++castle_letters;
            int right = 0;
            if (ch == 'K') right = castle_wk;
            else if (ch == 'Q') right = castle_wq;
            else if (ch == 'k') right = castle_bk;
            else if (ch == 'q') right = castle_bq;
            else if (ch == '-') castle_dash = true;
            if (ch != '-' && (right == 0 || (rights & right))) castle_known = false;
            rights |= right;
            break;
        }
        case 3:
            if (ch >= 'a' && ch <= 'h') ep = ch - 'a';
            else if (ch >= '1' && ch <= '8' && ep < 128) ep += ('8' - ch) * 16;
            break;
        default: break;
        }
    }
    if (field == 0) shape.rank_end();
    // An empty castling field is one that is missing, unless a field follows.
    const bool castle_sound = castle_letters == 0
        ? field <= 2
        : castle_known && (!castle_dash || castle_letters == 1);
    last_text.well_formed = shape.sound() && side_letters == 1 && side_letter_known && castle_sound;
    // A text without a side letter keeps the side; xside must still be its opposite.
    xside = side ^ 1;
    castle = castle_consistent(rights);
    enpassant = enpassant_consistent(ep);

    // 3. - 4. key and attack maps from scratch. The text can put on the board a
    // king the list does not hold (a second one), so the key comes from the
    // squares, as the consistency check computes it.
    key = square_key();
    redraw_attacks();

    // 5. - 7. a new position starts with empty search tables
    clear_historic();
    hashtable.clear();
    phashtable.clear();

    // 8. - 9. empty history, moves of ply 1
    ply = 1;
    tree.first[0] = 0;
    hist.count = 1;
    tree.gen();
}

bool position_is_legal()
{
    for (int c = 0; c < 2; ++c) {
        // The pawn scans rely on a side's pawns standing in slots 1 to 8.
        if (last_text.kings[c] != 1 || last_text.others[c] > 15 || last_text.pawns[c] > 8) return false;
    }
    if (last_text.back_rank_pawn || !last_text.well_formed) return false;
    const int king = board.plist[xside][0];
    if (!onboard(king)) return false;
    return (board.attacks[king] & mask[xside]) == 0;
}

void cBOARD::buildepd(char* out)
{
    char* o = out;
    for (int row = 0; row < 8; ++row) {
        int run = 0;
        for (int f = 0; f < 8; ++f) {
            const cSQUARE& s = squares[row * 16 + f];
            if (s.type == pt_empty) {
                ++run;
                continue;
            }
            if (run) *o++ = static_cast<char>('0' + run);
            run = 0;
            *o++ = fen_letters[s.type + 6 * (s.color ^ 1)];
        }
        if (run) *o++ = static_cast<char>('0' + run);
        if (row < 7) *o++ = '/';
    }
    *o++ = ' ';
    *o++ = side == c_white ? 'w' : 'b';
    *o++ = ' ';
    if ((castle & 15) == 0) {
        *o++ = '-';
    } else {
        if (castle & castle_wk) *o++ = 'K';
        if (castle & castle_wq) *o++ = 'Q';
        if (castle & castle_bk) *o++ = 'k';
        if (castle & castle_bq) *o++ = 'q';
    }
    *o++ = ' ';
    if (enpassant == 0) {
        *o++ = '-';
    } else {
        *o++ = static_cast<char>('a' + (enpassant & 7));
        *o++ = static_cast<char>('8' - (enpassant >> 4));
    }
    *o = '\0';
}
