// The command loop: one loop for the console and the xboard/winboard protocol.
#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/frontend.h"
#include "frontend/log.h"
#include "frontend/testbench.h"
#include "search/search.h"

namespace {

using handler = bool (*)(cLOOPSTATE& s, const char* args);

const char* const help_text[] = {
    "help - displays this list",
    "new - game",
    "black - computer plays black",
    "white - computer plays white",
    "go - computer plays side to move",
    "force - computer off",
    "bye - quit program",
    "quit - quit program",
    "display - board",
    "hint - gives idea of best move",
    "list - legal moves",
    "say - displays board after each turn with extra search info",
    "nosay - stop output of board and extra info",
    "undo - take back one move",
    "remove - go back 1 full turn [2 moves]",
    "st m - set milliseconds for ZORQ to 'think'",
    "sd d - set 'moves ahead' ZORQ should search",
    "setboard fen - set board to FEN string",
    "fen - display fen string",
    "flip - exchange positions",
    "phash kbytes - set pawn hash",
    "hash kbytes - set hash size",
    nullptr,
};

const char* const protover_features[] = {
    "feature setboard=1", "feature reuse=0",  "feature colors=1",
    "feature pause=0",    "feature sigint=0", "feature sigterm=0",
    "feature time=1",     "feature analyze=1", "feature done=1",
};

// Prints a line as read, with a line end when the line (one of the full
// line_max characters, or the last line of the input) came without one.
void print_line(const char* prefix, const char* line)
{
    const std::size_t n = std::strlen(line);
    std::printf("%s%s%s", prefix, line, (n && line[n - 1] == '\n') ? "" : "\n");
}

// Handing the move to the other colour without a move: the records of the game
// so far were made by alternating sides, and taking one back after the switch
// would restore it with the wrong side to move, so the game record starts
// afresh from the position (the fifty-move count kept); the set-up also drops
// the e.p. square, which belongs to the colour no longer to move. Without an
// e.p. square the key comes out complemented, as the switch alone leaves it.
// The game's move count goes on across the new record (carry_game_count).
void switch_side(cLOOPSTATE& s, int new_side)
{
    const int keep_fifty = fifty;
    const int plies = game_plies(s);
    side = new_side;
    xside = 1 - new_side;
    board.buildepd(buffer);
    board.setup(buffer);
    fifty = keep_fifty;
    tree.gen();
    carry_game_count(s, plies);
}

// "white"/"black": the engine takes the other colour, and the named side is
// to move. An interface sends them in pairs around its clock lines, mostly
// without any change, so the switch waits until the position is next used and
// a pair that cancels leaves the game as it was.
bool request_side(cLOOPSTATE& s, int new_side)
{
    if (s.side_request == no_side_request) s.side_before_request = s.computer_side;
    s.side_request = new_side == side ? no_side_request : new_side;
    s.computer_side = 1 - new_side;
    return true;
}

// The side to move once a waiting request is settled.
int side_on_move(const cLOOPSTATE& s)
{
    return s.side_request == no_side_request ? side : s.side_request;
}

// A side in check cannot hand over the move (its king could then be taken):
// the request is refused and the engine keeps the colour it had.
void settle_side(cLOOPSTATE& s)
{
    if (s.side_request == no_side_request) return;
    const int wanted = s.side_request;
    s.side_request = no_side_request;
    if (board.incheck()) {
        std::printf("Error (side to move is in check): %s\n", wanted == c_white ? "white" : "black");
        s.computer_side = s.side_before_request;
        return;
    }
    switch_side(s, wanted);
}

// One field of "level" that must not be negative. False when it is
// (a minus sign counts, "-0" included); `read` says whether a number was there.
bool level_field(const char*& p, int& target, bool& read)
{
    const char* q = p;
    while (*q == ' ' || *q == '\t') ++q;
    if (*q == '-') return false;
    read = scan_int_capped(p, target);
    return true;
}

// "level MPS BASE INC": the base may come as minutes:seconds, which the
// protocol sends for a base under a whole number of minutes. As with sscanf
// a field that is not there leaves its value; a negative field, or a seconds
// part that is no number, is refused and changes nothing. False when refused.
bool read_level(cLOOPSTATE& s, const char* p)
{
    int moves = s.level_moves, base = s.level_base, increment = s.level_increment;
    bool read = false;
    if (!level_field(p, moves, read)) return false;
    if (read) {
        if (!level_field(p, base, read)) return false;
        if (read && *p == ':') {
            int seconds = 0;
            const char* q = p + 1;
            if (!(*q >= '0' && *q <= '9') || !scan_int_capped(q, seconds)) return false;
            base = sat_add(sat_mul(base, 60), seconds);
            p = q;
        }
        if (read && !level_field(p, increment, read)) return false;
    }
    s.level_moves = moves;
    s.level_base = base;
    s.level_increment = increment;
    return true;
}

// The command table, in the order the words are tried.
struct command {
    const char* word;
    handler run;
};

const command commands[] = {
    { "analyze",
      [](cLOOPSTATE& s, const char*) {
          s.loop_move = think(s.max_time, 0, s.search_depth, nullptr);
          return true;
      } },
    { "xboard",
      [](cLOOPSTATE& s, const char*) {
          s.xboard = true;
          std::printf("feature done=0\n\n");
          return true;
      } },
    { "protover",
      [](cLOOPSTATE& s, const char* p) {
          scan_int(p, s.command_number);
          for (const char* f : protover_features) std::puts(f);
          return true;
      } },
    { "new",
      [](cLOOPSTATE& s, const char*) {
          board.setup(start_fen);
          tree.gen();
          start_game_count(s);
          s.computer_side = c_black;
          logfile << "\n" << std::flush << "**** NEW GAME ****\n" << std::flush;
          return true;
      } },
    { "quit", [](cLOOPSTATE&, const char*) -> bool { std::exit(0); } },
    // Under the protocol "exit" leaves analyze mode, which here ends with its
    // one search, so there is nothing left to do; at the console it quits.
    { "exit",
      [](cLOOPSTATE& s, const char*) -> bool {
          if (s.xboard) return true;
          std::exit(0);
      } },
    { "force",
      [](cLOOPSTATE& s, const char*) {
          s.computer_side = side_none;
          return true;
      } },
    { "white", [](cLOOPSTATE& s, const char*) { return request_side(s, c_white); } },
    { "black", [](cLOOPSTATE& s, const char*) { return request_side(s, c_black); } },
    { "st",
      [](cLOOPSTATE& s, const char* p) {
          // The protocol's "st" is whole seconds per move; at the console the
          // number is doubled, as the help line's milliseconds go.
          int v = 0;
          const char* q = p;
          if (scan_int_capped(q, v) && v < 0) {
              std::puts("enter time of 0 or more");
              return true;
          }
          if (s.xboard) {
              if (scan_int_capped(p, v)) s.max_time = sat_mul(v, 1000);
          } else {
              if (scan_int_capped(p, v)) s.max_time = v;
              s.max_time = std::clamp<tick_t>(2 * s.max_time, INT_MIN, INT_MAX);
          }
          s.level_base = 0;
          s.search_depth = default_idepth;
          return true;
      } },
    { "level",
      [](cLOOPSTATE& s, const char* p) {
          if (!read_level(s, p)) {
              std::puts("enter level as moves, base and increment of 0 or more");
              return true;
          }
          // before the game's first move the count begins with the game,
          // which a set-up with Black to move begins a half-move early
          const int now = game_plies(s);
          s.level_start_ply = now == s.first_ply ? 0 : now;
          sync_level_clock(s);
          s.search_depth = default_idepth;
          return true;
      } },
    { "sd",
      [](cLOOPSTATE& s, const char* p) {
          // Without a number the current depth is read, and so lowered by
          // one. Table entries store the depth in 8 bits, and the move lists
          // and history hold 60 plies above the game.
          int depth = s.search_depth;
          scan_int(p, depth);
          if (depth < 0 || depth > diag_depth_max) {
              std::printf("enter depth from 0 to %d\n", diag_depth_max);
              return true;
          }
          s.search_depth = depth - 1;
          s.max_time = fixed_depth_time;
          s.level_base = 0;
          return true;
      } },
    { "help",
      [](cLOOPSTATE&, const char*) {
          for (const char* const* h = help_text; *h; ++h) std::puts(*h);
          return true;
      } },
    { "time",
      [](cLOOPSTATE& s, const char* p) {
          // An interface sends its clock before every move, also under "st"
          // and "sd": there the budget of each move is the fixed time or
          // depth, which the clock must not replace (the engine would spend
          // its whole clock on one move).
          if (s.xboard && s.level_base == 0) return true;
          // centiseconds from the interface, ticks inside; a clock that ran
          // out below zero (nobody called the flag) is an empty one
          int v = 0;
          if (scan_int_capped(p, v)) s.max_time = sat_mul(std::max(v, 0), 10);
          s.search_depth = default_idepth;
          return true;
      } },
    { "otim",
      [](cLOOPSTATE& s, const char* p) {
          int v = 0;
          if (scan_int_capped(p, v)) s.opponents_time = sat_mul(std::max(v, 0), 10);
          return true;
      } },
    { "go",
      [](cLOOPSTATE& s, const char*) {
          s.computer_side = side;
          return true;
      } },
    { "hint",
      [](cLOOPSTATE& s, const char*) {
          s.loop_move = think(s.max_time, 0, s.search_depth, nullptr);
          if (s.loop_move.to != no_square) {
              char text[8];
              coord_text(s.loop_move, text);
              std::printf("Hint: %s\n", text);
          }
          return true;
      } },
    { "undo",
      [](cLOOPSTATE&, const char*) {
          cmd_undo();
          return true;
      } },
    { "remove",
      [](cLOOPSTATE&, const char*) {
          cmd_remove();
          return true;
      } },
    { "post", [](cLOOPSTATE&, const char*) { return true; } },
    { "nopost", [](cLOOPSTATE&, const char*) { return true; } },
    { "say",
      [](cLOOPSTATE&, const char*) {
          post = 2;
          return true;
      } },
    { "nosay",
      [](cLOOPSTATE&, const char*) {
          post = 0;
          return true;
      } },
    { "book",
      [](cLOOPSTATE& s, const char*) {
          s.use_book = true;
          return true;
      } },
    { "nobook",
      [](cLOOPSTATE& s, const char*) {
          s.use_book = false;
          return true;
      } },
    { "setboard",
      [](cLOOPSTATE& s, const char* p) {
          if (cmd_setboard(p)) start_game_count(s);
          return true;
      } },
    { "fen",
      [](cLOOPSTATE&, const char*) {
          cmd_fen();
          return true;
      } },
    { "flip",
      [](cLOOPSTATE& s, const char*) {
          const int plies = game_plies(s);   // the game goes on, mirrored
          cmd_flip();
          carry_game_count(s, plies);
          return true;
      } },
    { "eval",
      [](cLOOPSTATE&, const char*) {
          cmd_eval();
          return true;
      } },
    { "list",
      [](cLOOPSTATE&, const char*) {
          cmd_list();
          return true;
      } },
    { "perft",
      [](cLOOPSTATE& s, const char* p) {
          scan_int(p, s.command_number);
          cmd_perft(s.command_number);
          return true;
      } },
    { "search",
      [](cLOOPSTATE& s, const char* p) {
          scan_int(p, s.command_number);
          cmd_search(s.command_number);
          return true;
      } },
    { "runsuite",
      [](cLOOPSTATE& s, const char* p) {
          // ".\tests\", the name and ".epd" must fit 256 characters
          char name[244];
          if (!scan_token(p, name, sizeof name)) {
              std::puts("enter a suite name of 1 to 243 characters");
              return true;
          }
          char path[256];
          std::snprintf(path, sizeof path, "tests/%s.epd", name);
          for (char* c = path; *c; ++c)
              if (*c == '\\') *c = '/';
          run_suite(path, s.max_time, s.search_depth);
          start_game_count(s);   // the board now holds a suite position
          return true;
      } },
    { "evalsuite",
      [](cLOOPSTATE& s, const char* p) {
          char name[line_max + 1];
          if (!scan_token(p, name, sizeof name)) {
              std::puts("enter a suite name");
              return true;
          }
          eval_suite(name);
          start_game_count(s);
          return true;
      } },
    { "display",
      [](cLOOPSTATE&, const char*) {
          board.display();
          return true;
      } },
    { "zobrist",
      [](cLOOPSTATE&, const char*) {
          cmd_zobrist();
          return true;
      } },
    { "bye", [](cLOOPSTATE&, const char*) { return false; } },
    { "hash",
      [](cLOOPSTATE& s, const char* p) {
          scan_int(p, s.command_number);
          cmd_hash(s.command_number);
          return true;
      } },
    { "phash",
      [](cLOOPSTATE& s, const char* p) {
          scan_int(p, s.command_number);
          cmd_phash(s.command_number);
          return true;
      } },
    { "computer", [](cLOOPSTATE&, const char*) { return true; } },
    { "hard", [](cLOOPSTATE&, const char*) { return true; } },
    { "easy", [](cLOOPSTATE&, const char*) { return true; } },
    { "random", [](cLOOPSTATE&, const char*) { return true; } },
    { "play",
      [](cLOOPSTATE& s, const char* p) {
          scan_int(p, s.command_number);
          if (s.command_number >= 1 && s.command_number <= 255) {
              playself(s.command_number);
              start_game_count(s);
          }
          return true;
      } },
    { "phist",
      [](cLOOPSTATE&, const char*) {
          cmd_phist();
          return true;
      } },
};

bool is_file(char c) { return c >= 'a' && c <= 'h'; }
bool is_rank(char c) { return c >= '1' && c <= '8'; }

// A line that starts with a coordinate move: look it up in the current list
// and make it.
void user_move(cLOOPSTATE& s)
{
    if (board.hist.count > game_move_limit) {
        print_line("Error (game too long): ", s.input_line);
        return;
    }
    if (!s2move(s.input_line, s.loop_move)) {
        print_line("illegal move: ", s.input_line);
        s.computer_side = side_none;
        return;
    }
    board.domove(&s.loop_move);   // a move into check is refused silently
    after_move();
}

// Commands that only set the game's settings: they leave a waiting side
// request waiting. Every other command, and a move, settles it first.
bool keeps_side_request(const char* word)
{
    static const char* const words[] = {
        "white", "black", "force",  "st",       "level", "sd",   "time", "otim",
        "post",  "nopost", "say",   "nosay",    "book",  "nobook", "computer", "hard",
        "easy",  "random", "xboard", "protover", "help",  "quit", "exit", "bye",
    };
    for (const char* w : words)
        if (std::strcmp(w, word) == 0) return true;
    return false;
}

enum class line_read { line, too_long, end_of_input };

// One whole input line into `line` (capacity line_max + 1), its line end kept.
// A longer line is read to its end and refused as a whole: run in pieces, any
// piece that began with a command word would run as a command. The length is
// the count of bytes read, so a NUL inside cannot make a long line look short.
line_read read_line(char* line)
{
    int n = 0;
    bool too_long = false;
    int c;
    while ((c = std::getchar()) != EOF) {
        if (c == '\n') {
            if (n < line_max) line[n++] = '\n';   // a line of line_max keeps none
            break;
        }
        if (n < line_max) line[n++] = static_cast<char>(c);
        else too_long = true;
    }
    line[n] = 0;
    if (too_long) return line_read::too_long;
    return n == 0 && c == EOF ? line_read::end_of_input : line_read::line;
}

} // namespace

