#!/usr/bin/env bash
# Plays one replay case with the real kegton-replay and compares what it
# prints with what the case expects.
#
#   run_case.sh REPLAY CASE_DIR BUILD_DIR
#
# A case folder holds level.kgt, optionally input.txt, optionally args (the
# tool's options, one line), expected.txt (all of standard output), and
# optionally status (the exit status, 0 when absent) and expected_stderr.txt.
set -uo pipefail
replay=$1
case_dir=$2
build=$3
cd "$build" || exit 1

args=()
[ -f "$case_dir/args" ] && read -r -a args < "$case_dir/args"
inputs=()
[ -f "$case_dir/input.txt" ] && inputs=("$case_dir/input.txt")
expected_status=0
[ -f "$case_dir/status" ] && expected_status=$(cat "$case_dir/status")

out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
"$replay" "${args[@]}" "$case_dir/level.kgt" "${inputs[@]}" >"$out" 2>"$err"
status=$?

failed=0
if ! diff -u "$case_dir/expected.txt" "$out"; then
    echo "FAIL: standard output differs (- expected, + got)"
    failed=1
fi
if [ -f "$case_dir/expected_stderr.txt" ] && ! diff -u "$case_dir/expected_stderr.txt" "$err"; then
    echo "FAIL: error output differs (- expected, + got)"
    failed=1
fi
if [ "$status" != "$expected_status" ]; then
    echo "FAIL: exit status $status, expected $expected_status"
    cat "$err"
    failed=1
fi
[ $failed = 0 ] && echo "ok: $(tail -n 1 "$out")"
exit $failed
