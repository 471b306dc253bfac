#!/usr/bin/env bash
# kegton-solve on small fixtures: the last line it prints and its status.
#   run_cases.sh SOLVE CASES_DIR BUILD_DIR
set -uo pipefail
solve=$1 cases=$2 build=$3
cd "$build" || exit 1
failed=0
# level | options | last line | status
while IFS='|' read -r level options expected status; do
    [ -z "$level" ] && continue
    out=$("$solve" $options "$cases/$level" 2>/dev/null)
    got=$?
    line=$(tail -n 1 <<<"$out")
    if [ "$line" != "$expected" ] || [ "$got" != "$status" ]; then
        echo "FAIL: $level $options: got \"$line\" (status $got), expected \"$expected\" (status $status)"
        failed=1
    else
        echo "ok: $level $options: $line"
    fi
done <<'CASES'
turn_early.kgt||solved swaps=4 clicks=8 updates=2355 score=576|0
turn_early.kgt|--mend-only|solved swaps=10 clicks=20 updates=2355 score=576|0
turn_early.kgt|--max-swaps 3|unsolved within 3 swaps|1
switch_needed.kgt||unsolved within 12 swaps|1
missing.kgt|||2
turn_early.kgt|--budget 0||2
CASES
exit $failed
