#!/bin/bash
# Games of zorq against itself under xboard on a virtual display, with a
# move-count time control. Every game must end by the rules (mate,
# stalemate, a draw rule or a resignation), never on time, by an illegal move
# or by a false claim; xboard's saved games tell.
#
# usage: xboard_match.sh ZORQ_BINARY SOURCE_DIR [FEN]
#
# Without a FEN: two short games from the start position, 10 moves in 2 s.
# With one: one game from that position, 10 moves in 10 s, of at most 50
# moves. There the first
# engine (White) must also never begin a move of its own, after its first
# three, with less than 0.15 s on its clock: xboard numbers a game set up with
# Black to move from a half-move before, and a move count that disagrees
# spends a whole control on one move.
set -u

zorq=$(realpath "$1")          # the engines run in directories of their own
source_dir=$2
position=${3:-}
if [ -z "$position" ]; then
    games=2
    limit=150                  # seconds for the match, then it is ended
    time_control=(-tc 0:02 -mps 10)
else
    games=1
    limit=300
    # xboard ends the game as a draw after 50 moves: White has met five
    # controls by then
    time_control=(-tc 0:10 -mps 10 -adjudicateDrawMoves 50)
fi
min_clock=15                   # centiseconds, as xboard's "time" gives them
free_moves=3

source "$(dirname "$0")/xboard_common.sh"
find_tools

work=$(mktemp -d /tmp/zorq_xboard_XXXXXX)
trap 'end_session; rm -rf "$work"' EXIT

mkdir "$work/first" "$work/second"
cp "$source_dir/default.ini" "$work/first/"
cp "$source_dir/default.ini" "$work/second/"
pgn="$work/games.pgn"

first_engine="$zorq xboard"
load=()
if [ -n "$position" ]; then
    echo "$position" >"$work/position.fen"
    load=(-lpf "$work/position.fen" -lpi 1)
    # xboard restarts the first engine when it loads the position (the engine
    # asks not to be reused) and sends it the position at once. Should that
    # engine's feature list arrive while xboard still waits for the second
    # engine's, xboard stops waiting and gives the second engine the position
    # in protocol 1's edit form, which zorq does not read. The first engine
    # starting half a second late keeps its list after the second's.
    printf '#!/bin/sh\nsleep 0.5\nexec "%s" xboard\n' "$zorq" >"$work/first.sh"
    chmod +x "$work/first.sh"
    first_engine="$work/first.sh"
fi

# HOME keeps xboard's settings file out of the user's home.
HOME="$work" setsid xvfb-run -a "$xboard_bin" \
    -fcp "$first_engine" -fd "$work/first" \
    -scp "$zorq xboard" -sd "$work/second" \
    "${load[@]}" -mg "$games" "${time_control[@]}" -autoCallFlag true \
    -xexit -saveSettingsOnExit false -soundProgram "" \
    -debug -nameOfDebugFile "$work/xboard.debug" \
    -sgf "$pgn" >"$work/xboard.out" 2>&1 &
session_pid=$!

if ! wait_session "$limit"; then
    echo "FAIL: the match did not end within $limit seconds"
    [ -f "$pgn" ] && cat "$pgn"
    echo "--- the end of xboard's debug log:"
    tail -n 40 "$work/xboard.debug" 2>/dev/null
    exit 1
fi

if [ ! -s "$pgn" ]; then
    echo "FAIL: xboard saved no games"
    tail -n 40 "$work/xboard.out"
    exit 1
fi

endings=$(game_endings "$pgn")
echo "$endings"
saved=0
status=0
while IFS= read -r ending; do
    [ -z "$ending" ] && continue
    saved=$((saved + 1))
    fault=$(ending_fault "$ending")
    if [ -n "$fault" ]; then
        echo "FAIL: game $saved: $fault: $ending"
        status=1
    fi
done <<<"$endings"

if [ "$saved" -ne "$games" ]; then
    echo "FAIL: $saved games saved, $games expected"
    status=1
fi

if [ -n "$position" ]; then
    clocks=$(grep -aE '^[0-9]+ >first : time -?[0-9]+$' "$work/xboard.debug" | awk '{ print $NF }')
    echo "the first engine's clock at its moves (centiseconds):" $clocks
    low=$(echo "$clocks" | awk -v skip="$free_moves" -v min="$min_clock" \
        'NR > skip && $1 < min { printf "move %d: %s; ", NR, $1 }')
    if [ -z "$clocks" ]; then
        echo "FAIL: xboard sent the first engine no clock"
        status=1
    elif [ -n "$low" ]; then
        echo "FAIL: the first engine began moves with under $min_clock centiseconds: $low"
        status=1
    fi
fi
if [ "$status" -ne 0 ]; then
    cat "$pgn"
    echo "--- the end of xboard's debug log:"
    tail -n 60 "$work/xboard.debug"
fi
exit "$status"
