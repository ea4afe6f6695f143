// Perft, the leaf count of the legal-move tree, and the in-place form of the
// check-evasion filter.
#include "board/board.h"
#include "search/search.h"

namespace {

std::int64_t leaves(int depth)
{
    const bool check = board.incheck();
    if (depth == 0) {
        ++nodes;
        return 1;
    }
    tree.gen();
    std::int64_t count = 0;
    const int begin = tree.first[ply - 1];
    for (int i = begin; i < tree.first[ply]; ++i) {
        cMOVE* m = &tree.movestack[i];
        if (check && evasion_filter(*m)) continue;
        if (!board.domove(m)) continue;
        if (depth == 1) {
            ++nodes;
            ++count;
        } else {
            count += leaves(depth - 1);
        }
        board.unmove();
    }
    return count;
}

} // namespace

// The lists of plies ply .. ply + depth - 1 and depth more history records must
// fit: ply + depth and count + depth stay the same down the tree, so the test at
// the top decides for the whole walk.
std::optional<std::int64_t> perft(int depth)
{
    if (depth < 0) depth = 0;
    if (ply + depth > max_lists || board.hist.count + depth > max_hist) return std::nullopt;
    return leaves(depth);
}

int evasion_filter_inplace()
{
    const bool check = board.incheck();
    const int begin = tree.first[ply - 1];
    int end = tree.first[ply];
    for (int i = begin; i < end;) {
        cMOVE* m = &tree.movestack[i];
        if ((check && evasion_filter(*m)) || !board.domove(m)) {
            *m = tree.movestack[--end];
            continue;
        }
        board.unmove();
        ++i;
    }
    tree.first[ply] = end;
    return end - begin;
}
