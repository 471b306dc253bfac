#!/usr/bin/env bash
# Draws a level description's board as the game shows it, for a look:
#   tools/levels/look.sh data/lists/LEARN/LEVEL01.desc OUT.png [INPUT UPDATES]
# Run from the repository with a built build/.
set -euo pipefail
desc=$1 out=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/src"
cp "$desc" "$tmp/src/LEVEL01.desc"
printf '1 1 look\r\n' > "$tmp/src/CONTROL.TXT"
python3 tools/levels/make_levels.py "$tmp/src" "$tmp/out"
level=$PWD/$tmp/out/LEVEL01.KGT
[ -f "$level" ] || level=$tmp/out/LEVEL01.KGT
mkdir "$tmp/frames"
(cd build && ./tools/kegton-replay --frames "$tmp/frames" --every "${4:-1000000}" --max-updates "${4:-1}" "$level" ${3:+"$3"} >/dev/null)
convert "$(ls "$tmp"/frames/*.bmp | head -1)" "$out"
