// The evaluation parameters and the ini-file reader.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iomanip>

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

// Reads one label into buffer; a label too long for it is cut and its rest skipped.
void read_label(std::istream& in)
{
    in >> std::setw(sizeof buffer) >> buffer;
    while (in) {
        const int c = in.peek();
        if (c == std::char_traits<char>::eof() || std::isspace(c)) break;
        in.get();
    }
}

} // namespace

// The labels are read and ignored; the values are taken by position. Once a
// value fails to read the stream stays failed, so it and all later values keep
// what they had. A weight outside its range ends the reading the same way, so
// that no sum of the evaluation can overflow.
int read_ini_file(const char* name)
{
    std::ifstream in(name);
    if (!in.is_open()) {
        std::printf("couldnt open ini file!");
        return 0;
    }
    for (const param_slot& p : params) {
        read_label(in);
        if (p.kind == k_unsigned) {
            std::uint32_t v;
            if (in >> v) *static_cast<std::uint32_t*>(p.target) = v;
        } else {
            long long v;
            if (!(in >> v)) break;
            if (v < param_min || v > param_max) {
                std::printf("ini value %lld of %s is outside %d to %d; it and the later values are not read\n",
                            v, p.name, param_min, param_max);
                std::fflush(stdout);
                break;
            }
            *static_cast<int*>(p.target) = static_cast<int>(v);
        }
        if (!in) break;
    }
    return 1;
}
