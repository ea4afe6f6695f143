// bookgen: compiles the opening repertoire (data/book.txt) into the book table
// source (src/book/book_data.cpp). Every line is played on the engine's own
// board, so each move is checked legal by the rules the engine plays by.
//
//   bookgen REPERTOIRE OUTPUT.cpp           write the table source
//   bookgen --check REPERTOIRE FILE.cpp     fail when FILE is not what it would write
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "book/book.h"
#include "frontend/frontend.h"

namespace {

// Counted on the position a move is played from, so a capture may leave fewer men as long as no
// further move follows it in the line. The number also goes into the table's header row.
constexpr int min_men = 25;
constexpr int max_line_moves = 60;   // well inside the search's ply bound

// What the repertoire says about one position. moves and weights run in parallel: weights[i]
// belongs to moves[i], so both must always grow together.
struct record {
    std::vector<std::int16_t> moves;
    std::vector<int> weights;
    std::string position;   // placement, side and castling, to catch key collisions
};

// Shared by fail and main. Any nonzero count makes main stop before it writes or compares a table,
// so records left half-filled by a bad line never reach the output.
int errors = 0;

void fail(const std::string& file, int line, const std::string& what)
{
    std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, what.c_str());
    ++errors;
}

// The first three fields of the board's EPD text: all that the book key sees.
std::string position_text()
{
    // The text is cut at its last space, which drops the final field and leaves what play_line
    // compares when two positions share a key.
    char epd[256];
    board.buildepd(epd);
    std::string s(epd);
    return s.substr(0, s.rfind(' '));
}

// Reads s[at] and s[at + 1], so the caller must have checked the length first.
bool readable_square(const std::string& s, std::size_t at)
{
    return s[at] >= 'a' && s[at] <= 'h' && s[at + 1] >= '1' && s[at + 1] <= '8';
}

// Plays one repertoire line from the initial position, adding its moves to the
// records; takes every move back afterwards.
void play_line(const std::string& file, int lineno, const std::string& text,
               std::map<std::uint64_t, record>& book_records)
{
    std::istringstream in(text);
    std::string tok;
    int made = 0;
    while (in >> tok) {
        const std::string where = "move '" + tok + "': ";
        const std::size_t colon = tok.find(':');
        // Without a colon, find gives npos and substr returns the whole token. For "e2e4:3" mv is
        // "e2e4" and the weight becomes 3; for "e2e4" the weight stays 0, which means none was
        // given.
        const std::string mv = tok.substr(0, colon);
        int weight = 0;
        const bool squares = mv.size() >= 4 && readable_square(mv, 0) && readable_square(mv, 2);
        // Tested ahead of the general shape check so that a move such as e7e8q gets its own
        // message rather than being called unreadable.
        if (squares && mv.size() == 5 && std::strchr("qrbnQRBN", mv[4])) {
            fail(file, lineno, where + "promotions are not allowed in the book");
            break;
        }
        if (!squares || mv.size() != 4) {
            fail(file, lineno, where + "unreadable move (want from and to square, e.g. e2e4)");
            break;
        }
        if (colon != std::string::npos) {
            const std::string w = tok.substr(colon + 1);
            if (w.size() != 1 || w[0] < '1' || w[0] > '4') {
                fail(file, lineno, where + "weight outside 1..4");
                break;
            }
            weight = w[0] - '0';
        }
        if (made >= max_line_moves) {
            fail(file, lineno,
                 where + "line longer than " + std::to_string(max_line_moves) + " moves");
            break;
        }

        // Describes the position before the move: both the men count and the key below come from
        // it.
        CBookPos pos;
        build_bookpos(&pos);
        const int men = static_cast<int>(std::count_if(std::begin(pos.code), std::end(pos.code),
                                                       [](std::int8_t c) { return c != 0; }));
        if (men < min_men) {
            fail(file, lineno, where + "position has " + std::to_string(men) +
                                   " men, the book needs at least " + std::to_string(min_men));
            break;
        }

        cMOVE m;
        if (!s2move(mv.c_str(), m)) {
            fail(file, lineno, where + "illegal move");
            break;
        }

        // Key, text and packed move must be taken before domove changes the board, since the
        // record belongs to the position in which the move is chosen.
        const std::uint64_t k = book.bookkey(&pos);
        const std::string here = position_text();
        const std::int16_t bm = bookmove(book_square(m.from), book_square(m.to));
        // A refused move leaves the loop before made is raised, so the closing loop does not take
        // it back.
        if (!board.domove(&m)) {
            fail(file, lineno, where + "illegal move (leaves the king in check)");
            break;
        }
        ++made;
        tree.gen();

        // Creates an empty record on the first visit; an empty position text marks it as new.
        // Later visits, from this line or another, must bring the same text or two positions share
        // one key.
        record& r = book_records[k];
        if (r.position.empty()) r.position = here;
        if (r.position != here) {
            fail(file, lineno, where + "book key of " + here + " is also that of " + r.position);
            break;
        }
        const auto at = std::find(r.moves.begin(), r.moves.end(), bm);
        // Lines that share opening moves meet here. Once e2e4:3 is recorded for a position, a
        // later e2e4 or e2e4:3 passes, while e2e4:2 is an error.
        if (at != r.moves.end()) {
            const int known = r.weights[static_cast<std::size_t>(at - r.moves.begin())];
            if (weight != 0 && weight != known) {
                fail(file, lineno,
                     where + "weight " + std::to_string(weight) + " differs from the weight " +
                         std::to_string(known) + " given before");
                break;
            }
        } else {
            if (weight == 0) {
                fail(file, lineno, where + "new move without a weight");
                break;
            }
            // Tested before the push, so a record never holds more than book_slots moves; main
            // sizes its histogram by that limit.
            if (r.moves.size() == book_slots) {
                fail(file, lineno, where + "more than six moves for the position " + here);
                break;
            }
            r.moves.push_back(bm);
            r.weights.push_back(weight);
        }
    }
    while (made-- > 0) board.unmove();
}

