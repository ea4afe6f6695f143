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

xboard_bin=$(command -v xboard || true)
if [ -z "$xboard_bin" ] && [ -x /usr/games/xboard ]; then xboard_bin=/usr/games/xboard; fi
if [ -z "$xboard_bin" ]; then
    echo "FAIL: xboard not found; install the package xboard"
    exit 1
fi
for tool in xvfb-run:xvfb xauth:xauth; do
    if ! command -v "${tool%%:*}" >/dev/null; then
        echo "FAIL: ${tool%%:*} not found; install the package ${tool##*:}"
        exit 1
    fi
done

work=$(mktemp -d /tmp/zorq_xboard_XXXXXX)
match_pid=

# The match runs in its own session: its id names the whole group (xvfb-run,
# the X server, xboard and both engines), which is ended by that id.
end_match() {
    if [ -n "$match_pid" ] && kill -0 "$match_pid" 2>/dev/null; then
        kill -TERM -- "-$match_pid" 2>/dev/null
        for _ in 1 2 3 4 5; do
            kill -0 "$match_pid" 2>/dev/null || break
            sleep 1
        done
        kill -KILL -- "-$match_pid" 2>/dev/null
    fi
}
trap 'end_match; rm -rf "$work"' EXIT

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
match_pid=$!

for ((waited = 0; waited < limit; ++waited)); do
    kill -0 "$match_pid" 2>/dev/null || break
    sleep 1
done
if kill -0 "$match_pid" 2>/dev/null; then
    echo "FAIL: the match did not end within $limit seconds"
    [ -f "$pgn" ] && cat "$pgn"
    exit 1
fi
wait "$match_pid"

if [ ! -s "$pgn" ]; then
    echo "FAIL: xboard saved no games"
    tail -n 40 "$work/xboard.out"
    exit 1
fi

# Per game: the result and the comment that stands just before it.
endings=$(awk '
    function flush() {
        if (game == "") return
        if (match(game, /\{[^}]*\} *(1-0|0-1|1\/2-1\/2|\*) *$/))
            print substr(game, RSTART, RLENGTH)
        else
            print "no termination: " substr(game, length(game) - 60)
        game = ""
    }
    /^\[Event / { flush(); next }
    /^\[/ { next }
    { game = game " " $0 }
    END { flush() }
' "$pgn")

echo "$endings"
games=0
status=0
while IFS= read -r ending; do
    [ -z "$ending" ] && continue
    games=$((games + 1))
    if ! [[ "$ending" =~ \}\ *(1-0|0-1|1/2-1/2)\ *$ ]]; then
        echo "FAIL: game $games has no result: $ending"
        status=1
    elif echo "$ending" | grep -qiE 'time|illegal|false|forfeit|crash|disconnect|abort|exit'; then
        echo "FAIL: game $games did not end by the rules: $ending"
        status=1
    elif ! echo "$ending" | grep -qiE 'mate|resign|draw|repetition|50|fifty|material'; then
        echo "FAIL: game $games ended in an unknown way: $ending"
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
