#!/usr/bin/env bash
# CPU cost of the game's display at each picture scale, beside its floor.
#
#   bench/display_cost.sh [SCALE...]        (default: 1 2 4; needs build/)
#
# For each scale, in one run: the game playing a long level (barrels rolling,
# 60 frames a second) on one Xvfb, and `kegton-floor flip` presenting 60 full
# pages a second at the same scale on another; both get the ALSA null device.
# Prints CPU as a share of one core for each program and its X server,
# min/median/max of three 15-second windows. Scales 1 and 2 run on a
# 1920x1080 desktop, 4 on 3840x2160.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
scales=${*:-1 2 4}
window=${WINDOW_SECONDS:-15}
tmp=$(mktemp -d /tmp/kegton-cost.XXXXXX)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$tmp"; }
trap cleanup EXIT

mkdir -p "$tmp/home" "$tmp/list"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$tmp/home/.asoundrc"
printf '[sound]\nalsa_fragsize = 441\n' > "$tmp/home/.allegrorc"
# A level that keeps rolling: 99 barrels a second apart, none routed home.
sed -e 's/^START0=.*\r$/START0=X3,Y4,F60,D60,B99,A8,;\r/' -e 's/^END4=.*\r$/END4=X3,Y12,F30000,D700,B1,A1,;\r/' \
    "$root/data/lists/DEFLEVS/LEVEL01.KGT" > "$tmp/list/LEVEL01.KGT"
printf '1 1 Rolling\r\nDone.\r\n' > "$tmp/list/CONTROL.TXT"
printf 'DATA CONTROL.TXT CONTROL\nDATA LEVEL01.KGT LEVEL01\n' > "$tmp/list/manifest.txt"

free_display() {
    local n
    for n in $(seq 200 300); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { echo "$n"; return; }
    done
}
start_xvfb() { # size -> sets XD (display) and XPID
    local n
    n=$(free_display)
    Xvfb ":$n" -screen 0 "$1" -nolisten tcp -noreset >/dev/null 2>&1 &
    XPID=$!
    pids+=("$XPID")
    XD=":$n"
    for _ in $(seq 50); do xdpyinfo -display "$XD" >/dev/null 2>&1 && return; sleep 0.1; done
    echo "Xvfb $1 did not start" >&2
    exit 1
}
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

measure() { # label pid xpid
    local label=$1 pid=$2 xpid=$3 a b xa xb shares=() xshares=()
    for _ in 1 2 3; do
        a=$(ticks "$pid"); xa=$(ticks "$xpid")
        sleep "$window"
        b=$(ticks "$pid"); xb=$(ticks "$xpid")
        shares+=("$(awk -v d=$((b - a)) -v hz="$hz" -v w="$window" 'BEGIN { printf "%.1f", 100 * d / hz / w }')")
        xshares+=("$(awk -v d=$((xb - xa)) -v hz="$hz" -v w="$window" 'BEGIN { printf "%.1f", 100 * d / hz / w }')")
    done
    printf '%s %s %s\n' "$label" "$(printf '%s\n' "${shares[@]}" | sort -n | paste -sd/)" \
        "$(printf '%s\n' "${xshares[@]}" | sort -n | paste -sd/)" > "$tmp/$label.result"
}

printf '%-6s %-22s %-22s %-22s %-22s\n' scale "game % (min/med/max)" "its X server %" "floor %" "floor's X server %"
for s in $scales; do
    size=1920x1080x24
    [ "$s" -ge 3 ] && size=3840x2160x24
    rm -rf "$tmp/work" && mkdir -p "$tmp/work" && cp -r "$build/KDATA" "$tmp/work/KDATA"
    "$root/tools/pack_datafile.sh" "$tmp/work/KDATA/ROLLING.DAT" "$tmp/list" >/dev/null
    printf 'Rolling\r\nROLLING.DAT\r\n' > "$tmp/work/KDATA/LEVLIST.TXT"
    printf 'levlistnum=1\r\n' > "$tmp/work/KDATA/KPREFS.TXT"
    start_xvfb "$size"; gx=$XPID; gd=$XD
    start_xvfb "$size"; fx=$XPID; fd=$XD
    (cd "$tmp/work" && exec env DISPLAY="$gd" HOME="$tmp/home" KEGTON_START=game "$build/kegton" --scale "$s" >/dev/null 2>&1) &
    game=$!; pids+=("$game")
    (cd "$tmp/work" && exec env DISPLAY="$fd" HOME="$tmp/home" "$build/bench/kegton-floor" flip 600 --scale "$s" >/dev/null 2>&1) &
    floor=$!; pids+=("$floor")
    sleep 3
    # Past the level's intro with a click; the board then plays on its own.
    DISPLAY="$gd" xdotool mousemove 100 100 sleep 0.05 mousedown 1 sleep 0.15 mouseup 1
    sleep 3
    measure game "$game" "$gx" &
    m1=$!
    measure floor "$floor" "$fx" &
    m2=$!
    wait "$m1" "$m2"
    read -r _ g gxs < "$tmp/game.result"
    read -r _ f fxs < "$tmp/floor.result"
    printf '%-6s %-22s %-22s %-22s %-22s\n' "${s}x" "$g" "$gxs" "$f" "$fxs"
    kill "$game" "$floor" "$gx" "$fx" 2>/dev/null || true
    wait "$game" "$floor" "$gx" "$fx" 2>/dev/null || true
done
