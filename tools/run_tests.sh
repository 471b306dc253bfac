#!/usr/bin/env bash
# Runs every test, in groups:
#   unit       the unit tests (logic and drawing into memory bitmaps)
#   tools      the data pipeline's, replay tool's and solver's tests
#   replay     recorded input replayed on small levels
#   e2e        the real program under Xvfb, several at once, each on its own
#              display and in its own working folder
#   sanitizer  unit and replay tests built with AddressSanitizer and
#              UndefinedBehaviorSanitizer, and (san-e2e) the game so built on
#              two end-to-end tests
#   fuzz       each libFuzzer target for FUZZ_SECONDS (25 by default), two at
#              a time
# The sanitizer and fuzz trees (build-san, build-fuzz) are built in the
# background while the first groups run, and only what changed is rebuilt.
# Ends with a line per group and "N passed, N failed"; exits non-zero when
# anything failed.
#
#   --repeat N     run the unit, tools, replay and e2e groups N times
#   --under-load   run those groups while two busy processes load both cores
#
# Expects tools/setup.sh to have built build/.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD

usage() { echo "usage: $0 [--repeat N] [--under-load]" >&2; exit 2; }
repeat=1
under_load=0
while [ $# -gt 0 ]; do
    case $1 in
        --repeat)
            [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || usage
            repeat=$2
            shift 2 ;;
        --under-load) under_load=1; shift ;;
        *) usage ;;
    esac
done

jobs=$(nproc)
# End-to-end tests spend most of their time waiting for the game's real-time
# screens, so more of them than cores run at once.
e2e_jobs=${E2E_JOBS:-$((jobs + 1))}
logs=$root/build/test-logs
rm -rf "$logs"
mkdir -p "$logs"
summary=$logs/summary.txt
: >"$summary"

