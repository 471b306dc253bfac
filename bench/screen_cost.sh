#!/usr/bin/env bash
# CPU cost of one screen of the game beside its two floors, in one run.
#
#   bench/screen_cost.sh SCREEN [SCALE]      (needs build/; SCALE default 1)
#
# SCREEN: title menu options level intro table name ending editor
# editor-moving. One Xvfb (no window manager) holds three windows side by
# side at the same scale: the game, brought to that screen, and the two
# floor programs, `kegton-floor flip` (60 full pages a second) and
# `kegton-floor still` (waiting on a still page), all with the ALSA null
# device. Animated screens and play are held against the flip floor, still
# screens and the idle editor against the still floor.
#
# Each of three rounds has four windows (WINDOW_SECONDS each, default 10;
# 3 s for the title and 1.2 s for the intro, which are started afresh each
# round):
# all three running, which gives the processes' figures side by side; then
# each of the three running alone while the other two are stopped
# (SIGSTOP), which gives the X server's work for it (the server's work for
# several clients at once is not the sum of each one's). Prints CPU as a
# share of one core, min/median/max of the three rounds, with the ratios of
# the medians to the floor's, and the game's peak memory. SHOT=FILE.png keeps a screenshot of the first round.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
screen=${1:?usage: screen_cost.sh SCREEN [SCALE]}
scale=${2:-1}
window=${WINDOW_SECONDS:-10}
# Three windows of 640x480 at the scale side by side, with room for the
# scale to be kept (the display lowers a scale that does not fit).
size="$((3 * 640 * scale + 64))x$((480 * scale > 1000 ? 480 * scale + 80 : 1080))x24"
tmp=$(mktemp -d /tmp/kegton-screen.XXXXXX)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -CONT "$p" 2>/dev/null || true; kill -9 "$p" 2>/dev/null || true; done
    # Reaped here, so that the shell does not report each one as killed.
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT

case $screen in
title | menu | options | level | editor-moving) floor=flip ;;
intro | table | name | ending | editor) floor=still ;;
*) echo "unknown screen $screen" >&2; exit 2 ;;
esac

mkdir -p "$tmp/home" "$tmp/work"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$tmp/home/.asoundrc"
printf '[sound]\nalsa_fragsize = 441\n' > "$tmp/home/.allegrorc"
cp -r "$build/KDATA" "$tmp/work/KDATA"
# A game started before: the first start would show how to play.
printf 'Kegton V1.0 Preferences file\r\n' > "$tmp/work/KDATA/KPREFS.TXT"
shipped=$root/tests/e2e/levels/classic01.kgt
# The end-to-end tests' helpers build the measured level list.
E2E_TMP=$tmp E2E_WORK=$tmp/work
fail() { echo "$*" >&2; exit 1; }
source "$root/tests/e2e/scratch_list.bash"

# A one-level list (MEASURED, "Measured") made current, from the shipped
# first level with its START0 and END4 lines replaced; with a third
# argument, the list has an ending picture and a table of small scores, so
# that a won game shows the ending and then asks for a name.
one_level_list() { # start end [ending]
    level_variant "$shipped" "$tmp/one.kgt" "START0=$1" "END4=$2"
    local ending=()
    if [ -n "${3:-}" ]; then
        convert -size 640x480 gradient:navy-orange -dither None -colors 32 -type Palette "BMP3:$tmp/end.bmp"
        ending=(-- "$tmp/end.bmp")
    fi
    scratch_list MEASURED '1 1 Measured\r\nAll home.\r\n' "$tmp/one.kgt" "${ending[@]}" >/dev/null
    if [ -n "${3:-}" ]; then
        local rows=() i
        for i in 1 2 3 4 5 6 7 8 9 10; do rows+=("Small$i $((11 - i)) 1"); done
        scratch_scores MEASURED Measured "${rows[@]}"
    fi
    # scratch_list leaves only the list's number in the preferences.
    printf 'Kegton V1.0 Preferences file\r\nlevlistnum=1\r\n' > "$tmp/work/KDATA/KPREFS.TXT"
}

