// Runs the built zorq in a scratch directory with a pipe on its standard input
// and output, for the end-to-end and random-input tests.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;

inline std::string read_file(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void write_file(const fs::path& p, const std::string& text)
{
    std::ofstream f(p, std::ios::binary);
    f << text;
}

inline int count_of(const std::string& hay, const std::string& needle)
{
    int n = 0;
    for (std::size_t i = hay.find(needle); i != std::string::npos; i = hay.find(needle, i + 1))
        ++n;
    return n;
}

// The lines of an output, without their line ends.
inline std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == '\n') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// The budget lines of the engine's turns in a log ("max_time = ..."), in order.
inline std::vector<std::string> budget_lines(const std::string& log)
{
    std::vector<std::string> found;
    for (const std::string& l : lines_of(log))
        if (l.rfind("max_time = ", 0) == 0) found.push_back(l);
    return found;
}

inline std::string last_budget_line(const std::string& log)
{
    const std::vector<std::string> all = budget_lines(log);
    return all.empty() ? std::string() : all.back();
}

// A scratch directory, removed again at the end of the test.
class scratch_dir {
public:
    scratch_dir()
    {
        char tmpl[] = "/tmp/zorq_e2e_XXXXXX";
        path_ = ::mkdtemp(tmpl);
    }
    ~scratch_dir()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    // The repository's parameter file, as the README's run command finds it.
    void add_default_ini() const
    {
        fs::copy_file(fs::path(ZORQ_SOURCE_DIR) / "default.ini", path_ / "default.ini");
    }

private:
    fs::path path_;
};

struct engine_options {
    std::vector<std::string> args;
    long address_space_limit = 0;   // bytes; 0 for none
};

class engine {
public:
    using options = engine_options;

    engine(const fs::path& dir, const options& opt = {}) : dir_(dir)
    {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) std::abort();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            const int err = ::open((dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(err, 2);
            ::close(in[0]);
            ::close(in[1]);
            ::close(out[0]);
            ::close(out[1]);
            if (::chdir(dir.c_str()) != 0) ::_exit(127);
            if (opt.address_space_limit) {
                rlimit r{ static_cast<rlim_t>(opt.address_space_limit),
                          static_cast<rlim_t>(opt.address_space_limit) };
                ::setrlimit(RLIMIT_AS, &r);
            }
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(ZORQ_BINARY));
            for (const std::string& a : opt.args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(ZORQ_BINARY, argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        to_ = in[1];
        from_ = out[0];
        ::signal(SIGPIPE, SIG_IGN);
    }

    ~engine()
    {
        close_input();
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (from_ >= 0) ::close(from_);
    }

    void send(const std::string& line) { write_raw(line + "\n"); }

    // Writes while reading, so that a long script never stalls on a full pipe.
    void write_raw(const std::string& text)
    {
        std::size_t done = 0;
        while (done < text.size() && to_ >= 0) {
            pollfd p[2] = { { to_, POLLOUT, 0 }, { from_, POLLIN, 0 } };
            if (::poll(p, from_ >= 0 ? 2 : 1, 30000) <= 0) return;
            if (from_ >= 0 && (p[1].revents & (POLLIN | POLLHUP))) read_some();
            if (p[0].revents & (POLLERR | POLLHUP)) return;
            if (p[0].revents & POLLOUT) {
                const std::size_t chunk = std::min<std::size_t>(text.size() - done, 512);
                const ssize_t n = ::write(to_, text.data() + done, chunk);
                if (n <= 0) return;
                done += static_cast<std::size_t>(n);
            }
        }
    }

    void close_input()
    {
        if (to_ >= 0) ::close(to_);
        to_ = -1;
    }

    // Waits until the output after the last match holds `text`; the match
    // moves past it. False after `seconds` or at the end of the output.
    bool expect(const std::string& text, double seconds = 30)
    {
        const auto deadline = clock::now()
            + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
        for (;;) {
            const std::size_t at = out_.find(text, mark_);
            if (at != std::string::npos) {
                last_ = out_.substr(mark_, at + text.size() - mark_);
                mark_ = at + text.size();
                return true;
            }
            if (!pump(deadline)) return false;
        }
    }

    // What expect() skipped over up to and including its last match.
    const std::string& last() const { return last_; }
    // Everything after the last match so far.
    std::string rest() const { return out_.substr(mark_); }

    // Closes the input, reads to the end and returns the exit status (-1 when
    // the engine did not end in time or ended by a signal).
    int finish(double seconds = 30)
    {
        close_input();
        const auto deadline = clock::now()
            + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
        while (pump(deadline)) {
        }
        for (;;) {
            int status = 0;
            const pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                reaped_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (clock::now() > deadline) return -1;
            ::usleep(2000);
        }
    }

    const std::string& output() const { return out_; }
    std::string log() const { return read_file(dir_ / "log.txt"); }
    std::string errors() const { return read_file(dir_ / "stderr.txt"); }

private:
    using clock = std::chrono::steady_clock;

    // Reads what is there; false at the end of the output or the deadline.
    bool pump(clock::time_point deadline)
    {
        if (from_ < 0) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
        if (left.count() <= 0) return false;
        pollfd p{ from_, POLLIN, 0 };
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        return read_some();
    }

    bool read_some()
    {
        char chunk[4096];
        const ssize_t n = ::read(from_, chunk, sizeof chunk);
        if (n <= 0) {
            ::close(from_);
            from_ = -1;
            return false;
        }
        out_.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

    fs::path dir_;
    pid_t pid_ = -1;
    bool reaped_ = false;
    int to_ = -1;
    int from_ = -1;
    std::string out_;
    std::size_t mark_ = 0;
    std::string last_;
};

// Fixtures: each test (or each case of a table) in its own scratch directory
// holding the repository's default.ini.
class in_scratch : public ::testing::Test {
protected:
    void SetUp() override { dir.add_default_ini(); }
    scratch_dir dir;
};

template <class CASE>
class cases_in_scratch : public ::testing::TestWithParam<CASE> {
protected:
    void SetUp() override { dir.add_default_ini(); }
    scratch_dir dir;
};

// Names a table's cases by their `name` field.
struct case_name {
    template <class CASE>
    std::string operator()(const ::testing::TestParamInfo<CASE>& i) const
    {
        return i.param.name;
    }
};

// Runs a whole script (input closed at its end) and returns the output and
// the exit status.
struct run_result {
    std::string out;
    std::string log;
    std::string err;
    int status;
};

inline run_result run_script(const scratch_dir& dir, const std::string& script,
                             const engine::options& opt = {}, double seconds = 60)
{
    engine e(dir.path(), opt);
    e.write_raw(script);
    const int status = e.finish(seconds);
    return { e.output(), e.log(), e.errors(), status };
}

} // namespace e2e
