// The board's scratch area for the evaluation: written and read only by the
// evaluation, members of the board through its base.
#pragma once

#include <cstdint>

struct cEVALSCRATCH {
    int eval_plus[2] = {};
    int eval_minus[2] = {};
    int pcount[2][6] = {};
    int majors[2] = {};
    int minors[2] = {};
    int wpawn_back[10] = {};
    int bpawn_back[10] = {};
    int wpawn_front[10] = {};
    int bpawn_front[10] = {};
    std::uint8_t passed_files[2] = {};
    int attack_lines[2] = {};
    int attack_near[2] = {};
    int defend_near[2] = {};
    int undeveloped[2] = {};
    int threat2[2] = {};
    int threat1[2] = {};
    unsigned pmask[2][6] = {};
    unsigned minor_mask[2] = {};
};
