// Opening book: the built-in table of positions, the book key, and the lookup
// with its weighted move choice.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------- constants

constexpr int book_slots = 6;          // moves per record
constexpr int book_side_key = 512;     // index of the side-to-move term in the key table

// Piece codes of a book position; black men are the white code + 8.
enum {
    bc_empty = 0,
    bc_pawn = 1,
    bc_knight = 2,
    bc_bishop = 3,
    bc_rook = 4,
    bc_queen = 5,
    bc_king = 6,
    bc_castle_rook = 7,   // a rook that still carries a castling right
    bc_black = 8
};

// Book squares run a1 = 0 .. h8 = 63; the board's are 0x88 with a8 = 0.
constexpr int book_square(int sq) { return (7 - (sq >> 4)) * 8 + (sq & 7); }
constexpr int board_square(int b) { return ((7 - (b >> 3)) * 16) | (b & 7); }
// The same file on the rank seen from the other side.
constexpr int book_mirror(int b) { return (7 - (b >> 3)) * 8 + (b & 7); }

// A book move: from in bits 0-5, to in bits 6-11, promotion piece in 12-14.
constexpr std::int16_t bookmove(int from_b, int to_b, int promo = 0)
{
    return static_cast<std::int16_t>(from_b | (to_b << 6) | (promo << 12));
}

static_assert(book_square(0x74) == 4 && book_square(0x04) == 60 && board_square(60) == 0x04);
static_assert(book_mirror(12) == 52 && book_mirror(book_mirror(33)) == 33);

// -------------------------------------------------------------------- types

// One record of the table, 32 bytes as stored.
struct CBookEntry {
    std::uint64_t poskey;
    std::uint8_t spare[6];
    std::int8_t weight[book_slots];   // 1..4, 0 in an empty slot
    std::int16_t move[book_slots];    // packed from slot 0; 0 ends the list
};
static_assert(sizeof(CBookEntry) == 32);

// A position as the book sees it.
struct CBookPos {
    std::int8_t code[64];
    std::uint8_t side;
};

class CBook {
public:
    // ---- header values, fixed at construction
    int nentries = 0;
    int minpieces = 0;
    // ---- the record found by the last successful lookup
    CBookEntry entry{};
    int nmoves = 0;
    int sorted = 0;
    const std::uint64_t* hashkeys = nullptr;
    int mirrored = 0;

    CBook();

    // Looks pos up, directly and then colour-flipped, and picks one of its moves
    // by weight. Returns the move text (the empty text for none) in a buffer that
    // the next call overwrites.
    const char* GetBookMove(const CBookPos* pos);

    // Index of the record with key k, or 0 when there is none (record 0 is the
    // header, never a position).
    int find(std::uint64_t k) const;

    std::uint64_t bookkey(const CBookPos* pos) const;
};

// ------------------------------------------------------------------ globals

extern CBook book;
// The table: record 0 the header (position count, fewest men), then the
// positions in ascending key order (book/book_data.cpp, generated).
extern const CBookEntry bk_default_book[];

// ---------------------------------------------------------------- functions

// The book position of the global board, castling rights in the corner rooks.
void build_bookpos(CBookPos* pos);
// The colour-mirrored position: every man flipped vertically and recoloured,
// the other side to move.
void flip_bookpos(const CBookPos* in, CBookPos* out);
// Writes the coordinate text of a book move ("e2e4", "e7e8Q"); out holds 6.
void bookmove_text(int m, char* out);

// The book's move for the board's position as coordinate text, or the empty
// text; out must hold at least 6 chars.
void GetBookM(char* out);