free_display() {
    local n
    for n in $(seq 200 300); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { echo "$n"; return; }
    done
}
start_xvfb() {
    local n
    n=$(free_display)
    Xvfb ":$n" -screen 0 "$size" -nolisten tcp -noreset >/dev/null 2>&1 &
    XPID=$!
    pids+=("$XPID")
    XD=":$n"
    for _ in $(seq 50); do xdpyinfo -display "$XD" >/dev/null 2>&1 && return; sleep 0.1; done
    echo "Xvfb did not start" >&2
    exit 1
}
top_windows() { xwininfo -display "$XD" -root -children | awk '/^ +0x/ { print $1 }' | sort; }
# Starts a floor program and moves its window to column $2 (0, 1, 2).
start_floor() { # kind column; sets FLOOR_PID
    local before after id
    before=$(top_windows)
    (cd "$tmp/work" && exec env DISPLAY="$XD" HOME="$tmp/home" "$build/bench/kegton-floor" "$1" 3600 \
        --scale "$scale" >/dev/null 2>&1) &
    FLOOR_PID=$!
    pids+=("$FLOOR_PID")
    for _ in $(seq 100); do
        after=$(top_windows)
        id=$(comm -13 <(echo "$before") <(echo "$after") | head -1)
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || { echo "the $1 floor opened no window" >&2; exit 1; }
    sleep 0.5
    DISPLAY="$XD" xdotool windowmove "$id" $(($2 * (640 * scale + 32))) 0
}
# CPU time of a process in microseconds, all its threads: the scheduler's
# own count, far finer than the 10 ms clock ticks of /proc/PID/stat, which
# would blur a figure of a fraction of a per cent over a few seconds.
cpu_us() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ t += $1 } END { printf "%d", t / 1000 }'; }
share() { awk -v d="$1" -v w="$2" 'BEGIN { printf "%.2f", 100 * d / 1e6 / w }'; }
# A click at page pixel ($1, $2) of the game's window (at the screen's top
# left without a window manager).
click() {
    DISPLAY="$XD" xdotool mousemove $(($1 * scale + scale / 2)) $(($2 * scale + scale / 2)) \
        sleep 0.05 mousedown 1 sleep 0.15 mouseup 1
}

start_game() {
    (cd "$tmp/work" && exec env DISPLAY="$XD" HOME="$tmp/home" ${START:+KEGTON_START=$START} \
        "$build/kegton" ${GAME_ARGS:-} --scale "$scale" >/dev/null 2>&1) &
    GAME=$!
    pids+=("$GAME")
}

# Brings the game to the screen; called again for each window of the
# short screens.
reach_screen() {
    case $screen in
    title) start_game; sleep 1 ;;
    intro) start_game; sleep 1 ;;
    menu | options)
        start_game; sleep 4; click 600 440; sleep 2
        if [ "$screen" = options ]; then click 150 327; sleep 2; fi
        ;;
    level | table) start_game; sleep 3; click 100 100; sleep 3 ;;
    ending | name)
        start_game; sleep 3; click 100 100; sleep 2
        click 466 240; sleep 0.3; click 270 240  # the swap that routes the barrel home
        sleep 12
        if [ "$screen" = name ]; then click 320 240; sleep 3; fi
        ;;
    editor | editor-moving) start_game; sleep 3 ;;
    esac
}

START=""
case $screen in
level) one_level_list 'X3,Y4,F60,D60,B99,A8,;' 'X3,Y12,F30000,D700,B1,A1,;'; START=game ;;
table) one_level_list 'X3,Y4,F10,D60,B1,A8,;' 'X3,Y12,F3000,D700,B1,A1,;'; START=game ;;
ending | name) one_level_list 'X3,Y4,F30,D400,B1,A8,;' 'X3,Y12,F3000,D700,B1,A1,;' ending; START=game ;;
intro) START=game ;;
editor | editor-moving) START=editor ;;
esac

start_xvfb
start_floor flip 1; FLIP=$FLOOR_PID
start_floor still 2; STILL=$FLOOR_PID

