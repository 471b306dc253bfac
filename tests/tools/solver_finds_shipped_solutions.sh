#!/usr/bin/env bash
# kegton-solve finds every teaching and default-list level's solution with
# the number of swaps recorded beside its source ("solver N"), or, for a
# level marked "beyond N", proves that no static solution has fewer swaps.
set -uo pipefail
solve=$1      # the kegton-solve binary
data=$2       # the project's data/ folder
build=$3      # folder holding the built KDATA
# Seconds per level: a bound for a search gone wrong, not a measure. The
# longest level takes a few seconds; on a loaded machine many times that
# must still pass, since the outcome depends only on the search.
budget=${4:-300}
cd "$build" || exit 1
failed=0
for list in LEARN DEFLEVS; do
    for desc in "$data"/lists/$list/LEVEL*.desc; do
        level=$(basename "$desc" .desc)
        object="KDATA\\$list.DAT#$level"
        swaps=$(awk '$1 == "solver" { print $2 }' "$desc")
        beyond=$(awk '$1 == "beyond" { print $2 }' "$desc")
        if [ -n "$swaps" ]; then
            line=$("$solve" --budget "$budget" "$object" 2>/dev/null | tail -n 1)
            expected="solved swaps=$swaps "
        elif [ -n "$beyond" ]; then
            line=$("$solve" --budget "$budget" --max-swaps $((beyond - 1)) "$object" 2>/dev/null | tail -n 1)
            expected="unsolved within $((beyond - 1)) swaps"
        else
            echo "FAIL: $list $level records neither 'solver N' nor 'beyond N'"
            failed=1
            continue
        fi
        if [ "${line#"$expected"}" = "$line" ]; then
            echo "FAIL: $list $level: expected \"$expected...\", got \"$line\""
            failed=1
        else
            echo "ok: $list $level $line"
        fi
    done
done
exit $failed
