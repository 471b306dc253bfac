#!/usr/bin/env bash
# run_fuzzer.sh TARGET SECONDS SOURCE_DIR KDATA_DIR CORPUS_DIR
# Seeds CORPUS_DIR from the shipped data that TARGET reads (once; the
# corpus then grows from run to run), runs the target for SECONDS and
# prints its executions and coverage. Exits non-zero on any finding.
set -euo pipefail
target=$1 seconds=$2 src=$3 kdata=$4 corpus=$5
name=$(basename "$target")
mkdir -p "$corpus"
seed() { for f in "$@"; do [ -f "$f" ] && cp "$f" "$corpus/seed-$(basename "$(dirname "$f")")-$(basename "$f")"; done; true; }
case $name in
    datafile_fuzz)
        seed "$kdata"/*.DAT
        # small files of every object kind, plain, packed and encrypted
        [ -e "$corpus/small-plain.DAT" ] || FUZZ_MAKE_SEEDS="$(realpath "$corpus")" "$target" >/dev/null 2>&1 ;;
    level_fuzz) seed "$src"/data/lists/*/LEVEL*.KGT "$src"/tests/replay/*/level.kgt ;;
    preferences_fuzz) seed "$src"/tests/fuzz/seeds/preferences/* ;;
    control_record_fuzz) seed "$src"/data/lists/*/CONTROL.TXT ;;
    high_score_fuzz) seed "$src"/tests/fuzz/seeds/high_scores/* ;;
    replay_input_fuzz) seed "$src"/tests/replay/*/input.txt "$src"/data/lists/*/LEVEL*.WIN ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# Findings (crash-*, leak-*, timeout-*) land in the folder it runs in.
status=0
"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 -max_len=1048576 \
    -print_final_stats=1 "$corpus" >log.txt 2>&1 || status=$?
grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb)' log.txt | sort -u || true
if [ $status -ne 0 ]; then
    tail -60 log.txt
    for f in crash-* leak-* timeout-* oom-*; do [ -e "$f" ] && cp "$f" "$corpus/../" && echo "kept $corpus/../$f"; done
fi
exit $status
