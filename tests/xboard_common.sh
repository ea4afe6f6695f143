# Shared by the tests under xboard (sourced): the tools they need, a run in a
# session of its own that is ended by its id, and the verdict on how a game
# that xboard saved came to its end.

# Sets xboard_bin; fails, naming the package, when xboard, xvfb-run, xauth or
# one of the further TOOL:PACKAGE pairs given is missing.
find_tools() {
    xboard_bin=$(command -v xboard || true)
    if [ -z "$xboard_bin" ] && [ -x /usr/games/xboard ]; then xboard_bin=/usr/games/xboard; fi
    if [ -z "$xboard_bin" ]; then
        echo "FAIL: xboard not found; install the package xboard"
        exit 1
    fi
    local tool
    for tool in xvfb-run:xvfb xauth:xauth "$@"; do
        if ! command -v "${tool%%:*}" >/dev/null; then
            echo "FAIL: ${tool%%:*} not found; install the package ${tool##*:}"
            exit 1
        fi
    done
}

# The run started with setsid has session_pid as its session and group id:
# that names xvfb-run, the X server, xboard and the engines. The group outlives
# its leader while an engine is left, so the group is asked, then killed.
session_pid=
end_session() {
    [ -n "$session_pid" ] || return 0
    kill -TERM -- "-$session_pid" 2>/dev/null || return 0
    for _ in 1 2 3 4 5; do
        kill -0 -- "-$session_pid" 2>/dev/null || return 0
        sleep 1
    done
    kill -KILL -- "-$session_pid" 2>/dev/null
    return 0
}

# Waits up to $1 seconds for the session's leader; false while it still runs.
wait_session() {
    local waited
    for ((waited = 0; waited < $1; ++waited)); do
        kill -0 "$session_pid" 2>/dev/null || break
        sleep 1
    done
    kill -0 "$session_pid" 2>/dev/null && return 1
    wait "$session_pid"
    return 0
}

# One line per game of the PGN file $1: its result and the comment that
# stands just before it.
game_endings() {
    awk '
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
    ' "$1"
}

# Why the ending $1 is not one by the rules (mate, stalemate, a draw rule or a
# resignation, or the draw xboard gives a game that reached the length a test
# set); nothing when it is.
ending_fault() {
    local ending=$1
    if ! [[ "$ending" =~ \}\ *(1-0|0-1|1/2-1/2)\ *$ ]]; then
        echo "it has no result"
    elif echo "$ending" | grep -qiE 'on time|flag'; then
        echo "it was lost on time"
    elif echo "$ending" | grep -qiE 'time|illegal|false|forfeit|crash|disconnect|abort|exit'; then
        echo "it did not end by the rules"
    elif ! echo "$ending" | grep -qiE 'mate|resign|draw|repetition|50|fifty|material|adjudication: long game'; then
        echo "it ended in an unknown way"
    fi
}
