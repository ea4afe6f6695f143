#!/bin/bash
# Two short games of zorq against itself under xboard on a virtual display,
# with a move-count time control. Both games must end by the rules (mate,
# stalemate, a draw rule or a resignation), never on time, by an illegal move
# or by a false claim; xboard's saved games tell.
#
# usage: xboard_match.sh ZORQ_BINARY SOURCE_DIR
set -u

zorq=$1
source_dir=$2
limit=150                      # seconds for both games, then the match is ended
time_control=(-tc 0:02 -mps 10)

source "$(dirname "$0")/xboard_common.sh"
find_tools

work=$(mktemp -d /tmp/zorq_xboard_XXXXXX)
trap 'end_session; rm -rf "$work"' EXIT

mkdir "$work/first" "$work/second"
cp "$source_dir/default.ini" "$work/first/"
cp "$source_dir/default.ini" "$work/second/"
pgn="$work/games.pgn"

# HOME keeps xboard's settings file out of the user's home.
HOME="$work" setsid xvfb-run -a "$xboard_bin" \
    -fcp "$zorq xboard" -fd "$work/first" \
    -scp "$zorq xboard" -sd "$work/second" \
    -mg 2 "${time_control[@]}" -autoCallFlag true \
    -xexit -saveSettingsOnExit false -soundProgram "" \
    -debug -nameOfDebugFile "$work/xboard.debug" \
    -sgf "$pgn" >"$work/xboard.out" 2>&1 &
session_pid=$!

if ! wait_session "$limit"; then
    echo "FAIL: the match did not end within $limit seconds"
    [ -f "$pgn" ] && cat "$pgn"
    exit 1
fi

if [ ! -s "$pgn" ]; then
    echo "FAIL: xboard saved no games"
    tail -n 40 "$work/xboard.out"
    exit 1
fi

endings=$(game_endings "$pgn")
echo "$endings"
games=0
status=0
while IFS= read -r ending; do
    [ -z "$ending" ] && continue
    games=$((games + 1))
    fault=$(ending_fault "$ending")
    if [ -n "$fault" ]; then
        echo "FAIL: game $games: $fault: $ending"
        status=1
    fi
done <<<"$endings"

if [ "$games" -ne 2 ]; then
    echo "FAIL: $games games saved, 2 expected"
    status=1
fi
if [ "$status" -ne 0 ]; then
    cat "$pgn"
    echo "--- the end of xboard's debug log:"
    tail -n 60 "$work/xboard.debug"
fi
exit "$status"
