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
    eval "opts=($options)"
    out=$("$solve" "${opts[@]}" "$cases/$level" 2>/dev/null)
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
turn_early.kgt|--mend-only|solved swaps=8 clicks=16 updates=2355 score=576|0
turn_early.kgt|--max-swaps 3|unsolved within 3 swaps|1
switch_needed.kgt||unsolved within 12 swaps|1
turn_early.kgt|--check "6,11>5,6 5,8>1,8 4,10>2,11 0,11>2,13"|solved swaps=4 clicks=8 updates=2355 score=576|0
turn_early.kgt|--check "1,7>3,6"|these swaps do not win|1
turn_early.kgt|--check "1,7>"||2
missing.kgt|||2
turn_early.kgt|--budget 0||2
CASES
exit $failed
