// The pawn hash table: storage, clearing and sizing.
#include <cstdio>
#include <new>

#include "eval/eval.h"

cPHASHTABLE phashtable;

cPHASHTABLE::cPHASHTABLE()
    : table(new cPAWNENTRY[default_pawn_hash_mask + 1]())
    , size_mask(default_pawn_hash_mask)
{
}

cPHASHTABLE::~cPHASHTABLE() { delete[] table; }

void cPHASHTABLE::resize(std::uint64_t n)
{
    delete[] table;
    table = nullptr;
    if ((n & (n + 1)) != 0) {
        std::printf("Error in hash table size (must be of the form (2^k)-1) for some k.\n");
        std::printf("Using default pawn hash size.\n");
        n = default_pawn_hash_mask;
    }
    // Beyond 2^40 entries the count itself would not be sane to allocate.
    table = n < (std::uint64_t(1) << 40) ? new (std::nothrow) cPAWNENTRY[n + 1] : nullptr;
    if (!table) {
        // A size of the right form that the machine cannot hold.
        std::printf("Not enough memory for the pawn hash table.\n");
        std::printf("Using default pawn hash size.\n");
        n = default_pawn_hash_mask;
        table = new cPAWNENTRY[n + 1];
    }
    size_mask = n;
    clear();
}

void cPHASHTABLE::clear()
{
    for (std::uint64_t i = 0; i <= size_mask; ++i) table[i] = cPAWNENTRY{};
}