// The map iterates in ascending key order, so the rows come out sorted and the same repertoire
// always gives the same text, whatever the order of its lines. The --check comparison depends on
// that.
std::string table_source(const std::map<std::uint64_t, record>& book_records)
{
    std::string out;
    char line[256];
    out += "// The opening book table, written by tools/bookgen from data/book.txt: change\n"
           "// the repertoire and regenerate rather than editing this file.\n"
           "#include <iterator>\n"
           "\n"
           "#include \"book/book.h\"\n"
           "\n"
           "// Header: the number of positions and the fewest men a lookup needs.\n"
           "constinit const CBookEntry bk_default_book[] = {\n";
    // The header row keeps the position count in the key field and min_men in the field where
    // other rows hold their moves.
    std::snprintf(line, sizeof line, "    { %zu, {}, {}, { %d } },\n", book_records.size(),
                  min_men);
    out += line;
    for (const auto& [k, r] : book_records) {
        std::snprintf(line, sizeof line, "    { 0x%016" PRIX64 "ULL, {}, {", k);
        out += line;
        for (std::size_t i = 0; i < r.weights.size(); ++i) {
            out += i ? ", " : " ";
            out += std::to_string(r.weights[i]);
        }
        out += r.weights.empty() ? "}, {" : " }, {";
        for (std::size_t i = 0; i < r.moves.size(); ++i) {
            out += i ? ", " : " ";
            out += std::to_string(r.moves[i]);
        }
        out += r.moves.empty() ? "} },\n" : " } },\n";
    }
    out += "};\n";
    // One more than the number of positions, for the header row.
    std::snprintf(line, sizeof line, "static_assert(std::size(bk_default_book) == %zu);\n",
                  book_records.size() + 1);
    out += line;
    return out;
}

bool read_file(const std::string& name, std::string& text)
{
    // Binary mode, as in the writing branch of main, keeps line endings untouched, so the
    // comparison is byte for byte.
    std::ifstream f(name, std::ios::binary);
    if (!f) return false;
    std::ostringstream s;
    s << f.rdbuf();
    text = s.str();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const bool check = argc == 4 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 3 && !check) {
        std::fprintf(stderr, "usage: bookgen [--check] REPERTOIRE TABLE.cpp\n");
        return 2;
    }
    const std::string repertoire = argv[check ? 2 : 1];
    const std::string table = argv[check ? 3 : 2];

    std::ifstream in(repertoire);
    if (!in) {
        std::fprintf(stderr, "bookgen: cannot open %s\n", repertoire.c_str());
        return 1;
    }

    init_tables();
    board.setup(start_fen);

    std::map<std::uint64_t, record> book_records;
    std::string text;
    for (int lineno = 1; std::getline(in, text); ++lineno) {
        // Cuts a comment off at '#'. A line left blank has no tokens and plays nothing, but still
        // counts towards the reported line number.
        text = text.substr(0, text.find('#'));
        play_line(repertoire, lineno, text, book_records);
    }
    for (const auto& [k, r] : book_records) {
        // The header's key field holds the position count, so each real key must exceed it for the
        // whole table to ascend. With 500 positions, a key of 500 or less is refused.
        if (k <= book_records.size()) {   // it would sort before the header
            std::fprintf(stderr, "bookgen: the key of %s is too small to store\n",
                         r.position.c_str());
            ++errors;
        }
    }
    if (errors) {
        std::fprintf(stderr, "bookgen: %d error(s), nothing written\n", errors);
        return 1;
    }

    const std::string source = table_source(book_records);
    if (check) {
        std::string committed;
        // A table that cannot be read counts as out of date.
        if (!read_file(table, committed) || committed != source) {
            std::fprintf(stderr, "bookgen: %s is not the table of %s; regenerate it with\n"
                                 "  bookgen %s %s\n",
                         table.c_str(), repertoire.c_str(), repertoire.c_str(), table.c_str());
            return 1;
        }
    } else {
        std::ofstream out(table, std::ios::binary | std::ios::trunc);
        out << source;
        // Flushing first brings out errors still hidden in the buffer; a failed open is caught
        // here too.
        if (!out.flush()) {
            std::fprintf(stderr, "bookgen: cannot write %s\n", table.c_str());
            return 1;
        }
    }

    // Indexed by the number of moves, 0 to book_slots inclusive, hence the extra element.
    int per[book_slots + 1] = {};
    for (const auto& [k, r] : book_records) ++per[r.moves.size()];
    std::printf("%zu positions; records by number of moves:", book_records.size());
    for (int i = 0; i <= book_slots; ++i) std::printf(" %d:%d", i, per[i]);
    std::printf("\n");
    return 0;
}
