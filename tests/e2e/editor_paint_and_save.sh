#!/usr/bin/env bash
# The level editor on its own (KEGTON_START=editor): it draws the board with
# the info overlay, shows and closes the help screen, paints a path, places
# start and end points and the fixed frame under the mouse, saves through the
# file selector into KDATA, and ESC leaves with status 0.
source "$(dirname "$0")/harness.sh"

e2e_start_editor
e2e_move 300 250
sleep 0.4
e2e_shot "$E2E_TMP/editor.png"
# Every cell has a background (never black), and the overlay box sits in the
# lower right corner with its white frame.
board=$(e2e_region_mean "$E2E_TMP/editor.png" 500x380+20+20)
awk -v m="$board" 'BEGIN { exit !(m > 0.15) }' || fail "no board drawn (mean $board)"
[ "$(e2e_pixel "$E2E_TMP/editor.png" 558 430)" = 255,255,255 ] || fail "no overlay box frame"

# --- help screen: a white box until F1 is pressed again -----------------------
e2e_key F1
wait_for_pixel 5 142 245 255,255,255
e2e_shot "$E2E_TMP/help.png"
e2e_key F1
sleep 0.5
e2e_shot "$E2E_TMP/after_help.png"
[ "$(e2e_pixel "$E2E_TMP/after_help.png" 142 245)" != 255,255,255 ] || fail "help box still shown"

# --- painting: path mode, path 1, on cell (2,4); points and the frame --------
e2e_key Down
e2e_key Right
DISPLAY="$E2E_DISPLAY" xdotool mousemove 172 112 sleep 0.1 mousedown 1 sleep 0.2 mouseup 1
e2e_move 270 176          # cell (3,6)
sleep 0.2
e2e_key 1
e2e_move 368 240          # cell (4,8)
sleep 0.2
e2e_key 5
e2e_key 0
sleep 0.3
e2e_shot "$E2E_TMP/painted.png"

# --- save as KDATA/PAINTED.KGT through the file selector --------------------
e2e_key F5
sleep 1
e2e_shot "$E2E_TMP/file_selector.png"
e2e_pick_file "KDATA/PAINTED.KGT"
saved="$E2E_WORK/KDATA/PAINTED.KGT"
for i in $(seq 50); do [ -s "$saved" ] && break; sleep 0.1; done
[ -s "$saved" ] || fail "nothing saved"
sleep 0.5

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

e2e_shot "$E2E_TMP/after_save.png"
e2e_key Escape
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
echo "ok: editor draws, shows help, paints, saves and leaves"