short=0
[ "$screen" = title ] || [ "$screen" = intro ] && short=1
# The title lasts 15 s; the intro only 400 ticks (6.7 s), and its four
# windows must all fall before the level comes in.
[ "$short" = 1 ] && window=3
[ "$screen" = intro ] && window=1.2
mover=""
# Figures per round: all three running (the processes), then each running
# alone while the other two are stopped (the X server's work for it).
game_s=() flip_s=() still_s=() xgame_s=() xflip_s=() xstill_s=()
measure() { # seconds; sets M_GAME M_FLIP M_STILL M_X (microseconds), M_SECONDS
    local g f s x t0
    t0=$(date +%s%N)
    g=$(cpu_us "$GAME") f=$(cpu_us "$FLIP") s=$(cpu_us "$STILL") x=$(cpu_us "$XPID")
    sleep "$1"
    M_GAME=$(($(cpu_us "$GAME") - g)) M_FLIP=$(($(cpu_us "$FLIP") - f))
    M_STILL=$(($(cpu_us "$STILL") - s)) M_X=$(($(cpu_us "$XPID") - x))
    M_SECONDS=$(awk -v a="$t0" -v b="$(date +%s%N)" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
}
x_alone() { # pid to keep running; prints the X server's share meanwhile
    local others=() p
    for p in "$GAME" "$FLIP" "$STILL"; do [ "$p" = "$1" ] || others+=("$p"); done
    kill -STOP "${others[@]}"
    measure "$window"
    kill -CONT "${others[@]}"
    share "$M_X" "$M_SECONDS"
}
for round in 1 2 3; do
    if [ "$round" = 1 ] || [ "$short" = 1 ]; then
        [ -n "${GAME:-}" ] && { kill "$GAME" 2>/dev/null || true; wait "$GAME" 2>/dev/null || true; }
        reach_screen
    fi
    if [ "$screen" = editor-moving ] && [ -z "$mover" ]; then
        (while :; do for x in 100 200 300 400 500 400 300 200; do
            DISPLAY="$XD" xdotool mousemove $((x * scale)) $((240 * scale)); sleep 0.05; done; done) &
        mover=$!
        pids+=("$mover")
    fi
    kill -0 "$GAME" 2>/dev/null || { echo "the game left the screen $screen" >&2; exit 1; }
    # SHOT=FILE.png keeps a picture of the three windows as measured.
    [ "$round" = 1 ] && [ -n "${SHOT:-}" ] && xwd -root -silent -display "$XD" | convert xwd:- "$SHOT"
    measure "$window"
    game_s+=("$(share "$M_GAME" "$M_SECONDS")") flip_s+=("$(share "$M_FLIP" "$M_SECONDS")")
    still_s+=("$(share "$M_STILL" "$M_SECONDS")")
    xgame_s+=("$(x_alone "$GAME")")
    xflip_s+=("$(x_alone "$FLIP")")
    xstill_s+=("$(x_alone "$STILL")")
done
if [ -n "$mover" ]; then kill "$mover" 2>/dev/null; fi
RSS=$(awk '/VmHWM/ { print $2 }' "/proc/$GAME/status")

triple() { printf '%s\n' "$@" | sort -n | paste -sd/; }
median() { printf '%s\n' "$@" | sort -n | sed -n 2p; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
if [ "$floor" = flip ]; then fl=("${flip_s[@]}") fx=("${xflip_s[@]}"); else fl=("${still_s[@]}") fx=("${xstill_s[@]}"); fi
echo "$screen at ${scale}x, CPU % of one core, min/median/max of three rounds of ${window} s; floor: $floor"
printf '%-16s %-20s %-8s\n' "" "min/median/max" "ratio"
printf '%-16s %-20s %-8s\n' game "$(triple "${game_s[@]}")" "$(ratio "$(median "${game_s[@]}")" "$(median "${fl[@]}")")"
printf '%-16s %-20s\n' "floor flip" "$(triple "${flip_s[@]}")" "floor still" "$(triple "${still_s[@]}")"
printf '%-16s %-20s %-8s\n' "X for the game" "$(triple "${xgame_s[@]}")" "$(ratio "$(median "${xgame_s[@]}")" "$(median "${fx[@]}")")"
printf '%-16s %-20s\n' "X for flip" "$(triple "${xflip_s[@]}")" "X for still" "$(triple "${xstill_s[@]}")"
echo "game's peak memory: $((RSS / 1024)) MB"
