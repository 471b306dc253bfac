#!/usr/bin/env bash
# The level editor on its own (KEGTON_START=editor): it draws the board with
# the info overlay, shows and closes the help screen, paints a path, places
# start and end points and the fixed frame under the mouse, saves through the
# file selector into KDATA, and ESC leaves with status 0.
source "$(dirname "$0")/harness.sh"

e2e_start_editor
e2e_ed_rest "the first frame"
cp "$E2E_TMP/wait.png" "$E2E_TMP/editor.png"
# Every cell has a background (never black), and the overlay box sits in the
# lower right corner with its white frame.
board=$(e2e_region_mean "$E2E_TMP/editor.png" 500x380+20+20)
awk -v m="$board" 'BEGIN { exit !(m > 0.15) }' || fail "no board drawn (mean $board)"
[ "$(e2e_pixel "$E2E_TMP/editor.png" 558 430)" = 255,255,255 ] || fail "no overlay box frame"

# --- help screen: a white box until F1 is pressed again -----------------------
# It shows while F1 is still held, and goes once F1 has been let go, pressed
# and let go again. Nothing on screen tells when the help has seen each of
# these, so F1 stays up a while, as between a player's two presses, and is
# held a while.
e2e_hold_key_until F1 60 "the help screen" e2e_shot_holds e2e_pixel_is 142 245 255,255,255
cp "$E2E_TMP/wait.png" "$E2E_TMP/help.png"
DISPLAY="$E2E_DISPLAY" xdotool sleep 0.3 keydown F1 sleep 0.3 keyup F1
e2e_ed_responds "after the help screen"
cp "$E2E_TMP/wait.png" "$E2E_TMP/after_help.png"
[ "$(e2e_pixel "$E2E_TMP/after_help.png" 142 245)" != 255,255,255 ] || fail "help box still shown"

# --- painting: path mode, path 1, on cell (2,4); points and the frame --------
e2e_ed_change Down 3 9 "$E2E_ED_OVERLAY" "paths chosen"
e2e_ed_change Right 3 9 "$E2E_ED_OVERLAY" "path 1 chosen"
e2e_ed_paint 2 4
e2e_ed_change 1 3 6 "$(e2e_ed_cell_inner 3 6)" "start point 1 on cell (3,6)"
e2e_ed_change 5 4 8 "$(e2e_ed_cell_inner 4 8)" "end point 1 on cell (4,8)"
e2e_ed_change 0 3 9 640x30+0+0 "the fixed frame"     # its crosses along the top rows
cp "$E2E_TMP/wait.png" "$E2E_TMP/painted.png"

# --- save as KDATA/PAINTED.KGT through the file selector --------------------
e2e_hold_key_until F5 60 "the file selector" e2e_shot_holds e2e_file_selector_shown
cp "$E2E_TMP/wait.png" "$E2E_TMP/file_selector.png"
e2e_pick_file "KDATA/PAINTED.KGT"
saved="$E2E_WORK/KDATA/PAINTED.KGT"
e2e_wait_file "$saved" 60
e2e_ed_responds "after saving"

# Row 4 holds the path in column 2; points and the frame's flags are in step.
row() { awk -v r="$(printf 'ROW%03d' "$1")" '{ sub(/\r$/, "") } $0 == r { f = 1; next } f && $0 == ";" { exit } f' "$saved"; }
[ "$(row 4 | sed -n 3p)" = "B000,P001,O000,F000000,Z" ] || fail "path not saved: $(row 4 | tr '\n' ' ')"
[ "$(row 6 | sed -n 4p)" = "B000,P000,O000,F000016,Z" ] || fail "start point flag not saved"
[ "$(row 8 | sed -n 5p)" = "B000,P000,O000,F000256,Z" ] || fail "end point flag not saved"
[ "$(row 0 | sed -n 1p)" = "B000,P000,O000,F000001,Z" ] || fail "frame not fixed"
[ "$(row 7 | sed -n 8p)" = "B000,P000,O000,F000001,Z" ] || fail "frame column 7 not fixed"
[ "$(row 7 | sed -n 7p)" = "B000,P000,O000,F000001,Z" ] || fail "frame column 6 of an odd row not fixed"
[ "$(row 8 | sed -n 7p)" = "B000,P000,O000,F000000,Z" ] || fail "column 6 of an even row fixed"
tr -d '\r' < "$saved" | grep -qx 'START0=X3,Y6,F0,D0,B0,A0,;' || fail "start point 1 not saved"
tr -d '\r' < "$saved" | grep -qx 'END4=X4,Y8,F0,D0,B0,A0,;' || fail "end point 1 not saved"

cp "$E2E_TMP/wait.png" "$E2E_TMP/after_save.png"
e2e_ed_leave
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
echo "ok: editor draws, shows help, paints, saves and leaves"
