#!/usr/bin/env bash
# The editor loads a level through the file selector (F4) and play-tests it
# (T): the game's level intro comes, ESC abandons the level, the result alert
# appears, and after it the editor is still open with
# the level it had, which KDATA\TESTXYZ.KGT holds while it runs and which
# is removed afterwards. An empty level played at once is lost and reported
# as well.
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/scratch_list.bash"
shipped="$(dirname "$0")/levels/classic01.kgt"

e2e_setup
cp "$shipped" "$E2E_WORK/KDATA/PLAYME.KGT"
export KEGTON_START=editor
e2e_start_game
e2e_wait_picture
e2e_move 320 240
sleep 0.3

# The alert: a white box in the middle of the screen, over the level's
# last picture.
wait_for_alert() {
    local i
    for i in $(seq 100); do
        e2e_shot "$E2E_TMP/alert.png"
        if awk -v m="$(e2e_region_mean "$E2E_TMP/alert.png" 60x6+222+236)" 'BEGIN { exit !(m > 0.97) }' &&
            awk -v m="$(e2e_region_mean "$E2E_TMP/alert.png" 60x6+356+236)" 'BEGIN { exit !(m > 0.97) }'; then
            return 0
        fi
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before the result alert"
        sleep 0.2
    done
    fail "no result alert"
}

# --- an empty level: lost at once ------------------------------------------
e2e_key t
wait_for_alert
cp "$E2E_TMP/alert.png" "$E2E_TMP/lost_alert.png"
e2e_key o
sleep 0.5

# --- the shipped level, loaded with F4 ---------------------------------------
e2e_key F4
sleep 1
e2e_pick_file "KDATA/PLAYME.KGT"
sleep 1
e2e_shot "$E2E_TMP/loaded.png"
e2e_key t
wait_for_intro
# While the level runs, the scratch file holds the loaded level.
test_file="$E2E_WORK/KDATA/TESTXYZ.KGT"
[ -s "$test_file" ] || fail "no TESTXYZ.KGT"
for line in 'LEVELNAME=First Roll' 'START0=X3,Y4,F480,D400,B3,A8,;' 'END4=X3,Y12,F1500,D700,B3,A1,;'; do
    tr -d '\r' < "$test_file" | grep -qxF "$line" || fail "TESTXYZ.KGT lacks $line"
done
diff <(tr -d '\r' < "$shipped" | grep '^B0') <(tr -d '\r' < "$test_file" | grep '^B0') >/dev/null ||
    fail "TESTXYZ.KGT cells differ from the loaded level"
sleep 0.3                  # a click ends the intro, but not at its very start
e2e_click 320 240
# The level shows its board (the intro would end by itself, too).
for i in $(seq 60); do
    e2e_shot "$E2E_TMP/level.png"
    awk -v m="$(e2e_region_mean "$E2E_TMP/level.png" 500x380+20+80)" 'BEGIN { exit !(m > 0.15) }' && break
    sleep 0.2
done
sleep 2                    # the fade-in does not read the keys
e2e_key Escape
wait_for_alert
cp "$E2E_TMP/alert.png" "$E2E_TMP/escaped_alert.png"
e2e_key o
sleep 0.8
e2e_shot "$E2E_TMP/editor_again.png"
kill -0 "$GAME_PID" 2>/dev/null || fail "the editor ended with the play-test's ESC"
board=$(e2e_region_mean "$E2E_TMP/editor_again.png" 500x380+20+20)
awk -v m="$board" 'BEGIN { exit !(m > 0.15) }' || fail "editor board not shown again (mean $board)"

# Two different messages: the lost level's and the abandoned one's.
/usr/bin/convert "$E2E_TMP/lost_alert.png" -crop 190x10+222+214 +repage "$E2E_TMP/lost_text.png"
/usr/bin/convert "$E2E_TMP/escaped_alert.png" -crop 190x10+222+214 +repage "$E2E_TMP/escaped_text.png"
differing=$(/usr/bin/compare -metric AE "$E2E_TMP/lost_text.png" "$E2E_TMP/escaped_text.png" null: 2>&1)
[ "${differing%% *}" -gt 20 ] 2>/dev/null || fail "the two results showed the same message ($differing)"

# The scratch file is gone again, out of the load and save lists.
[ -e "$test_file" ] && fail "TESTXYZ.KGT left behind"

e2e_key Escape
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
echo "ok: play-tests of an empty and a loaded level report their results"
