// The evaluation parameters and the ini-file reader.
#include <cctype>
#include <cstdint>
#include <cstdio>

#include "board/files.h"
#include "eval/eval.h"

std::uint32_t main_hash_entries = 4194303;
std::uint32_t pawn_hash_entries = 65535;
int ks_defect = 32;
int ks_exponent = 3;
int ext_base = 48;
int ext_check = 64;
int ext_p27th = 48;
int ext_mate = 48;
int ext_1reply = 48;
int ext_recap = 32;
int max_pos_value = 500;
int max_pos_gain = 100;
int forked_piece = 40;
int hanging_piece = 20;
int premature_queen = 4;
int rook_restricted = 15;
int rook_trapped = 40;
int rook_on_7th = 30;
int rook_connected = 5;
int rook_on_open = 15;
int rook_on_hopen = 10;
int rook_behind_passed = 30;
int bishop_trapped = 100;
int bishop_restricted = 15;
int bishop_pair = 40;
int space = 3;
int isolated_pawn = 30;
int doubled_pawn = 10;
int immobile_pawn = 4;
int weak_pawn = 4;
int end_pawn = 4;
int unmoved_piece = 7;
int kings2war = 4;
int shield0 = 6;
int shield1 = 9;
int shield2 = 18;
int shield3 = 20;
int shield4 = 21;
int shield5 = 24;
int shield6 = 28;
int ropenbyking = 20;
int rhopenbyking = 10;
int no_escape = 8;

namespace {

enum param_kind { k_unsigned, k_int };

struct param_slot {
    const char* name;
    void* target;
    param_kind kind;
};

// The name comes from the variable itself, so the two cannot disagree; the
// order is the file's, which the tests check pair by pair.
#define PARAM(var, kind) { #var, &var, kind }
constexpr param_slot params[] = {
    PARAM(main_hash_entries, k_unsigned),
    PARAM(pawn_hash_entries, k_unsigned),
    PARAM(ks_defect, k_int),
    PARAM(ks_exponent, k_int),
    PARAM(ext_base, k_int),
    PARAM(ext_check, k_int),
    PARAM(ext_p27th, k_int),
    PARAM(ext_mate, k_int),
    PARAM(ext_1reply, k_int),
    PARAM(ext_recap, k_int),
    PARAM(max_pos_value, k_int),
    PARAM(max_pos_gain, k_int),
    PARAM(forked_piece, k_int),
    PARAM(hanging_piece, k_int),
    PARAM(premature_queen, k_int),
    PARAM(rook_restricted, k_int),
    PARAM(rook_trapped, k_int),
    PARAM(rook_on_7th, k_int),
    PARAM(rook_connected, k_int),
    PARAM(rook_on_open, k_int),
    PARAM(rook_on_hopen, k_int),
    PARAM(rook_behind_passed, k_int),
    PARAM(bishop_trapped, k_int),
    PARAM(bishop_restricted, k_int),
    PARAM(bishop_pair, k_int),
    PARAM(space, k_int),
    PARAM(isolated_pawn, k_int),
    PARAM(doubled_pawn, k_int),
    PARAM(immobile_pawn, k_int),
    PARAM(weak_pawn, k_int),
    PARAM(end_pawn, k_int),
    PARAM(unmoved_piece, k_int),
    PARAM(kings2war, k_int),
    PARAM(shield0, k_int),
    PARAM(shield1, k_int),
    PARAM(shield2, k_int),
    PARAM(shield3, k_int),
    PARAM(shield4, k_int),
    PARAM(shield5, k_int),
    PARAM(shield6, k_int),
    PARAM(ropenbyking, k_int),
    PARAM(rhopenbyking, k_int),
    PARAM(no_escape, k_int),
};
#undef PARAM
static_assert(sizeof(params) / sizeof(params[0]) == 43);

// The next blank-separated word of the file into out (capacity cap); a word too
// long for it is cut, its rest skipped and `cut` set. False at the end of the file.
bool read_word(std::FILE* f, char* out, std::size_t cap, bool& cut)
{
    int c;
    while ((c = std::fgetc(f)) != EOF && std::isspace(c)) {}
    if (c == EOF) return false;
    std::size_t n = 0;
    cut = false;
    for (; c != EOF && !std::isspace(c); c = std::fgetc(f)) {
        if (n + 1 < cap) out[n++] = static_cast<char>(c);
        else cut = true;
    }
    out[n] = 0;
    return true;
}

enum class value_read { taken, malformed, outside };

// A whole word as a decimal integer, optionally signed, within lo..hi.
value_read parse_value(const char* text, long long lo, long long hi, long long& v)
{
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p))) return value_read::malformed;
    long long magnitude = 0;
    bool too_big = false;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > 10000000000LL) {   // beyond every range: keep it from overflowing
            too_big = true;
            magnitude = 10000000000LL;
        }
    }
    if (*p) return value_read::malformed;
    v = negative ? -magnitude : magnitude;
    return too_big || v < lo || v > hi ? value_read::outside : value_read::taken;
}

} // namespace

// The labels are read and ignored; the values are taken by position. A value
// that is no decimal number, one outside its range (so that no sum of the
// evaluation can overflow) and the end of the file before the last value each
// stop the reading with a message naming the parameter: it and all later
// values keep what they had.
int read_ini_file(const char* name)
{
    std::FILE* in = open_input_file(name);
    if (!in) {
        std::printf("couldnt open ini file!");
        return 0;
    }
    char value[sizeof buffer];
    for (const param_slot& p : params) {
        bool label_cut = false, value_cut = false;
        if (!read_word(in, buffer, sizeof buffer, label_cut) || !read_word(in, value, sizeof value, value_cut)) {
            std::printf("ini file %s ends before the value of %s; it and the later values are not read\n",
                        name, p.name);
            break;
        }
        const bool is_unsigned = p.kind == k_unsigned;
        const long long lo = is_unsigned ? 0 : param_min;
        const long long hi = is_unsigned ? UINT32_MAX : param_max;
        long long v = 0;
        // a value cut to the scratch text's length is not the number written
        const value_read r = value_cut ? value_read::malformed : parse_value(value, lo, hi, v);
        if (r == value_read::malformed) {
            std::printf("ini value %s%s of %s is not a decimal number%s; it and the later values are not read\n",
                        value, value_cut ? "..." : "", p.name, value_cut ? " of at most 255 characters" : "");
            break;
        }
        if (r == value_read::outside) {
            std::printf("ini value %s of %s is outside %lld to %lld; it and the later values are not read\n",
                        value, p.name, lo, hi);
            break;
        }
        if (is_unsigned)
            *static_cast<std::uint32_t*>(p.target) = static_cast<std::uint32_t>(v);
        else
            *static_cast<int*>(p.target) = static_cast<int>(v);
    }
    std::fflush(stdout);
    std::fclose(in);
    return 1;
}
