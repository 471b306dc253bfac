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
# The editor takes keys once its loop runs, which outlines the cell under
# the pointer (white along the top edge of cell (3,9)).
e2e_move 320 240
editor_outline() { [ "$(e2e_pixel "$1" 319 240)" = 255,255,255 ]; }
e2e_wait_shot 60 "the editor's outline under the pointer" editor_outline

# The alert: a white box in the middle of the screen, over the level's
# last picture.
result_alert_shown() {
    awk -v m="$(e2e_region_mean "$1" 60x6+222+236)" 'BEGIN { exit !(m > 0.97) }' &&
        awk -v m="$(e2e_region_mean "$1" 60x6+356+236)" 'BEGIN { exit !(m > 0.97) }'
}
wait_for_alert() {
    e2e_wait_shot 60 "the result alert" result_alert_shown
    cp "$E2E_TMP/wait.png" "$E2E_TMP/alert.png"
}
# The editor's board, with no alert over it.
editor_board_shown() {
    ! result_alert_shown "$1" &&
        awk -v m="$(e2e_region_mean "$1" 500x380+20+20)" 'BEGIN { exit !(m > 0.15) }'
}
# The library's file selector: white over nearly the whole page.
selector_shown() {
    awk -v m="$(e2e_region_mean "$1" 20x300+18+100)" 'BEGIN { exit !(m > 0.97) }'
}

# The editor's command keys act while held: each is held until its screen
# shows (the play-test's intro, the file selector), then let go.

# --- an empty level: lost at once (after its intro) ---------------------------
e2e_hold_key_until t 60 "the empty level's intro" e2e_shot_holds e2e_intro_shown
wait_for_alert
cp "$E2E_TMP/alert.png" "$E2E_TMP/lost_alert.png"
e2e_key o
e2e_wait_shot 60 "the editor after the first result" editor_board_shown
cp "$E2E_TMP/wait.png" "$E2E_TMP/empty.png"

# --- the shipped level, loaded with F4 ---------------------------------------
e2e_hold_key_until F4 60 "the file selector" e2e_shot_holds selector_shown
e2e_pick_file "KDATA/PLAYME.KGT"
# Loaded: the selector is gone, and the cell at 466,240 has a path now.
level_loaded() { ! selector_shown "$1" && e2e_cells_changed "$E2E_TMP/empty.png" 466 240 "$1"; }
e2e_wait_shot 60 "the loaded level on the editor's board" level_loaded
cp "$E2E_TMP/wait.png" "$E2E_TMP/loaded.png"
e2e_hold_key_until t 60 "the loaded level's intro" e2e_shot_holds e2e_intro_shown
# While the level runs, the scratch file holds the loaded level.
test_file="$E2E_WORK/KDATA/TESTXYZ.KGT"
[ -s "$test_file" ] || fail "no TESTXYZ.KGT"
for line in 'LEVELNAME=First Roll' 'START0=X3,Y4,F480,D400,B3,A8,;' 'END4=X3,Y12,F1500,D700,B3,A1,;'; do
    tr -d '\r' < "$test_file" | grep -qxF "$line" || fail "TESTXYZ.KGT lacks $line"
done
diff <(tr -d '\r' < "$shipped" | grep '^B0') <(tr -d '\r' < "$test_file" | grep '^B0') >/dev/null ||
    fail "TESTXYZ.KGT cells differ from the loaded level"
# Past the intro (clicked while it shows; it would end by itself, too) to
# the board; ESC counts once the level runs (the fade-in reads no keys).
e2e_wait_until 60 "the play-tested level's board" e2e_clicked_past_intro
e2e_wait_level_running 466 240
cp "$E2E_TMP/wait.png" "$E2E_TMP/level.png"
e2e_key Escape
wait_for_alert
cp "$E2E_TMP/alert.png" "$E2E_TMP/escaped_alert.png"
e2e_key o
e2e_wait_shot 60 "the editor's board again after the play-test's ESC" editor_board_shown
cp "$E2E_TMP/wait.png" "$E2E_TMP/editor_again.png"
kill -0 "$GAME_PID" 2>/dev/null || fail "the editor ended with the play-test's ESC"
board=$(e2e_region_mean "$E2E_TMP/editor_again.png" 500x380+20+20)
awk -v m="$board" 'BEGIN { exit !(m > 0.15) }' || fail "editor board not shown again (mean $board)"

# Two different messages: the lost level's and the abandoned one's.
/usr/bin/convert "$E2E_TMP/lost_alert.png" -crop 190x10+222+214 +repage "$E2E_TMP/lost_text.png"
/usr/bin/convert "$E2E_TMP/escaped_alert.png" -crop 190x10+222+214 +repage "$E2E_TMP/escaped_text.png"
differing=$(/usr/bin/compare -metric AE "$E2E_TMP/lost_text.png" "$E2E_TMP/escaped_text.png" null: 2>&1)
[ "${differing%% *}" -gt 20 ] 2>/dev/null || fail "the two results showed the same message ($differing)"

# The scratch file is gone again, out of the load and save lists (removed
# as the alert closes).
e2e_wait_until 60 "TESTXYZ.KGT to be removed (it is left behind)" test ! -e "$test_file"

e2e_key_until_exit Escape
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
echo "ok: play-tests of an empty and a loaded level report their results"
