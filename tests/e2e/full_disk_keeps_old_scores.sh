#!/usr/bin/env bash
# A full disk: the game runs with its KDATA on a tmpfs that its own data
# fills to the last block (in a private mount namespace). A qualifying name
# cannot be saved: the table says so, stderr names the file, and the old
# high-score file is still whole afterwards, with no temporary file left.
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/scratch_list.bash"

if ! unshare -rm true 2>/dev/null; then
    echo "skipped: no private mount namespace can be made here"
    exit 0
fi
e2e_setup
timeout_list_with_low_scores
export KEGTON_START=game
cp "$E2E_WORK/KDATA/TIMEOUT.HIS" "$E2E_TMP/his.before"
mv "$E2E_WORK/KDATA" "$E2E_WORK/KDATA.src"
mkdir "$E2E_WORK/KDATA"
size=$(($(du -sk "$E2E_WORK/KDATA.src" | cut -f1) + 256))

(cd "$E2E_WORK" && exec unshare -rm env DISPLAY="$E2E_DISPLAY" HOME="$E2E_HOME" KEGTON_BIN="$KEGTON_BIN" \
    OUT="$E2E_TMP" SIZE="$size" sh -c '
    mount -t tmpfs -o "size=${SIZE}k" tmpfs KDATA || exit 90
    cp -r KDATA.src/. KDATA/ || exit 91
    dd if=/dev/zero of=KDATA/FILLER bs=1k 2>/dev/null
    "$KEGTON_BIN"
    status=$?
    cp KDATA/TIMEOUT.HIS "$OUT/his.after"
    ls -A KDATA > "$OUT/kdata.after"
    exit $status' >"$E2E_TMP/game.out" 2>"$E2E_TMP/game.err") &
GAME_PID=$!

e2e_wait_picture
e2e_intro_then_pixel 92 90 255,0,0    # name entry in row 1
e2e_type_name "Full"
DISPLAY="$E2E_DISPLAY" xdotool key Return
wait_for_pixel 60 92 90 0,0,0
# Once the name is in, the requests to type it are cleared (the first of
# them stood at y = 400) and the save is tried; a failed one leaves a line
# at y = 440, where the second request stood before.
not_saved_said() { e2e_region_below 640x20+0+400 0.001 "$1" && e2e_region_above 640x20+0+440 0.01 "$1"; }
e2e_wait_shot 60 "word on the table that the entry was not saved" not_saved_said
cp "$E2E_TMP/wait.png" "$E2E_TMP/not_saved.png"
e2e_key Escape
e2e_wait_exit 60
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
cmp -s "$E2E_TMP/his.before" "$E2E_TMP/his.after" || fail "the old high-score file changed"
grep -q 'could not save .*TIMEOUT.HIS: No space left on device' "$E2E_TMP/game.err" ||
    fail "no stderr line for the high-score file"
grep -q '^\.' "$E2E_TMP/kdata.after" && fail "temporary files left: $(grep '^\.' "$E2E_TMP/kdata.after")"
echo "ok: a full disk keeps the old high-score file and says the entry was not saved"
