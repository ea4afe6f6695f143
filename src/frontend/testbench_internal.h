// The test bench's shared pieces: result-file names, the line loop of the two
// suite runners, and the self-play hook the tests drive.
#pragma once

#include <cstdio>

constexpr const char* tests_dir = "tests/";
constexpr const char* right_file = "tests/right.epd";
constexpr const char* wrong_file = "tests/wrong.epd";
constexpr const char* evals_file = "tests/evals.epd";

// True when `output` is the file `input` opened (same device and inode): a run
// that opened it for writing would erase what it is reading.
bool is_same_file(std::FILE* input, const char* output);

// The line loop of the suite runners: counts lines, passes over comments,
// removes a DOS carriage return, reports lines that do not fit, and keeps the
// last position the engine could hold so that the run can end on it.
class cEPDLINES {
public:
    cEPDLINES(std::FILE* in, char* buf, int cap, int max_len);

    // The next line to handle, in the buffer; false at the end of the file.
    bool next();
    int number() const { return line_number; }

    // "line N skipped: why", and the text when one is given.
    void skip(const char* why, const char* text = nullptr) const;
    // "line N: what: text", for a line that is run all the same.
    void report(const char* what, const char* text) const;
    // Checks the position setup() just built: false (with its message) when the
    // engine cannot hold it.
    bool position_held();
    // The board now holds a good position: the run may end on it.
    void remember();
    // Ends the run on a position the engine can hold.
    void finish();

private:
    std::FILE* in;
    char* buf;
    int cap;
    int max_len;
    int line_number = 0;
    bool board_good = true;
    char last_good[256];
};

// playself from another start position (tests start games near their end).
void playself_from(int games, const char* fen);
