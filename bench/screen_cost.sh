#!/usr/bin/env bash
# CPU cost of one screen of the game beside its floor, in one run.
#
#   bench/screen_cost.sh SCREEN [SCALE]      (needs build/; SCALE default 1)
#
# SCREEN: title menu options level intro table name ending editor
# editor-moving. The game is brought to that screen on one Xvfb (no window
# manager, the ALSA null device) while `kegton-floor` runs on another at the
# same scale: `flip` (60 full pages a second) beside animated screens and
# play, `still` (waiting on a still page) beside still screens and the idle
# editor. Prints, for the game and the floor, CPU as a share of one core,
# min/median/max of three windows (WINDOW_SECONDS, default 15; the title and
# the intro last a few seconds, so each of their windows is 4 s of a fresh
# start), the X servers likewise, and the ratios of the medians.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
screen=${1:?usage: screen_cost.sh SCREEN [SCALE]}
scale=${2:-1}
window=${WINDOW_SECONDS:-15}
size=1920x1080x24
[ "$scale" -ge 3 ] && size=3840x2160x24
tmp=$(mktemp -d /tmp/kegton-screen.XXXXXX)
pids=()
cleanup() { for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done; rm -rf "$tmp"; }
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
shipped=$root/data/lists/DEFLEVS/LEVEL01.KGT

# A one-level list made current, from the shipped first level with its
# START0 and END4 lines replaced.
one_level_list() { # start end
    mkdir -p "$tmp/list"
    sed -e "s/^START0=.*\r\$/START0=$1\r/" -e "s/^END4=.*\r\$/END4=$2\r/" "$shipped" > "$tmp/list/LEVEL01.KGT"
    printf '1 1 Measured\r\nAll home.\r\n' > "$tmp/list/CONTROL.TXT"
    printf 'DATA CONTROL.TXT CONTROL\nDATA LEVEL01.KGT LEVEL01\n' > "$tmp/list/manifest.txt"
    "$root/tools/pack_datafile.sh" "$tmp/work/KDATA/MEASURED.DAT" "$tmp/list" >/dev/null
    printf 'Measured\r\nMEASURED.DAT\r\n' > "$tmp/work/KDATA/LEVLIST.TXT"
    printf 'levlistnum=1\r\n' > "$tmp/work/KDATA/KPREFS.TXT"
}

free_display() {
    local n
    for n in $(seq 200 300); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { echo "$n"; return; }
    done
}
start_xvfb() { # sets XD and XPID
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
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
share() { awk -v d="$1" -v hz="$(getconf CLK_TCK)" -v w="$2" 'BEGIN { printf "%.1f", 100 * d / hz / w }'; }
# A click at page pixel ($1, $2) of the game's window (at the screen's top
# left without a window manager).
click() {
    DISPLAY="$GD" xdotool mousemove $(($1 * scale + scale / 2)) $(($2 * scale + scale / 2)) \
        sleep 0.05 mousedown 1 sleep 0.15 mouseup 1
}

start_game() {
    (cd "$tmp/work" && exec env DISPLAY="$GD" HOME="$tmp/home" ${START:+KEGTON_START=$START} \
        "$build/kegton" --scale "$scale" >/dev/null 2>&1) &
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
ending | name) one_level_list 'X3,Y4,F30,D400,B1,A8,;' 'X3,Y12,F3000,D700,B1,A1,;'; START=game ;;
intro) START=game ;;
editor | editor-moving) START=editor ;;
esac

start_xvfb; GD=$XD; GX=$XPID
start_xvfb; FD=$XD; FX=$XPID
(cd "$tmp/work" && exec env DISPLAY="$FD" HOME="$tmp/home" "$build/bench/kegton-floor" "$floor" 3600 --scale "$scale" \
    >/dev/null 2>&1) &
FLOOR=$!
pids+=("$FLOOR")

short=0
[ "$screen" = title ] || [ "$screen" = intro ] && short=1
[ "$short" = 1 ] && window=4
mover=""
game_shares=() gx_shares=() floor_shares=() fx_shares=()
for w in 1 2 3; do
    if [ "$w" = 1 ] || [ "$short" = 1 ]; then
        [ -n "${GAME:-}" ] && { kill "$GAME" 2>/dev/null || true; wait "$GAME" 2>/dev/null || true; }
        reach_screen
    fi
    if [ "$screen" = editor-moving ] && [ -z "$mover" ]; then
        (while :; do for x in 100 200 300 400 500 400 300 200; do
            DISPLAY="$GD" xdotool mousemove $((x * scale)) $((240 * scale)); sleep 0.05; done; done) &
        mover=$!
        pids+=("$mover")
    fi
    kill -0 "$GAME" 2>/dev/null || { echo "the game left the screen $screen" >&2; exit 1; }
    g=$(ticks "$GAME") gx=$(ticks "$GX") f=$(ticks "$FLOOR") fx=$(ticks "$FX")
    sleep "$window"
    game_shares+=("$(share $(($(ticks "$GAME") - g)) "$window")")
    gx_shares+=("$(share $(($(ticks "$GX") - gx)) "$window")")
    floor_shares+=("$(share $(($(ticks "$FLOOR") - f)) "$window")")
    fx_shares+=("$(share $(($(ticks "$FX") - fx)) "$window")")
done
if [ -n "$mover" ]; then kill "$mover" 2>/dev/null; fi
RSS=$(awk '/VmHWM/ { print $2 }' "/proc/$GAME/status")

triple() { printf '%s\n' "$@" | sort -n | paste -sd/; }
median() { printf '%s\n' "$@" | sort -n | sed -n 2p; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
printf '%-14s %-5s %-16s %-16s %-18s %-16s %-10s %-10s %s\n' screen scale "game %" "game X %" "floor ($floor) %" "floor X %" "game/floor" "X/floor X" "peak MB"
printf '%-14s %-5s %-16s %-16s %-18s %-16s %-10s %-10s %s\n' "$screen" "${scale}x" \
    "$(triple "${game_shares[@]}")" "$(triple "${gx_shares[@]}")" "$(triple "${floor_shares[@]}")" "$(triple "${fx_shares[@]}")" \
    "$(ratio "$(median "${game_shares[@]}")" "$(median "${floor_shares[@]}")")" \
    "$(ratio "$(median "${gx_shares[@]}")" "$(median "${fx_shares[@]}")")" "$((RSS / 1024))"
