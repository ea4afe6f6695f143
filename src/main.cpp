// zorq: start-up, the command line, and the hand-over to the command loop or
// the suite runner.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/files.h"
#include "eval/eval.h"
#include "frontend/frontend.h"
#include "frontend/log.h"
#include "frontend/testbench.h"

[[noreturn]] static void finish()
{
    logfile.close();
    std::exit(0);
}

[[noreturn]] static void usage_and_stop()
{
    std::puts(usage_line);
    finish();
}

static bool can_open(const std::string& name) { return can_read_file(name.c_str()); }

// User-given names use "\" as a folder separator too.
static std::string local_name(const char* name)
{
    std::string s(name);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

// The decimal number at the start of an argument; 0 when there is none.
static int leading_number(const char* arg)
{
    int t = 0;
    const char* p = arg;
    scan_int(p, t);
    return t;
}

int main(int argc, char** argv)
{
    // 1. the built-in parameters, overridden by default.ini; the reader's message
    //    has no line end of its own, and nothing may run on after it
    if (!read_ini_file("default.ini")) std::puts("");

    // 2. the log
    logfile.open("log.txt", std::ios::out | std::ios::trunc);

    // 3. the arguments
    int run_mode = console_mode;
    int suite_seconds = 1;
    std::string suite_path;
    int n = argc;
    int i = 1;
    while (i < n) {
        if (std::strcmp(argv[i], "winboard") == 0) {
            run_mode = winboard_mode;
            ++i;
        } else if (std::strcmp(argv[i], "xboard") == 0) {
            run_mode = xboard_mode;
            ++i;
        } else {
            const int t = leading_number(argv[n - 1]);
            if (t >= 1) {
                --n;
                if (n == 1) usage_and_stop();
                suite_path = "tests/" + local_name(argv[n - 1]) + ".epd";
                if (!can_open(suite_path)) usage_and_stop();
                suite_seconds = t;
                --n;
                run_mode = suite_mode;
            } else {
                const std::string ini = local_name(argv[i]);
                if (!can_open(ini)) usage_and_stop();
                if (!read_ini_file(ini.c_str())) std::puts("");
                ++i;
            }
        }
    }

    // 4. start-up tables, 5. hash sizes
    init_tables();
    size_hash_tables();

    // 6. banner
    if (run_mode == console_mode) {
        std::puts("ZORQ_134 QX zorq developers 2027");
        std::puts("");
        std::puts("type: help for instructions");
        std::puts("");
    }

    // 7. the suite promises seconds per position; the search counts ticks
    if (run_mode == suite_mode)
        run_suite(suite_path.c_str(), sat_mul(suite_seconds, 1000), suite_max_idepth);
    else
        winboard();

    // 8.
    finish();
}
