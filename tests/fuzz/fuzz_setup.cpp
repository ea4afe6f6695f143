// Set-up text from the fuzzer: set-up never breaks, and every position it
// accepts as one the engine can hold is consistent, makes and takes back each
// legal move with the key intact, evaluates, and writes back as text that sets
// up the same position.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/board.h"
#include "eval/eval.h"
#include "frontend/frontend.h"
#include "search/search.h"

namespace {

// The board keeps its own live checks; these are the ones only a caller can make.
void require(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_setup: %s\n", what);
        std::abort();
    }
}

void check_position()
{
    require(board.isok() == 0, "isok() after set-up");
    const std::uint64_t before = key;

    tree.gen();
    const bool check = board.incheck();
    for (int i = tree.first[ply - 1]; i < tree.first[ply]; ++i) {
        cMOVE* m = &tree.movestack[i];
        if (check && evasion_filter(*m)) continue;
        if (!board.domove(m)) continue;
        require(key == hash(), "key after a move");
        require(board.isok() == 0, "isok() after a move");
        board.unmove();
        require(key == before, "key after taking a move back");
    }
    require(board.isok() == 0, "isok() after the moves");

    board.evaluate();
    require(key == before, "key after evaluation");

    char epd[256];
    board.buildepd(epd);
    board.setup(epd);
    require(position_is_legal(), "written text sets up a position the engine can hold");
    require(key == before, "written text sets up the same key");
    char again[256];
    board.buildepd(again);
    require(std::strcmp(epd, again) == 0, "written text writes back the same");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    init_tables();
    // every set-up clears both tables: keep them small
    hashtable.resize(1023);
    phashtable.resize(1023);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1024) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);   // NUL-terminated
    board.setup(text.c_str());
    if (position_is_legal()) check_position();
    return 0;
}
