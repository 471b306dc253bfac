#!/usr/bin/env bash
# Every shipped level is won by its recorded input, replayed through the
# game's own logic from the built datafile (the list's object, as a game
# loads it).
set -uo pipefail
replay=$1     # the kegton-replay binary
data=$2       # the project's data/ folder
build=$3      # folder holding the built KDATA
cd "$build" || exit 1
failed=0
for input in "$data"/lists/*/LEVEL*.WIN; do
    list=$(basename "$(dirname "$input")")
    level=$(basename "$input" .WIN)
    line=$("$replay" "KDATA\\$list.DAT#$level" "$input" | tail -n 1)
    case "$line" in
        result=won*) echo "ok: $list $level $line" ;;
        *) echo "FAIL: $list $level $line"; failed=1 ;;
    esac
done
exit $failed