busy_pids=()
stop_load() {
    [ ${#busy_pids[@]} -eq 0 ] || kill "${busy_pids[@]}" 2>/dev/null
    busy_pids=()
}
background_pid=""
cleanup() {
    stop_load
    [ -z "$background_pid" ] || kill -- "-$background_pid" 2>/dev/null
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Prints the seconds since the given start, to a tenth.
since() { awk -v s="$1" -v n="$(date +%s.%N)" 'BEGIN { printf "%.1f", n - s }'; }

# ctest prints a line per test: "  3/40 Test  #3: name ....   Passed  0.1 sec".
PASSED_LINE='^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +'
# A skipped test (one that finds nothing to check on this machine) is
# neither.
FAILED_LINE='^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*(\*\*\*(Failed|Timeout|Not Run|Exception)|[^*]Failed)'

# Runs ctest in $2 with the remaining arguments as group $1: its output goes
# to the group's log, its counts to the summary, its failures to the screen.
run_ctest() {
    local group=$1 dir=$2 log=$logs/$1.log start status=0 passed failed
    shift 2
    # Repeated groups are told apart by their round: unit.1, unit.2, ...
    if [ "$repeat" != 1 ]; then
        group=$group.$round
        log=$logs/$group.log
    fi
    start=$(date +%s.%N)
    echo "== $group"
    (cd "$dir" && ctest --output-on-failure "$@") >"$log" 2>&1 || status=$?
    passed=$(grep -cE "$PASSED_LINE" "$log")
    failed=$(grep -cE "$FAILED_LINE" "$log")
    # ctest itself failed: no tests found, or the runner broke.
    [ "$status" = 0 ] || [ "$failed" != 0 ] || failed=1
    printf '%-10s %4d passed, %d failed  (%ss)\n' "$group" "$passed" "$failed" "$(since "$start")" >>"$summary"
    if [ "$failed" != 0 ]; then
        grep -E "$FAILED_LINE" "$log" | sed 's/^/   /'
        grep -E '^(FAIL|.*Failure$|.*ERROR)' "$log" | head -20 | sed 's/^/   /'
        echo "   (the whole output: $log)"
    fi
}

# A build: no tests of its own, but a failed build fails the run.
run_step() {
    local group=$1 log=$logs/$1.log start failed=0
    shift
    start=$(date +%s.%N)
    "$@" >"$log" 2>&1 || failed=1
    printf '%-10s %4d passed, %d failed  (%ss)\n' "$group" 0 "$failed" "$(since "$start")" >>"$summary"
}

# The sanitizer and fuzz trees: configured once, then only rebuilt. The fuzz
# targets are seeded from build/KDATA.
build_sanitizer_tree() {
    [ -f build-sanitize/CMakeCache.txt ] ||
        cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKEGTON_SANITIZE=ON -DKEGTON_BENCHMARKS=OFF
    cmake --build build-sanitize -j "$jobs" --target unit_tests kegton-replay kegton kdata
}
build_fuzz_tree() {
    [ -f build-fuzz/CMakeCache.txt ] ||
        CXX=clang++ CC=clang cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEGTON_FUZZ=ON \
            -DFUZZ_DATA_DIR="$root/build/KDATA"
    cmake --build build-fuzz -j "$jobs"
}

total_start=$(date +%s.%N)
# Built at a lower priority, so that the tests running meanwhile keep the
# processor when they need it; in a process group of its own, so that an
# interrupted run stops all of it.
set -m
(
    trap - EXIT INT TERM
    run_step build-san nice -n 10 bash -c "$(declare -f build_sanitizer_tree); jobs=$jobs; build_sanitizer_tree"
    run_step build-fuzz nice -n 10 bash -c "$(declare -f build_fuzz_tree); jobs=$jobs root='$root'; build_fuzz_tree"
) </dev/null >/dev/null 2>&1 &
background_pid=$!
set +m

if [ "$under_load" = 1 ]; then
    for i in 1 2; do
        sh -c 'while :; do :; done' &
        busy_pids+=($!)
    done
    echo "== under load: two busy processes"
fi
round=1
for round in $(seq "$repeat"); do
    [ "$repeat" = 1 ] || echo "== round $round of $repeat"
    run_ctest unit build -j "$jobs" -L unit
    run_ctest tools build -j "$jobs" -L tools
    run_ctest replay build -j "$jobs" -L replay
    run_ctest e2e build -j "$e2e_jobs" -L e2e
done
stop_load
repeat=1

wait "$background_pid"
background_pid=""
for step in build-san build-fuzz; do
    grep -qE "^$step +0 passed, 0 failed" "$summary" && continue
    echo "== $step failed:"
    tail -30 "$logs/$step.log" | sed 's/^/   /'
done

if grep -qE '^build-san +0 passed, 0 failed' "$summary"; then
    (
        export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
        export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
        export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
        run_ctest sanitizer build-sanitize -j "$jobs" -L 'unit|replay'
    )
    # The game itself under the sanitizers: its title and menu, and damaged datafiles.
    (
        export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
        run_ctest san-e2e build-sanitize -j "$jobs" -R 'e2e_(start_and_leave|damaged_datafiles)$'
    )
fi
if grep -qE '^build-fuzz +0 passed, 0 failed' "$summary"; then
    # Each target runs for a fixed time and keeps a core busy: one per core.
    fuzz_seconds=${FUZZ_SECONDS:-25}
    grep -qx "FUZZ_SECONDS:STRING=$fuzz_seconds" build-fuzz/CMakeCache.txt ||
        cmake build-fuzz -DFUZZ_SECONDS="$fuzz_seconds" >/dev/null
    run_ctest fuzz build-fuzz -j "$jobs" -L fuzz
fi

echo
echo "== summary ($(since "$total_start")s in all; logs in $logs)"
cat "$summary"
awk '{ p += $2; f += $4 } END { printf "%d passed, %d failed\n", p, f; exit f > 0 }' "$summary"
