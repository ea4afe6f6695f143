// Search: transposition table, history heuristic, stop protocol, the searchers
// and the principal variation.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/ticks.h"

// ---------------------------------------------------------------- constants

constexpr int mate_value = 10000;   // bounds every score
constexpr int mate_margin = 9700;   // beyond +-9700 a score is a mate score
// The score of the side to move checkmated at ply p.
constexpr int mated_at(int p) { return p - (mate_value + 1); }
// A mate score stored n plies from the mate gets depth 65 - n: its stored
// score less (or, negative, minus it less) this base.
constexpr int mate_depth_base = mate_value + 1 - 65;
// Ordering scores up to these are quiet moves that earn history at a cut-off
// (the node and capture searches, and the reply search).
constexpr int quiet_score_max = 127;
constexpr int reply_quiet_score_max = 149;
constexpr int max_ply = 61;         // a node entered above this ply returns at once
constexpr int poll_mask = 0x1fff;   // clock (and input) looked at once in 8192 nodes
constexpr int aspiration = 40;      // half-width of the root window

// Bound codes in bits 0-1 of an entry's flags; bits 2-5 hold the age.
enum { bound_upper = 0, bound_lower = 1, bound_exact = 2 };
constexpr int bound_mask = 3;
constexpr int age_mask = 0x3c;
constexpr int mate_threat = 0x40;   // the storing node's null move was mated at once

// pvsearch flags.
enum { allow_null = 1, iid_search = 2 };

// The two forms of the repetition test.
enum { rep_strict = 0, rep_twofold = 1 };

// -------------------------------------------------------------------- types

struct cHASHENTRY {
    std::uint64_t key;
    std::int16_t score;
    std::int8_t depth;
    std::uint8_t flags;
    std::uint8_t from;
    std::uint8_t to;
    std::uint8_t type;
};
static_assert(sizeof(cHASHENTRY) == 16);

class cHASHTABLE {
public:
    cHASHENTRY* table = nullptr;
    std::uint32_t age = 4;
    std::uint32_t usage = 0;
    std::uint32_t stats[4] = {};
    std::uint64_t size_mask = 0;

    // ---- life
    cHASHTABLE();
    ~cHASHTABLE();
    cHASHTABLE(const cHASHTABLE&) = delete;
    cHASHTABLE& operator=(const cHASHTABLE&) = delete;

    // ---- sizing and aging
    void clear();
    void resize(std::uint64_t n);
    void inc_age();

    // ---- store and probe (the current position: `key` at `ply`)
    void store(int depth, int score, int flags, const cMOVE* m);
    // On a hit: the entry (its move copied into tree.hashmove[ply]) with `score`
    // set to the entry's score at this ply; on a miss: nullptr, `score` untouched.
    cHASHENTRY* probe(int& score);

    cHASHENTRY* slot() const
    {
        return &table[static_cast<std::uint32_t>(key) & static_cast<std::uint32_t>(size_mask)];
    }
    // Starts loading the current position's slot: a move just made is probed
    // by its child only after the board check, which hides the memory wait.
    void prefetch() const { __builtin_prefetch(slot()); }
    // Whether the entry was last written or refreshed in an earlier search.
    bool other_age(const cHASHENTRY& e) const
    {
        return static_cast<std::uint32_t>(e.flags & age_mask) != age;
    }
};

// ------------------------------------------------------------------ globals

// Defined in search/hash.cpp.
extern cHASHTABLE hashtable;

// Defined in search/support.cpp.
extern std::uint32_t historic[2][128][128];   // history counters [side][from][to]
extern int maxhist[2];                        // per-side read shift of historic
extern int stopsearch;                        // 1: abandon the running search
extern tick_t st;                             // deadline in ticks
extern std::int64_t nodes;                    // node-search nodes
extern std::int64_t qnodes;                   // reply- and capture-search nodes
extern int qdepth;                            // deepest ply of csearch / isearch
extern int idepth;                            // index of the running iteration
extern std::int64_t fh1, fhn;                 // cut-offs by the first move / all cut-offs

// Extension and reduction counters (printed with the statistics).
extern int tot_1reply, tot_mt_ext, tot_recap_ext, tot_p7_ext, tot_ck_ext, tot_nm_red;
extern int tot_fut_cut, tot_nm_fal, tot_delay, good_delay;   // never counted; print 0

// Defined in search/think.cpp.
extern int rootalpha, rootbeta;   // root window of the running think
extern int vbs;                   // score carried by think's result
extern float abf;                 // average branching factor
extern int post;                  // set by the command loop: status lines and statistics
extern int root_moves_finished;   // root moves the last think searched to their end

// Defined in search/pv.cpp.
extern cMOVE pv[64][64];
extern int pvl[64];

// ---------------------------------------------------------------- functions

// History, killers, repetition, input poll (search/support.cpp).
void bump(const cMOVE* m, int bonus);
void clear_historic();        // on-board rows, then both shifts to 0 (every set-up)
void clear_historic_full();   // every counter; shifts untouched (start-up, eval suite)
void age_historic();
bool is_repetition(int form);   // rep_strict or rep_twofold
int Bioskey();                  // non-zero when a line of input is waiting

// The searchers.
int pvsearch(int alpha, int beta, int depth, int flags);   // search/search.cpp
int csearch(int alpha, int beta);                          // search/csearch.cpp
int isearch(int alpha, int beta);                          // search/isearch.cpp
cMOVE think(tick_t reg_time, tick_t ovr_time, int max_idepth, const char* bm_text);   // think.cpp

// Principal variation (search/pv.cpp).
void extract(const cMOVE* m);
void stuff(int depth, int score);
int mate_search(int alpha, int beta, int depth);

// Thinking output and the log record of a search (search/output.cpp).
// `elapsed` is in ticks; every printed time is elapsed / 10.
void print_status(tick_t elapsed, int index, int count, cMOVE* m);
void print_fail_low(int score, tick_t elapsed);
void print_fail_high(int score, tick_t elapsed, cMOVE* m);
void print_iteration(int score, tick_t elapsed);   // the line with its variation
void print_statistics(tick_t start);
void write_search_log(tick_t start, const cMOVE& result, int last_passed);
void short_move_text(const cMOVE& m, char* out);   // e4, exd5, Nf3, Kg1, e8Q
