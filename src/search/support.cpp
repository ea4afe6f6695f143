// Shared pieces of every searcher: history heuristic and killers, the
// repetition test, the search counters and the input poll.
#include <cstdio>
#include <cstring>

#include <sys/ioctl.h>
#include <sys/select.h>

#include "search/search.h"

std::uint32_t historic[2][128][128];
int maxhist[2];
int stopsearch = 0;
tick_t st = 0;
std::int64_t nodes = 0;
std::int64_t qnodes = 0;
int qdepth = 0;
int idepth = 0;
std::int64_t fh1 = 1, fhn = 1;
int tot_1reply = 0, tot_mt_ext = 0, tot_recap_ext = 0, tot_p7_ext = 0, tot_ck_ext = 0,
    tot_nm_red = 0;
int tot_fut_cut = 0, tot_nm_fal = 0, tot_delay = 0, good_delay = 0;

// Rewards a move of `side` at `ply` that caused a cut-off and makes it the
// newest killer. The read shift grows instead of rescaling every counter.
void bump(const cMOVE* m, int bonus)
{
    std::uint32_t& h = historic[side][m->from][m->to];
    h += static_cast<std::uint32_t>(bonus);
    if ((h >> (maxhist[side] & 31)) > 128) ++maxhist[side];
    cMOVE& k1 = tree.killer1[ply];
    if (m->to != k1.to || m->from != k1.from || m->type != k1.type) {
        tree.killer2[ply] = k1;
        k1 = *m;
    }
}

void clear_historic()
{
    for (int c = 0; c < 2; ++c)
        for (int from = 0; from < 128; ++from) {
            if (!onboard(from)) continue;
            std::memset(historic[c][from], 0, sizeof historic[c][from]);
        }
    maxhist[side] = 0;
    maxhist[xside] = 0;
}

void clear_historic_full() { std::memset(historic, 0, sizeof historic); }

// Folds the read shifts into the counters, so a new search starts with the
// same ordering values and fresh headroom.
void age_historic()
{
    const int s0 = maxhist[0] & 31, s1 = maxhist[1] & 31;
    for (int from = 0; from < 128; ++from) {
        if (!onboard(from)) continue;
        for (int to = 0; to < 128; ++to) {
            if (!onboard(to)) continue;
            historic[0][from][to] >>= s0;
            historic[1][from][to] >>= s1;
        }
    }
    maxhist[side] = 0;
    maxhist[xside] = 0;
}

// Looks back over the positions with the same side to move since the last
// move that reset `fifty`. The two-fold form treats a repeat inside the search
// line as a draw at once, but needs two repeats of positions before the root.
bool is_repetition(int form)
{
    if (fifty <= 3) return false;
    const cGAMEHIST& h = board.hist;
    const int count = h.count;
    int lowest = count - fifty;
    if (lowest < 0) lowest = 0;
    int earlier = 0;
    for (int i = count - 4; i >= lowest; i -= 2) {
        if (h.entries[i].key != key) continue;
        if (form == rep_strict) return true;
        if (i > count - ply) return true;
        if (++earlier == 2) return true;
    }
    return false;
}

// A line is waiting on standard input. End of file and a closed or broken
// descriptor are not waiting input: a command file that has been read to its
// end must not stop every search.
int Bioskey()
{
    const int fd = fileno(stdin);
    if (fd < 0 || fd >= FD_SETSIZE) return 0;
    fd_set readfds;
    FD_ZERO(&readfds);
    FD_SET(fd, &readfds);
    timeval tv{ 0, 0 };
    if (select(16 > fd ? 16 : fd + 1, &readfds, nullptr, nullptr, &tv) <= 0) return 0;
    if (!FD_ISSET(fd, &readfds)) return 0;
    // Readable with nothing to read is end of file; a descriptor that cannot
    // say how much is waiting (such as /dev/null) is treated the same.
    int waiting = 0;
    if (ioctl(fd, FIONREAD, &waiting) != 0) return 0;
    return waiting > 0;
}
