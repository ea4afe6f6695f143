// The evaluation suite: the static evaluation of every position of an EPD file,
// from white's view, one number a line in tests/evals.epd.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "board/board.h"
#include "board/files.h"
#include "frontend/log.h"
#include "frontend/testbench.h"
#include "frontend/testbench_internal.h"
#include "search/search.h"

namespace {

// Builds the file name from the user's token: a token that is a path (a "\",
// read as "/", or a "/") is used as it stands, any other name is looked for in
// tests/; ".epd" is added unless one of its three usual spellings occurs.
// False when the name does not fit.
bool evalsuite_file_name(const char* token, char* out, std::size_t cap)
{
    std::string_view t(token);
    const bool is_path = t.find_first_of("\\/") != std::string_view::npos;
    const char* prefix = is_path ? "" : tests_dir;
    const std::size_t n = std::strlen(prefix) + t.size();
    if (n + 1 > cap) return false;
    std::strcpy(out, prefix);
    std::strcat(out, token);
    for (char* p = out; *p; ++p)
        if (*p == '\\') *p = '/';
    if (!std::strstr(out, ".epd") && !std::strstr(out, ".EPD") && !std::strstr(out, ".Epd")) {
        if (n + 4 + 1 > cap) return false;
        std::strcat(out, ".epd");
    }
    return true;
}

bool is_blank(const char* s)
{
    for (; *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\r') return false;
    return true;
}

} // namespace

// Steps: 1. the file name; 2. open input and output, log header; 3. per line:
// set up, show, clear the history counters, echo, evaluate from white's view.
void eval_suite(const char* name)
{
    static char file_name[evalsuite_name_max + 1];
    if (!evalsuite_file_name(name, file_name, sizeof file_name)) {
        std::printf("evalsuite: file name too long\n");
        std::fflush(stdout);
        return;
    }
    std::FILE* in = open_input_file(file_name);
    if (!in) {
        std::printf("couldnt open file!\n");   // ends its line in the command loop
        std::fflush(stdout);
        return;
    }
    // The scores go to a file of their own, never over the positions being read.
    if (is_same_file(in, evals_file)) {
        std::printf("evalsuite: %s is where the scores go; copy it to another name to run it\n",
                    evals_file);
        std::fflush(stdout);
        std::fclose(in);
        return;
    }
    std::FILE* out = std::fopen(evals_file, "w");
    logfile << "locate\tshield\tadjust\tprox\tlats\tpawns\ts\ttotal\n";

    // 4095 characters, a DOS carriage return and the terminator.
    static char line[evalsuite_line_max + 2];
    cEPDLINES lines(in, line, sizeof line, evalsuite_line_max);

    while (lines.next()) {
        if (is_blank(line)) {
            lines.skip("no position");
            continue;
        }

        board.setup(line);
        if (!lines.position_held()) continue;

        board.display();
        clear_historic_full();
        std::printf("%s\n", line);
        std::fflush(stdout);

        int e = board.evaluate();
        if (side == c_black) e = -e;
        if (out) {
            std::fprintf(out, "%d\n", e);
            std::fflush(out);
        }
        lines.remember();
    }

    // The board is not left on a position the engine cannot hold.
    lines.finish();

    if (out) std::fclose(out);
    std::fclose(in);
}
