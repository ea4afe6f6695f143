// The EPD test-suite runner: searches every "bm " position of a suite and
// reports which the engine solved.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "board/board.h"
#include "board/files.h"
#include "board/ticks.h"
#include "board/san.h"
#include "frontend/testbench.h"
#include "frontend/testbench_internal.h"
#include "search/search.h"

namespace {

void put_position_line(std::FILE* f, const char* pos, const char* bm, const char* id)
{
    if (f) std::fprintf(f, "%sbm %s; %s;\n", pos, bm, id);
}

// A run must not erase the suite it reads: right.epd and wrong.epd are only
// opened for writing when neither is the suite itself.
bool refuse_own_output(std::FILE* in)
{
    for (const char* out : { right_file, wrong_file }) {
        if (is_same_file(in, out)) {
            std::printf("runsuite: %s is where the results go; copy it to another name to run it\n",
                        out);
            std::fflush(stdout);
            return true;
        }
    }
    return false;
}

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
    std::FILE* in = open_input_file(file);
    // The messages end their line: the command loop's next reply must not run on.
    if (!in) {
        std::printf("couldnt open file!\n");
        std::fflush(stdout);
        return 0;
    }
    if (refuse_own_output(in)) {
        std::fclose(in);
        return 0;
    }
    std::FILE* wrong = std::fopen(wrong_file, "w");
    if (!wrong) std::printf("/a/a/a\n");
    std::FILE* right = std::fopen(right_file, "w");

    const long start = ticks();
    int positions = 0;
    float depth_sum = 0;
    std::uint64_t knodes = 1, kqnodes = 1, cutoffs = 1, first_cutoffs = 1;
    float abf_sum = 0;

    // 383 characters, a DOS carriage return and the terminator.
    char line[suite_line_max + 2];
    cEPDLINES lines(in, line, sizeof line, suite_line_max);

    while (lines.next()) {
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
        if (!lines.position_held()) continue;
        // The verdict compares moves; a field that names none is a miss.
        const cBMMOVES expected = read_bm_field(bm);
        if (expected.count == 0) lines.report("no readable move in the bm field", bm);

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
        if (expected.names(m)) {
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
        lines.remember();
    }

    // A run whose last line could not be held leaves the last good position.
    lines.finish();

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
