#!/bin/bash
# One game of zorq under xboard on a virtual display, with a move-count time
# control, in which moves are taken back early: a scripted "human" (X events
# through xdotool) plays White against zorq and retracts moves, which makes
# xboard send zorq "remove" (Retract Move) and "undo" (Backward in Edit Game).
# Then Two Machines lets zorq finish the game against a second zorq. The game
# must end by the rules: not on time, not by an illegal move or a false claim.
#
# usage: takeback_game.sh ZORQ_BINARY SOURCE_DIR
set -u

# ---- the driver: runs inside xvfb-run, so DISPLAY is set -------------------
if [ "${1:-}" = --drive ]; then
    work=$2 zorq=$3 xboard_bin=$4
    shift 4
    debug=$work/xboard.debug
    say() { echo "$*" >>"$work/driver.log"; }
    die() {
        say "HARNESS: $*"
        echo "HARNESS: $*" >"$work/harness_error"
        kill "$xboard_pid" 2>/dev/null
        exit 3
    }
    count() { grep -cE -- "$1" "$debug" 2>/dev/null || true; }
    # Waits (bounded, in seconds) until the pattern's count exceeds $2.
    wait_count() {
        local pattern=$1 before=$2 limit=$3 i n
        for ((i = 0; i < limit * 20; ++i)); do
            n=$(count "$pattern")
            [ "${n:-0}" -gt "$before" ] && return 0
            sleep 0.05
        done
        return 1
    }
    x() { xdotool "$@" 2>/dev/null; }

    HOME=$work "$xboard_bin" \
        -fcp "$zorq xboard" -fd "$work/first" \
        -scp "$zorq xboard" -sd "$work/second" \
        "$@" -autoCallFlag true \
        -xexit -saveSettingsOnExit false -soundProgram "" \
        -debug -nameOfDebugFile "$debug" \
        -sgf "$work/game.pgn" >"$work/xboard.out" 2>&1 &
    xboard_pid=$!

    board=
    for ((i = 0; i < 200; ++i)); do
        board=$(x search --onlyvisible --name '^xboard: ' | head -n 1)
        [ -n "$board" ] && grep -q '>first : level' "$debug" 2>/dev/null && break
        board=
        sleep 0.05
    done
    [ -n "$board" ] || die "no xboard window with zorq loaded"
    say "board window $board"

    engine_moves() { count '^[0-9]+ <first : move '; }
    await_reply() { # the engine's move after count $1
        wait_count '^[0-9]+ <first : move ' "$1" 30 || die "zorq did not move (${2:-})"
    }
    # Types a move into xboard's move type-in box (a key on the board opens it).
    type_move() {
        local m=$1 before box i
        before=$(count "^[0-9]+ >first : $m\$")
        x key --window "$board" "${m:0:1}"
        box=
        for ((i = 0; i < 60; ++i)); do
            box=$(x search --onlyvisible --name '^Type a move$' | head -n 1)
            [ -n "$box" ] && break
            sleep 0.05
        done
        [ -n "$box" ] || die "no move type-in box for $m"
        x type --window "$box" "${m:1}"
        x key --window "$box" Return
        wait_count "^[0-9]+ >first : $m\$" "$before" 5 || die "xboard did not take $m"
        say "played $m"
    }
    play() { # a move of ours, then zorq's reply
        local n
        n=$(engine_moves)
        type_move "$1"
        await_reply "$n" "after $1"
    }
    key_expect() { # a shortcut key and the command it must send to zorq
        local key=$1 pattern=$2 before
        before=$(count "$pattern")
        x key --window "$board" "$key"
        wait_count "$pattern" "$before" 5 || die "$key did not send /$pattern/"
        say "$key: sent /$pattern/"
    }
    retract() { key_expect ctrl+x '^[0-9]+ >first : remove$'; }
    edit_game() { key_expect ctrl+e '^[0-9]+ >first : force$'; }
    backward() { key_expect alt+Left '^[0-9]+ >first : undo$'; }
    machine_black() {
        local n
        n=$(engine_moves)
        key_expect ctrl+b '^[0-9]+ >first : go$'
        await_reply "$n" "after Machine Black"
    }

    # Every move of ours is made within White's first three, where Black can
    # neither check nor block it, so it is legal whatever zorq replied.
    play g1f3
    retract                    # back to the start
    play b1c3
    play g1f3
    retract
    retract                    # back to the start again
    play e2e3
    play g1f3
    edit_game
    backward                   # zorq's reply undone
    machine_black              # and zorq moves again
    edit_game
    backward
    backward                   # a full move undone
    type_move b1c3             # in Edit Game: given to zorq in force mode
    machine_black
    play d2d3
    retract
    # zorq takes over White and plays the game out against a second zorq.
    key_expect ctrl+t '^[0-9]+ >first : go$'
    say "two machines"

    # -sgf writes the game when it ends.
    for ((i = 0; i < 4 * ${GAME_LIMIT:-150}; ++i)); do
        [ -s "$work/game.pgn" ] && grep -qE '(1-0|0-1|1/2-1/2|\*) *$' "$work/game.pgn" && break
        kill -0 "$xboard_pid" 2>/dev/null || break
        sleep 0.25
    done
    sleep 0.5
    x key --window "$board" ctrl+q
    for ((i = 0; i < 40; ++i)); do
        kill -0 "$xboard_pid" 2>/dev/null || break
        sleep 0.25
    done
    kill "$xboard_pid" 2>/dev/null
    exit 0
