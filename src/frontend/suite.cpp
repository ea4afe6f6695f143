// The EPD test-suite runner: searches every "bm " position of a suite and
// reports which the engine solved.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "board/board.h"
#include "board/ticks.h"
#include "frontend/testbench.h"
#include "search/search.h"

namespace {

// Removes the carriage return of a DOS line end.
void chop_line_end(char* s)
{
    const std::size_t n = std::strlen(s);
    if (n && s[n - 1] == '\r') s[n - 1] = 0;
}

void put_position_line(std::FILE* f, const char* pos, const char* bm, const char* id)
{
    if (f) std::fprintf(f, "%sbm %s; %s;\n", pos, bm, id);
}

// Where a run falls back to when no position of the suite could be held.
const char* const initial_position = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq";

} // namespace

// A line that does not fit is consumed to its end, so the run stays in step
// with the file's lines.
bool read_epd_line(std::FILE* f, char* buf, int cap, bool& too_long)
{
    too_long = false;
    int n = 0, c;
    while ((c = std::fgetc(f)) != EOF && c != '\n') {
        if (n < cap - 1)
            buf[n++] = static_cast<char>(c);
        else
            too_long = true;
    }
    buf[n] = 0;
    return c == '\n' || n > 0 || too_long;
}

// Runs every test position of the suite (see testbench.h). Steps:
// 1. open the suite and the two result files;
// 2. per line: skip comments, cut out id and bm, set up, search, compare;
// 3. summary on standard output and at the end of tests/wrong.epd.
int run_suite(const char* file, int reg_time, int max_idepth)
{
    std::FILE* in = std::fopen(file, "r");
    // The messages end their line: the command loop's next reply must not run on.
    if (!in) {
        std::printf("couldnt open file!\n");
        std::fflush(stdout);
        return 0;
    }
    std::FILE* wrong = std::fopen("tests/wrong.epd", "w");
    if (!wrong) std::printf("/a/a/a\n");
    std::FILE* right = std::fopen("tests/right.epd", "w");

    const long start = ticks();
    int positions = 0;
    float depth_sum = 0;
    std::uint64_t knodes = 1, kqnodes = 1, cutoffs = 1, first_cutoffs = 1;
    float abf_sum = 0;

    // 383 characters, a DOS carriage return and the terminator.
    char line[suite_line_max + 2];
    char last_good[256];
    std::strcpy(last_good, initial_position);
    bool board_good = true;
    int line_number = 0;
    bool too_long;

    while (read_epd_line(in, line, sizeof line, too_long)) {
        ++line_number;
        if (line[0] == '#') continue;
        chop_line_end(line);
        if (too_long || std::strlen(line) > static_cast<std::size_t>(suite_line_max)) {
            std::printf("line %d skipped: longer than %d characters\n", line_number,
                        suite_line_max);
            std::fflush(stdout);
            continue;
        }

        // The identifier is cut first, so a "bm " after it is not seen.
        const char* id = "i dunno";
        if (char* p = std::strstr(line, "id ")) {
            id = p;
            if (char* end = std::strchr(p, ';')) *end = 0;
        }
        char* b = std::strstr(line, "bm ");
        if (!b) continue;
        *b = 0;
        char* bm = b + 3;
        if (char* end = std::strchr(bm, ';')) *end = 0;
        const char* pos = line;

        hashtable.clear();
        clear_historic();
        board.setup(pos);
        if (!position_is_legal()) {
            std::printf("line %d skipped: not a position the engine can hold: %s\n",
                        line_number, pos);
            std::fflush(stdout);
            board_good = false;
            continue;
        }
        board_good = true;

        ++positions;
        std::printf("%d %s %s %s\n", positions, pos, bm, id);
        std::fflush(stdout);

        cMOVE m = think(reg_time, 0, max_idepth, bm);
        const std::int64_t n = nodes, qn = qnodes, fh = fhn, f1 = fh1;
        const int depth = idepth;
        const float bf = abf;

        char san[64];
        m.to_san(san);
        std::printf("%s\n", san);
        std::fflush(stdout);
        if (std::strstr(bm, san)) {
            put_position_line(right, pos, bm, id);
        } else {
            std::printf("\a");
            put_position_line(wrong, pos, bm, id);
        }

        depth_sum += static_cast<float>(depth);
        knodes += static_cast<std::uint64_t>(n / 1000);
        kqnodes += static_cast<std::uint64_t>(qn / 1000);
        cutoffs += static_cast<std::uint64_t>(fh);
        first_cutoffs += static_cast<std::uint64_t>(f1);
        abf_sum += bf;
        board.buildepd(last_good);
    }

    // A run whose last line could not be held leaves the last good position.
    if (!board_good) board.setup(last_good);

    // An empty suite reports averages of 0.
    const float avg_depth = positions ? depth_sum / static_cast<float>(positions) : 0.0f;
    const float avg_abf = positions ? abf_sum / static_cast<float>(positions) : 0.0f;
    const std::uint64_t total = kqnodes + knodes;
    char counts[160];
    std::snprintf(counts, sizeof counts, "%lluK [%lluK %lluK (%llu%%)] %llu",
                  static_cast<unsigned long long>(total), static_cast<unsigned long long>(knodes),
                  static_cast<unsigned long long>(kqnodes),
                  static_cast<unsigned long long>(100 * kqnodes / total),
                  static_cast<unsigned long long>(100 * first_cutoffs / cutoffs));
    std::printf("%g %s%%\n", static_cast<double>(avg_depth), counts);
    std::fflush(stdout);

    const long end = ticks();
    if (wrong) {
        const float elapsed = static_cast<float>(end) - static_cast<float>(start);
        std::fprintf(wrong, "#%g %g %s%%  %g", static_cast<double>(avg_depth),
                     static_cast<double>(elapsed), counts, static_cast<double>(avg_abf));
        std::fclose(wrong);
    }
    if (right) std::fclose(right);
    std::fclose(in);
    return 1;
}
