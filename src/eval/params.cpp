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
    int position;   // place of the pair in the file, from 1
    void* target;
    param_kind kind;
};

constexpr param_slot params[] = {
    { 1, &main_hash_entries, k_unsigned },
    { 2, &pawn_hash_entries, k_unsigned },
    { 3, &ks_defect, k_int },
    { 4, &ks_exponent, k_int },
    { 5, &ext_base, k_int },
    { 6, &ext_check, k_int },
    { 7, &ext_p27th, k_int },
    { 8, &ext_mate, k_int },
    { 9, &ext_1reply, k_int },
    { 10, &ext_recap, k_int },
    { 11, &max_pos_value, k_int },
    { 12, &max_pos_gain, k_int },
    { 13, &forked_piece, k_int },
    { 14, &hanging_piece, k_int },
    { 15, &premature_queen, k_int },
    { 16, &rook_restricted, k_int },
    { 17, &rook_trapped, k_int },
    { 18, &rook_on_7th, k_int },
    { 19, &rook_connected, k_int },
    { 20, &rook_on_open, k_int },
    { 21, &rook_on_hopen, k_int },
    { 22, &rook_behind_passed, k_int },
    { 23, &bishop_trapped, k_int },
    { 24, &bishop_restricted, k_int },
    { 25, &bishop_pair, k_int },
    { 26, &space, k_int },
    { 27, &isolated_pawn, k_int },
    { 28, &doubled_pawn, k_int },
    { 29, &immobile_pawn, k_int },
    { 30, &weak_pawn, k_int },
    { 31, &end_pawn, k_int },
    { 32, &unmoved_piece, k_int },
    { 33, &kings2war, k_int },
    { 34, &shield0, k_int },
    { 35, &shield1, k_int },
    { 36, &shield2, k_int },
    { 37, &shield3, k_int },
    { 38, &shield4, k_int },
    { 39, &shield5, k_int },
    { 40, &shield6, k_int },
    { 41, &ropenbyking, k_int },
    { 42, &rhopenbyking, k_int },
    { 43, &no_escape, k_int },
};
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
// what they had.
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
            int v;
            if (in >> v) *static_cast<int*>(p.target) = v;
        }
        if (!in) break;
    }
    return 1;
}