fi

# ---- the test ---------------------------------------------------------------
zorq=$(realpath "$1")
source_dir=$2
limit=240                         # seconds for the whole run, then it is ended
time_control=(-tc 0:03 -mps 10)

source "$(dirname "$0")/xboard_common.sh"
find_tools xdotool:xdotool

work=$(mktemp -d /tmp/zorq_takeback_XXXXXX)
trap 'end_session; [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT

mkdir "$work/first" "$work/second"
cp "$source_dir/default.ini" "$work/first/"
cp "$source_dir/default.ini" "$work/second/"

setsid xvfb-run -a -n 177 -s "-screen 0 1024x768x24 -nolisten tcp" \
    bash "$0" --drive "$work" "$zorq" "$xboard_bin" "${time_control[@]}" \
    >"$work/run.out" 2>&1 </dev/null &
session_pid=$!

if ! wait_session "$limit"; then
    echo "FAIL: the game did not end within $limit seconds"
    [ -f "$work/game.pgn" ] && cat "$work/game.pgn"
    tail -n 20 "$work/driver.log" 2>/dev/null
    exit 1
fi

fail() {
    echo "FAIL: $*"
    [ -f "$work/game.pgn" ] && cat "$work/game.pgn"
    [ -f "$work/driver.log" ] && { echo "--- driver:"; cat "$work/driver.log"; }
    echo "--- zorq's budgets (first engine):"
    grep -E 'moves_remaining' "$work/first/log.txt" 2>/dev/null | tail -n 30
    echo "--- the end of xboard's debug log:"
    grep -E '^[0-9]+ (>|<)(first|second)' "$work/xboard.debug" 2>/dev/null \
        | grep -vE '<(first|second) *: +[0-9]+ ' | tail -n 40
    exit 1
}

[ -f "$work/harness_error" ] && fail "$(cat "$work/harness_error")"
[ -s "$work/game.pgn" ] || fail "xboard saved no game"

# zorq must have had its moves taken back, or the game tests nothing.
removes=$(grep -cE '^[0-9]+ >first : remove$' "$work/xboard.debug")
undos=$(grep -cE '^[0-9]+ >first : undo$' "$work/xboard.debug")
[ "$removes" -ge 4 ] && [ "$undos" -ge 3 ] ||
    fail "zorq got $removes remove and $undos undo commands, expected 4 and 3"

# The first game saved is the one that ended; quitting may save it again.
ending=$(game_endings "$work/game.pgn" | head -n 1)
echo "$ending (after $removes remove, $undos undo)"
fault=$(ending_fault "$ending")
[ -z "$fault" ] || fail "the game: $fault"
exit 0
