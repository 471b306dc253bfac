#!/usr/bin/env bash
# A key held from one screen does nothing on the next until it is let go:
# A held for fast forward until the level ends types nothing into the name,
# a letter held down gives one character however long auto-repeat runs, an
# accented letter is kept; ESC held a while to abandon a level does not
# close the high-score table that follows.
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/scratch_list.bash"

e2e_setup
timeout_list_with_low_scores
export KEGTON_START=game
his="$E2E_WORK/KDATA/TIMEOUT.HIS"
x() { DISPLAY="$E2E_DISPLAY" xdotool "$@"; }

# --- A held from the level into name entry, then a long-held B ------------
e2e_start_game
e2e_wait_picture
e2e_click 320 240
sleep 1
x keydown a
wait_for_pixel 30 92 90 255,0,0       # the name-entry frame on row 1
sleep 1.5                              # auto-repeat would be typing by now
x keyup a
x keydown b
sleep 1.5
x keyup b
e2e_type "o"
x key ediaeresis
sleep 0.3
e2e_shot "$E2E_TMP/typed.png"
x key Return
wait_for_pixel 5 92 90 0,0,0
e2e_key Escape
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "first game: exit status $E2E_STATUS"
name=$(grep -a -A1 $'^entry=0\r$' "$his" | tail -1 | tr -d '\r\n' | od -An -c | tr -s ' ')
[ "$name" = " b o 353" ] || fail "row 1 holds '$name', not b, o, e-diaeresis (Latin-1 353)"

# --- ESC held through the end of a level ------------------------------------
rm -f "$his"   # the default table: a score of 0 does not qualify
e2e_start_game
e2e_wait_picture
e2e_click 320 240
sleep 1
x keydown Escape
sleep 2.5                              # the level fades out, the table opens
e2e_shot "$E2E_TMP/table_under_esc.png"
x keyup Escape
sleep 1
kill -0 "$GAME_PID" 2>/dev/null || fail "the held ESC closed the high-score table"
e2e_shot "$E2E_TMP/table_after_esc.png"
heading=$(e2e_region_mean "$E2E_TMP/table_after_esc.png" 0 0 640 28)
awk -v m="$heading" 'BEGIN { exit !(m > 0.01) }' || fail "no table on screen (heading mean $heading)"
e2e_key Escape                         # a fresh press closes it
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "second game: exit status $E2E_STATUS"
echo "ok: held keys stay on their screen; one character per press; Latin-1 name kept"
