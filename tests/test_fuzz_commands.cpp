// Deterministic random input for the command loop and for set-up text: the
// engine must keep answering, end with status 0 and report nothing on stderr
// (the live checks and, in the sanitizer build, the sanitizers write there).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "test_e2e_driver.h"

namespace {

const std::vector<std::string> fens = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "4k3/8/8/8/3pP3/8/8/4K3 b - e3",
    "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -",
    "7k/5Q2/6K1/8/8/8/8/8 b - -",
    "8/P6k/8/8/8/8/6Kp/8 w - -",
};

// Numbers around every limit the commands have, and text that is no number.
const std::vector<std::string> numbers = {
    "0", "1", "2", "-1", "16", "15", "255", "256", "2147483647", "-2147483648",
    "2147483648", "99999999999", "abc", "", "1:30", "+3", "--2", "0x10",
};

class generator {
public:
    explicit generator(unsigned seed) : rng_(seed) {}

    int below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
    template <class T> const T& pick(const std::vector<T>& v) { return v[below(static_cast<int>(v.size()))]; }

    std::string square()
    {
        return std::string(1, static_cast<char>('a' + below(8))) + static_cast<char>('1' + below(8));
    }

    std::string move()
    {
        static const std::vector<std::string> common = { "e2e4", "e7e5", "d2d4", "d7d5", "g1f3",
                                                         "b8c6", "e1g1", "e8c8", "a7a8q", "h2h1n" };
        if (below(2)) return pick(common);
        std::string m = square() + square();
        if (below(4) == 0) m += "qrbnQx"[below(6)];
        return m;
    }

    // A FEN from the pool, changed here and there, or men strewn at random.
    std::string fen()
    {
        static const std::string alphabet = "kqrbnpKQRBNP12345678/ -wbKQkqacdefgh09\\;";
        if (below(4) == 0) {
            std::string placement;
            for (int r = 0; r < 8 + below(2); ++r) {
                if (r) placement += '/';
                for (int k = below(9); k > 0; --k) placement += "kqrbnpKQRBNP12345678"[below(20)];
            }
            return placement + (below(2) ? " w " : " b ") + (below(2) ? "KQkq" : "-") + " -";
        }
        std::string f = pick(fens);
        for (int k = below(4); k > 0; --k) {
            const int at = below(static_cast<int>(f.size()));
            switch (below(3)) {
            case 0: f[at] = alphabet[below(static_cast<int>(alphabet.size()))]; break;
            case 1: f.erase(at, 1); break;
            default: f.insert(at, 1, alphabet[below(static_cast<int>(alphabet.size()))]); break;
            }
        }
        return f;
    }

    std::string garbage()
    {
        std::string s;
        for (int k = below(400); k > 0; --k) {
            const int c = below(100);
            s += c < 80 ? static_cast<char>(32 + below(95)) : c < 90 ? '\t' : static_cast<char>(0x80 + below(128));
        }
        return s;
    }

    // One input line. Time and depth stay small: a search that no waiting
    // input cuts short must still end soon.
    std::string line()
    {
        const int kind = below(100);
        if (kind < 12) return move();
        if (kind < 22) return "setboard " + fen();
        if (kind < 27) return garbage();
        if (kind < 30) return below(2) ? "" : "   ";
        static const std::vector<std::string> plain = {
            "analyze", "xboard", "new", "force", "white", "black", "help", "go", "hint",
            "undo", "remove", "post", "nopost", "say", "nosay", "book", "nobook", "fen",
            "flip", "eval", "list", "display", "zobrist", "computer", "hard", "easy",
            "random", "phist", "accepted setboard", "result 1-0 {x}", "Quit",
        };
        switch (below(14)) {
        // an unreadable depth would reuse the last number read, perhaps 16
        case 0: return "perft " + pick(std::vector<std::string>{ "0", "1", "2", "-1", "61", "2147483647" });
        case 1: return "search " + std::string(below(3) ? std::to_string(below(3)) : pick(numbers));
        case 2: return "st " + std::to_string(below(2));
        case 3: return "sd " + std::to_string(1 + below(2));
        case 4: return "time " + std::to_string(below(30)) + (below(4) ? "" : " junk");
        case 5: return "otim " + pick(numbers);
        case 6: return "level " + pick(numbers) + " " + pick(numbers) + " " + pick(numbers);
        case 7: return (below(2) ? "hash " : "phash ") + pick(std::vector<std::string>{ "16", "64", "15", "262145", "-1", "abc", "99999999999" });
        // self-play only with counts it refuses (an unreadable one reuses the last number)
        case 8: return "play " + pick(std::vector<std::string>{ "0", "256", "-1", "2147483647" });
        case 9: return (below(2) ? "runsuite " : "evalsuite ") + std::string(below(3) ? "nosuch" : std::string(250, 'n'));
        case 10: return "protover " + pick(numbers);
        default: return pick(plain);
        }
    }

private:
    std::mt19937 rng_;
};

class FuzzCommandLoop : public ::testing::TestWithParam<unsigned> {};

TEST_P(FuzzCommandLoop, KeepsAnsweringAndEndsCleanly)
{
    generator g(GetParam());
    std::string script;
    if (g.below(2)) script += "xboard\n";
    // "sd" sets the time to no limit; a level after it would budget a slice of that
    script += "st 1\n";
    for (int i = 0; i < 150; ++i) {
        std::string l = g.line();
        if (l.rfind("level", 0) == 0) l = "st 0\n" + l;
        script += l + "\n";
    }
    // no engine turn after the last line, so every search saw waiting input
    script += "force\nfen\n";

    // the built-in values with a small main hash: every set-up clears it
    e2e::scratch_dir dir;
    std::string ini = e2e::read_file(e2e::fs::path(ZORQ_SOURCE_DIR) / "default.ini");
    ini.replace(ini.find("4194303"), 7, "65535");
    e2e::write_file(dir.path() / "default.ini", ini);
    const auto r = e2e::run_script(dir, script, {}, 120);
    SCOPED_TRACE("seed " + std::to_string(GetParam()));
    EXPECT_EQ(r.status, 0) << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
    EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(Seeds, FuzzCommandLoop, ::testing::Range(1u, 13u),
                         [](const ::testing::TestParamInfo<unsigned>& i) {
                             return "seed" + std::to_string(i.param);
                         });

} // namespace