void winboard()
{
    std::signal(SIGINT, SIG_IGN);
    // Lines the loop has not read yet must stay in the descriptor, where the
    // search's input poll sees them, not in a stdio buffer it cannot see.
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    cLOOPSTATE s;
    board.setup(start_fen);

    for (;;) {
        std::fflush(stdout);
        sync_level_clock(s);
        // the board while a side request waits would show the side unsettled
        if (post && s.side_request == no_side_request) board.display();
        if (side_on_move(s) == s.computer_side) {
            settle_side(s);
            if (!engine_turn(s)) return;
            continue;
        }
        // End of input ends the loop as "bye" does.
        const line_read r = read_line(s.input_line);
        if (r == line_read::end_of_input) return;
        if (r == line_read::too_long) {
            std::printf("Error (line too long): more than %d characters, nothing of it was run\n",
                        line_max);
            continue;
        }
        if (s.input_line[0] == '\n') continue;

        const char* args = s.input_line;
        if (!scan_token(args, s.command_word, sizeof s.command_word)) continue;   // blanks only

        const command* match = nullptr;
        for (const command& c : commands) {
            if (std::strcmp(c.word, s.command_word) == 0) {
                match = &c;
                break;
            }
        }
        if (match) {
            if (!keeps_side_request(match->word)) settle_side(s);
            if (!match->run(s, args)) return;
            continue;
        }
        const char* l = s.input_line;
        if (is_file(l[0]) && is_rank(l[1]) && is_file(l[2]) && is_rank(l[3])) {
            settle_side(s);
            user_move(s);
        } else {
            std::puts("unkown command");
        }
    }
}
