#!/usr/bin/env bash
# Every shipped level is won by its recorded input, replayed through the
# game's own logic from the built datafile (the list's object, as a game
# loads it), and no level is won by waiting: without input it must not end
# won.
set -uo pipefail
replay=$1     # the kegton-replay binary
data=$2       # the project's data/ folder
build=$3      # folder holding the built KDATA
cd "$build" || exit 1
failed=0
for input in "$data"/lists/*/LEVEL*.WIN; do
    list=$(basename "$(dirname "$input")")
    level=$(basename "$input" .WIN)
    object="KDATA\\$list.DAT#$level"
    line=$("$replay" "$object" "$input" | tail -n 1)
    idle=$("$replay" "$object" | tail -n 1)
    case "$line" in
        result=won*) ;;
        *) echo "FAIL: $list $level with its solution: $line"; failed=1; continue ;;
    esac
    case "$idle" in
        result=won*) echo "FAIL: $list $level is won without input: $idle"; failed=1 ;;
        *) echo "ok: $list $level $line; without input $idle" ;;
    esac
done
exit $failed
