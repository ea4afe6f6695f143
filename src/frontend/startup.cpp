// Start-up tables and hash sizing, called by main before the command loop.
#include "eval/eval.h"
#include "frontend/frontend.h"
#include "search/search.h"

// The tables every search and evaluation reads. init_key_tables draws zcastle,
// zenpassant and zobrist in that fixed order; clearing the history between the
// draws takes no random numbers, so doing it after them is the same.
void init_tables()
{
    init_king_safe();
    init_pseudoe();
    init_key_tables();
    clear_historic_full();
    init_manhattan();
    init_pcsq();
    check_pcsq_symmetry();
}

// The ini values give the entries less one; each resize reports a value of the
// wrong form itself and takes its default.
void size_hash_tables()
{
    hashtable.resize(main_hash_entries);
    phashtable.resize(pawn_hash_entries);
}
