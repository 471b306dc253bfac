#!/usr/bin/env bash
# The difficulty table beside the level lists is what the recorded solutions
# give today; when a level changes, regenerate it with the command below.
set -uo pipefail
replay=$1 data=$2 build=$3 tool=$4
table=$(python3 "$tool" "$replay" "$data" "$build") || exit 1
if ! diff -u "$data/lists/DIFFICULTY.md" <(echo "$table"); then
    echo "FAIL: data/lists/DIFFICULTY.md is out of date; in build/ run:"
    echo "  python3 ../tools/levels/difficulty_table.py tools/kegton-replay ../data . > ../data/lists/DIFFICULTY.md"
    exit 1
fi
echo "ok: the difficulty table is up to date"
