// The test bench's shared line loop and file identity test.
#include <cstring>

#include <sys/stat.h>

#include "board/board.h"
#include "frontend/frontend.h"
#include "frontend/testbench.h"
#include "frontend/testbench_internal.h"

// Hands the suite runners one usable line at a time. The caller loops on next(), sets up the
// board, asks position_held() and then calls remember(). After the loop, finish() puts back the
// last remembered position, or the start position, if the latest one was refused.
bool is_same_file(std::FILE* input, const char* output)
{
    struct stat a, b;
    if (fstat(fileno(input), &a) != 0 || stat(output, &b) != 0) return false;
    // Device and inode together identify a file, so a link or another spelling of the path still
    // matches.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

cEPDLINES::cEPDLINES(std::FILE* f, char* buffer_, int cap_, int max_len_)
    : in(f), buf(buffer_), cap(cap_), max_len(max_len_)
{
    std::strcpy(last_good, start_fen);
}

bool cEPDLINES::next()
{
    bool too_long;
    while (read_epd_line(in, buf, cap, too_long)) {
        ++line_number;
        if (buf[0] == '#') continue;
        const std::size_t n = std::strlen(buf);
        // Cut before the length test: with max_len 383, a line of 383 characters plus the return
        // just fits the 385-byte buffer and passes.
        if (n && buf[n - 1] == '\r') buf[n - 1] = 0;
        if (too_long || std::strlen(buf) > static_cast<std::size_t>(max_len)) {
            char why[48];
            std::snprintf(why, sizeof why, "longer than %d characters", max_len);
            skip(why);
            continue;
        }
        return true;
    }
    return false;
}

void cEPDLINES::skip(const char* why, const char* text) const
{
    if (text)
        std::printf("line %d skipped: %s: %s\n", line_number, why, text);
    else
        std::printf("line %d skipped: %s\n", line_number, why);
    std::fflush(stdout);
}

void cEPDLINES::report(const char* what, const char* text) const
{
    std::printf("line %d: %s: %s\n", line_number, what, text);
    std::fflush(stdout);
}

bool cEPDLINES::position_held()
{
    board_good = position_is_legal();
    if (!board_good) skip("not a position the engine can hold", buf);
    return board_good;
}

void cEPDLINES::remember() { board.buildepd(last_good); }

void cEPDLINES::finish()
{
    if (!board_good) board.setup(last_good);
}
