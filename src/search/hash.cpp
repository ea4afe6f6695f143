// The transposition table: one directly indexed slot per position, mate scores
// held relative to the storing node, replacement by depth and age.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include <sys/mman.h>

#include "search/search.h"

cHASHTABLE hashtable;

namespace {

constexpr std::uint64_t default_entries_less_one = 0xFFFFF;

// n is acceptable when it is 0 or all ones up to its highest set bit.
bool is_full_mask(std::uint64_t n)
{
    while (n) {
        if ((n & 1) == 0) return false;
        n >>= 1;
    }
    return true;
}

// Large pages for the table's whole 2 MB blocks: a probe of a random slot
// then rarely misses the address cache as well. Only a hint; the kernel may
// refuse it.
void advise_large_pages(void* p, std::size_t bytes)
{
    constexpr std::uintptr_t large_page = std::uintptr_t(1) << 21;
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(p) + large_page - 1) & ~(large_page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(large_page - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

cHASHENTRY* allocate(std::uint64_t n)
{
    if (n >= SIZE_MAX / sizeof(cHASHENTRY)) return nullptr;
    const std::size_t count = static_cast<std::size_t>(n) + 1;
    cHASHENTRY* t = new (std::nothrow) cHASHENTRY[count];
    if (t) advise_large_pages(t, count * sizeof(cHASHENTRY));
    return t;
}

} // namespace

// Built before main with 2^20 entries; start-up resizes and clears it before
// any search, so the entries are left as allocated.
cHASHTABLE::cHASHTABLE()
{
    table = allocate(default_entries_less_one);
    LIVE_ASSERT(table != nullptr);
    size_mask = default_entries_less_one;
    age = 4;
    usage = 0;
}

cHASHTABLE::~cHASHTABLE() { delete[] table; }

void cHASHTABLE::clear()
{
    for (std::uint64_t i = 0; i <= size_mask; ++i) {
        cHASHENTRY& e = table[i];
        e.key = 0;
        e.score = 0;
        e.depth = 0;
        e.flags = 0;
        e.from = no_square;
        e.to = no_square;
    }
    usage = 0;
    std::memset(stats, 0, sizeof stats);
    age = 4;
}

void cHASHTABLE::resize(std::uint64_t n)
{
    delete[] table;
    table = nullptr;
    if (!is_full_mask(n)) {
        std::printf("Error in hash table size (must be of the form (2^k)-1) for some k.\n");
        std::printf("Using default main hash size.\n");
        n = default_entries_less_one;
    }
    table = allocate(n);
    if (table == nullptr && n != default_entries_less_one) {
        std::printf("Not enough memory for the hash table.\n");
        std::printf("Using default main hash size.\n");
        n = default_entries_less_one;
        table = allocate(n);
    }
    LIVE_ASSERT(table != nullptr);
    size_mask = n;
    clear();
}

void cHASHTABLE::inc_age() { age = age + 4 < 61 ? age + 4 : 0; }

// Mate scores are made relative to this node, and their depth becomes 65 - n
// (n plies from here to the mated position), so the deepest mate knowledge
// wins the replacement contest.
void cHASHTABLE::store(int depth, int score, int flags, const cMOVE* m)
{
    cHASHENTRY* e = slot();
    if (score > mate_margin) {
        score += ply;
        depth = score - mate_depth_base;
    } else if (score < -mate_margin) {
        score -= ply;
        depth = -mate_depth_base - score;
    }
    const bool other = other_age(*e);
    if (e->depth > depth && !other) return;
    e->key = key;
    e->score = static_cast<std::int16_t>(score);
    e->depth = static_cast<std::int8_t>(depth);
    e->flags = static_cast<std::uint8_t>(static_cast<unsigned>(flags) | age);
    e->from = m->from;
    e->to = m->to;
    e->type = m->type;
    if (other) ++usage;
}

cHASHENTRY* cHASHTABLE::probe(int& score)
{
    cHASHENTRY* e = slot();
    if (e->key != key) return nullptr;
    cMOVE& hm = tree.hashmove[ply];
    hm.from = e->from;
    hm.to = e->to;
    hm.type = e->type;
    int s = e->score;
    if (s > mate_margin)
        s -= ply;
    else if (s < -mate_margin)
        s += ply;
    score = s;
    return e;
}
