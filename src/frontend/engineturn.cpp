// The engine's turn: book move or search, time budget, and the game-end reports
// that are made around the engine's own move.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "book/book.h"
#include "frontend/frontend.h"
#include "frontend/log.h"
#include "frontend/testbench.h"
#include "search/search.h"

void after_move()
{
    ply = 1;
    qdepth = 1;   // the deepest ply reached is the root again
    tree.gen();
}

int game_plies(const cLOOPSTATE& s) { return s.plies_before_record + board.hist.count - 1; }

// The game starts here, numbered for the side to move.
static void number_from_here(cLOOPSTATE& s)
{
    s.first_ply = side == c_black ? 1 : 0;
    s.plies_before_record = s.first_ply;
}

void start_game_count(cLOOPSTATE& s)
{
    number_from_here(s);
    s.level_start_ply = 0;
}

void carry_game_count(cLOOPSTATE& s, int plies)
{
    if (plies == s.first_ply) number_from_here(s);
    else s.plies_before_record = plies;
}

void sync_level_clock(cLOOPSTATE& s)
{
    if (s.level_base == 0) return;
    const int per_control = sat_mul(2, s.level_moves);
    if (per_control <= 0) {
        s.moves_remaining = per_control;   // sudden death keeps no count
        return;
    }
    // taken back past "level": the control has not begun, a whole one is left
    const std::int64_t played = std::max(game_plies(s) - s.level_start_ply, 0);
    s.moves_remaining = static_cast<int>(per_control - played % per_control);
}

void coord_text(const cMOVE& m, char* out)
{
    out[0] = static_cast<char>('a' + (m.from & 7));
    out[1] = static_cast<char>('8' - (m.from >> 4));
    out[2] = static_cast<char>('a' + (m.to & 7));
    out[3] = static_cast<char>('8' - (m.to >> 4));
    out[4] = 0;
}

static const char* promotion_letter(int type)
{
    switch (type) {
    case mt_capture_q:
    case mt_push_q: return "q";
    case mt_capture_r:
    case mt_push_r: return "r";
    case mt_capture_b:
    case mt_push_b: return "b";
    case mt_capture_n:
    case mt_push_n: return "n";
    default: return "";
    }
}

// This move's budget and overtime from the clock mode. In the level modes
// `max_time` is the engine's clock and keeps what the budget leaves; budget and
// overtime together stay clock_reserve below the clock (and move_latency more
// for every further own move before a move-count control), so that neither the
// last move before a control nor a nearly empty clock can lose on time. An
// interface's fixed time per move ("st") is a limit it enforces too, so the
// budget keeps the same reserve there (at most half the time).
static void budget(cLOOPSTATE& s, tick_t& reg_time, tick_t& ovr_time)
{
    reg_time = s.max_time;
    ovr_time = 0;
    if (s.level_base == 0) {
        if (s.xboard && s.max_time < fixed_depth_time)
            reg_time = std::max<tick_t>(s.max_time - clock_reserve, s.max_time / 2);
        return;
    }
    const tick_t clock = s.max_time;
    tick_t usable = std::max<tick_t>(clock - clock_reserve, 0);
    if (s.level_moves != 0) {
        // With no own move left in the count (the count out of step with the
        // game), budget as for the last one.
        const tick_t own = std::max<tick_t>((static_cast<tick_t>(side) + s.moves_remaining) / 2, 1);
        usable = std::max<tick_t>(usable - move_latency * (own - 1), 0);
        reg_time = std::clamp<tick_t>(clock / own, 0, usable);
        s.max_time = clock - reg_time;
    } else {
        const tick_t adjusted = clock + (clock - s.opponents_time) / 3;
        reg_time = std::clamp<tick_t>(adjusted / sudden_death_divisor, 0, usable);
        s.max_time = adjusted - reg_time;
    }
    ovr_time = std::clamp<tick_t>(s.max_time / 2, 0, usable - reg_time);
}

bool engine_turn(cLOOPSTATE& s)
{
    // 0. A game that has filled the history ends here: no search would fit.
    if (board.hist.count > game_move_limit) {
        std::puts("1/2-1/2 {Game too long}");
        s.computer_side = side_ended;
        return true;
    }

    // 1. Book: the book's text goes into the input line, which s2move reads.
    if (s.use_book && board.hist.count <= book_ply_limit) {
        GetBookM(s.input_line);
        if (s.input_line[0] && s2move(s.input_line, s.loop_move)) {
            board.domove(&s.loop_move);
            std::printf("move %s\n", s.input_line);
            std::fflush(stdout);
            after_move();
            return true;
        }
    }

    // 2. Budget, in ticks.
    tick_t reg_time = 0;
    tick_t ovr_time = 0;
    budget(s, reg_time, ovr_time);

    // 3. Log.
    logfile << "max_time = " << s.max_time << " reg_time = " << reg_time
            << " ovr_time = " << ovr_time << " opponents time = " << s.opponents_time
            << " moves_remaining = " << s.moves_remaining << std::endl;

    // 4. Search.
    s.loop_move = think(reg_time, ovr_time, s.search_depth, nullptr);

    // 5. No move: mated or stalemated.
    if (s.loop_move.to == no_square) {
        if (board.incheck())
            std::puts(side == c_white ? "0-1 {Black mates}" : "1-0 {White mates}");
        else
            std::puts("1/2-1/2 {Stalemate}");
        s.computer_side = side_ended;
        return true;
    }

    const int score = s.loop_move.score;
    // A search stopped before any root move finished has no score to judge by.
    const bool may_concede = 10 * static_cast<tick_t>(s.moves_remaining) < s.opponents_time
        && root_moves_finished > 0;

    // 6. Resignation.
    if (score < resign_score && may_concede) {
        std::puts(s.computer_side == c_white ? "0-1 {White resigns}" : "1-0 {Black resigns}");
        s.computer_side = side_ended;
        return true;
    }

    // 7. Draw offer; the game goes on.
    if (score >= resign_score && score <= draw_offer_max && may_concede
        && board.hist.count > draw_offer_history && score_drift(score) <= drift_limit) {
        std::puts("offer draw");
        std::fflush(stdout);
    }

    // 8. The move line: four coordinate characters, and the piece of a
    //    promotion, without which an interface would take it for another move.
    coord_text(s.loop_move, s.input_line);
    std::strcat(s.input_line, promotion_letter(s.loop_move.type));
    std::printf("move %s\n", s.input_line);
    std::fflush(stdout);

    // 9. Make it.
    if (!board.domove(&s.loop_move)) {
        std::printf("error - bad move from search ... aborting\n");
        std::fflush(stdout);
        logfile << "bad move recieved from think()";
        return false;
    }

    // 10. Results after the move. The level clock follows the game's moves
    //     (sync_level_clock at the loop's next turn).
    if (score == mate_in_one) {
        std::puts(side == c_white ? "0-1 {Black mates}" : "1-0 {White mates}");
        s.computer_side = side_ended;
    } else if (fifty >= move50) {
        std::puts("1/2-1/2 {Draw by 50 move rule}");
        s.computer_side = side_ended;
    } else if (is_repetition(rep_twofold)) {
        std::puts("1/2-1/2 {Draw by repetition}");
        s.computer_side = side_ended;
    } else if (board.hist.count > game_move_limit) {
        // the opponent's next move would be refused: end the game now
        std::puts("1/2-1/2 {Game too long}");
        s.computer_side = side_ended;
    }
    after_move();
    return true;
}
