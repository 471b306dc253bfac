#!/usr/bin/env bash
# The damaged-datafile table through kegton-replay: each datafile a level
# play reads (the common datafile, the tileset, a plain and an encrypted
# level list) truncated at several points and with header and body bytes
# changed. Every variant ends within its time with status 0 (played) or 1
# (unloadable), never by a signal or a hang; a refused file is named on
# standard error. Pictures of the board are saved on the way, so that the
# tileset's and the font's objects are drawn. Then a short COMMON.DAT still
# plays without pictures, and --frames without a font is refused instead of
# crashing.
set -uo pipefail
replay=$1     # the kegton-replay binary
data=$2       # the project's data/ folder
build=$3      # folder holding the built KDATA
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# damage FILE KIND AT: "cut" keeps AT bytes; "byte" sets the byte at AT to 0xFF.
damage() {
    case $2 in
        cut) truncate -s "$3" "$1" ;;
        byte) printf '\377' | dd of="$1" bs=1 seek="$3" conv=notrunc status=none ;;
    esac
}

play() {   # play LIST LEVEL [ARGS...]: prints the last line, sets status
    local list=$1 level=$2; shift 2
    out=$(cd "$work" && timeout 30 "$replay" "$@" "KDATA\\$list.DAT#$level" "$data/lists/$list/$level.WIN" 2>"$work/err")
    status=$?
    line=$(tail -n 1 <<<"$out")
}

printf '%-13s %-14s %-7s %s\n' file damage status result
for file in COMMON.DAT LEVSET01.DAT DEFLEVS.DAT KEGTON2.DAT; do
    list=DEFLEVS
    [ "$file" = KEGTON2.DAT ] && list=KEGTON2
    size=$(stat -c %s "$build/KDATA/$file")
    for case in "cut 0" "cut 4" "cut 12" "cut 100" "cut $((size / 2))" "cut $((size - 1))" \
                "byte 0" "byte 5" "byte 9" "byte 13" "byte 17" "byte 25" "byte 41" \
                "byte $((size / 3))" "byte $((size / 2))" "byte $((size * 2 / 3))"; do
        rm -rf "$work/KDATA" && cp -r "$build/KDATA" "$work/KDATA"
        damage "$work/KDATA/$file" $case
        rm -rf "$work/frames" && mkdir "$work/frames"
        play "$list" LEVEL01 --frames "$work/frames" --every 2000
        result=${line%% *}
        result=${result:-refused}
        printf '%-13s %-14s %-7s %s\n' "$file" "$case" "$status" "$result"
        if [ "$status" != 0 ] && [ "$status" != 1 ]; then
            echo "FAIL: $file $case ended with status $status"; cat "$work/err"; failed=1
        fi
        if [ "$status" = 1 ] && ! grep -q "${file}" "$work/err"; then
            echo "FAIL: $file $case refused without naming the file"; failed=1
        fi
    done
done

# A COMMON.DAT cut short: a replay without pictures never reads it and
# plays; pictures of the board need its font and are refused, naming it.
rm -rf "$work/KDATA" && cp -r "$build/KDATA" "$work/KDATA"
truncate -s 30000 "$work/KDATA/COMMON.DAT"
play DEFLEVS LEVEL01
[ "$status" = 0 ] && [ "${line%% *}" = result=won ] || { echo "FAIL: short COMMON.DAT: $status $line"; failed=1; }
mkdir -p "$work/frames"
play DEFLEVS LEVEL01 --frames "$work/frames" --every 100
[ "$status" = 1 ] && grep -q 'no font' "$work/err" || { echo "FAIL: --frames without a font: $status"; cat "$work/err"; failed=1; }
grep -q 'COMMON.DAT' "$work/err" || { echo "FAIL: short COMMON.DAT not named"; failed=1; }
[ $failed = 0 ] && echo "ok: damaged datafiles end kegton-replay cleanly"
exit $failed
