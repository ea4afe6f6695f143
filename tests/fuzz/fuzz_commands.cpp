// The command loop fed with the fuzzer's text as its standard input, in
// process. Lines that would end the process are left out, and the numbers
// that set a search's time, depth or count are kept small, so that every
// input runs in a few milliseconds; everything else reaches the loop as the
// fuzzer wrote it. The loop's output goes to /dev/null; stderr keeps the live
// checks' and the sanitizers' reports.
//
// Each run changes into a scratch directory (the log and any file a command
// writes land there), so crash files need an absolute -artifact_prefix.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "eval/eval.h"
#include "frontend/frontend.h"
#include "frontend/log.h"
#include "search/search.h"

namespace {

constexpr std::size_t input_max = 2048;   // well inside a pipe's buffer

int home_dir = -1;
int scratch_dir = -1;
std::string scratch_path;
std::string log_path;

// The loop writes only the log: a command that would write elsewhere finds
// no tests/ folder in the scratch directory, and self-play is never started.
void remove_scratch()
{
    logfile.close();
    unlink(log_path.c_str());
    rmdir(scratch_path.c_str());
}

void fail(const char* what)
{
    std::perror(what);
    std::abort();
}

bool word_is(const char* word, const char* w) { return std::strcmp(word, w) == 0; }

// The number the loop would read from the arguments, if any.
bool number_in(const char* args, int& v)
{
    const char* p = args;
    return scan_int(p, v);
}

// Rewrites one piece of input (a line, or a part of at most line_max
// characters of a longer one, which the loop refuses whole). Returns the text
// to feed.
std::string tame(const std::string& piece, bool& xboard)
{
    const char* args = piece.c_str();   // the loop sees it up to a NUL
    char word[line_max + 1];
    if (!scan_token(args, word, sizeof word)) return piece;
    auto with = [&](int v) { return std::string(word) + " " + std::to_string(v) + "\n"; };
    int v = 0;
    const bool has = number_in(args, v);

    if (word_is(word, "quit") || word_is(word, "exit")) return "";
    if (word_is(word, "xboard")) xboard = true;
    // The protocol's unit is a whole second; without a number the console
    // doubles the old time, and either sets the default depth, which after
    // "sd" would search without a limit.
    if (word_is(word, "st")) return has && v <= (xboard ? 0 : 1) ? piece : with(xboard ? 0 : 1);
    // "sd" lifts the time limit: the depth must stay small, and an unreadable
    // one would take the last depth, perhaps the default.
    if (word_is(word, "sd")) return has && v <= 3 ? piece : with(2);
    // An unreadable clock keeps the time and sets the default depth, which
    // after "sd" would search without a limit. The clock is read once in 8192
    // nodes, tens of milliseconds in this build, so the time stays none: such
    // a search ends after its first iteration. A negative time for the
    // opponent would lengthen a sudden-death budget.
    if (word_is(word, "time")) return has && v <= 0 ? piece : with(0);
    if (word_is(word, "otim")) return has && v < 0 ? with(0) : piece;
    // A level budgets a share of the current time: after "sd" there is none.
    if (word_is(word, "level")) return "st 0\n" + piece;
    // These reuse the last number read when none comes.
    if (word_is(word, "perft")) return has && v <= 2 ? piece : with(2);
    if (word_is(word, "search")) return has && (v <= 2 || v > diag_depth_max) ? piece : with(2);
    if (word_is(word, "play")) return has && (v < 1 || v > 255) ? piece : with(0);
    if (word_is(word, "hash") || word_is(word, "phash"))
        return has && (v <= 64 || v > hash_kb_max) ? piece : with(16);
    // A path would let the suite read any file, such as an endless device.
    if (word_is(word, "evalsuite")) {
        std::string s = piece;
        for (char& c : s)
            if (c == '/' || c == '\\') c = '_';
        return s;
    }
    return piece;
}

// The input cut into lines and parts of at most line_max characters.
std::string script_for(const std::uint8_t* data, std::size_t size)
{
    std::string out = "st 1\n";
    bool xboard = false;
    std::size_t i = 0;
    while (i < size) {
        std::size_t n = 0;
        while (i + n < size && n < static_cast<std::size_t>(line_max)) {
            if (data[i + n++] == '\n') break;
        }
        out += tame(std::string(reinterpret_cast<const char*>(data + i), n), xboard);
        i += n;
    }
    return out;
}

void feed_stdin(const std::string& text)
{
    int fds[2];
    if (pipe(fds) != 0) fail("pipe");
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t w = write(fds[1], text.data() + done, text.size() - done);
        if (w <= 0) fail("write");
        done += static_cast<std::size_t>(w);
    }
    close(fds[1]);
    if (dup2(fds[0], STDIN_FILENO) < 0) fail("dup2");
    close(fds[0]);
    std::clearerr(stdin);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char dir[] = "/tmp/zorq-fuzz-XXXXXX";
    if (!mkdtemp(dir)) fail("mkdtemp");
    scratch_path = dir;
    log_path = scratch_path + "/log.txt";
    std::atexit(remove_scratch);
    home_dir = open(".", O_RDONLY | O_DIRECTORY);
    scratch_dir = open(dir, O_RDONLY | O_DIRECTORY);
    if (home_dir < 0 || scratch_dir < 0) fail("open");

    const int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd < 0 || dup2(null_fd, STDOUT_FILENO) < 0) fail("/dev/null");
    close(null_fd);

    init_tables();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > input_max) return 0;
    feed_stdin(script_for(data, size));
    if (fchdir(scratch_dir) != 0) fail("fchdir");
    logfile.close();
    logfile.open(log_path, std::ios::out | std::ios::trunc);

    // What one run leaves behind that a fresh process would not have.
    post = 0;
    clear_historic_full();
    // every set-up clears both tables: keep them small
    hashtable.resize(1023);
    phashtable.resize(1023);

    winboard();

    std::fflush(stdout);
    if (fchdir(home_dir) != 0) fail("fchdir");
    return 0;
}
