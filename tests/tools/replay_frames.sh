#!/usr/bin/env bash
# kegton-replay --frames: a picture of the board every N updates and one
# after the last, drawn by the game's own frame drawing.
set -uo pipefail
replay=$1     # the kegton-replay binary
cases=$2      # tests/replay
build=$3      # folder holding the built KDATA
cd "$build" || exit 1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0

line=$("$replay" --frames "$dir" --every 100 --max-updates 250 \
       "$cases/swapping/level.kgt" "$cases/swapping/input.txt" | tail -n 1)
case "$line" in
    result=*) ;;
    *) echo "FAIL: replay printed '$line'"; failed=1 ;;
esac
got=$(cd "$dir" && ls | tr '\n' ' ')
want="frame000100.bmp frame000200.bmp frame000250.bmp "
if [ "$got" != "$want" ]; then
    echo "FAIL: pictures '$got', expected '$want'"
    failed=1
fi
for f in "$dir"/*.bmp; do
    size=$(identify -format '%wx%h' "$f" 2>/dev/null)
    mean=$(convert "$f" -format '%[fx:int(mean*255)]' info: 2>/dev/null)
    if [ "$size" != 640x480 ] || [ "${mean:-0}" -lt 10 ]; then
        echo "FAIL: $(basename "$f") is $size with mean $mean, not a board"
        failed=1
    fi
done
[ $failed = 0 ] && echo "ok: $got"
exit $failed
