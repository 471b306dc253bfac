#!/usr/bin/env bash
# A game of a one-level list whose end point's countdown runs out before any
# barrel comes: during the level F10 writes the screenshot file and F1
# pauses (grey) and resumes (colour); when the time is up the high-score
# table takes a typed name, which is saved in the list's HIS file. The next
# game, abandoned with Escape, shows that name in the table and stores
# "Mr Enterkey" when Enter is pressed at once. While a name is typed the
# screen says how to end it; once it is stored, neither line stays.
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/scratch_list.bash"

e2e_setup
timeout_list_with_low_scores
export KEGTON_START=game

saturation() {
    /usr/bin/convert "$1" -colorspace HSL -channel G -separate +channel -format '%[fx:mean]' info:
}

# --- first game: the level runs out of time -------------------------------
e2e_start_game
e2e_wait_picture
e2e_click 320 240            # the intro screen ends on a click
sleep 1.5
e2e_key F10
for i in $(seq 30); do [ -s "$E2E_WORK/KTNSS3.BMP" ] && break; sleep 0.1; done
[ -s "$E2E_WORK/KTNSS3.BMP" ] || fail "F10 wrote no KTNSS3.BMP"
e2e_shot "$E2E_TMP/level.png"
e2e_key F1
sleep 0.5
e2e_shot "$E2E_TMP/paused.png"
e2e_key F1
sleep 0.5
e2e_shot "$E2E_TMP/resumed.png"
grey=$(saturation "$E2E_TMP/paused.png")
colour=$(saturation "$E2E_TMP/resumed.png")
awk -v g="$grey" 'BEGIN { exit !(g < 0.01) }' || fail "paused picture not grey (saturation $grey)"
awk -v c="$colour" 'BEGIN { exit !(c > 0.05) }' || fail "resumed picture not in colour (saturation $colour)"

# The countdown runs out: a red-edged banner over the board says why, then
# the table opens with the red frame on row 1.
wait_for_pixel 30 124 188 255,0,0
e2e_shot "$E2E_TMP/banner.png"
[ "$(e2e_pixel "$E2E_TMP/banner.png" 130 230)" = 0,0,0 ] || fail "no dark banner over the lost level"
wait_for_pixel 30 92 90 255,0,0
e2e_shot "$E2E_TMP/name_entry.png"
level=$(/usr/bin/convert "$E2E_TMP/name_entry.png" -crop 20x20+548+94 +repage -format '%[fx:maxima]' info:)
[ "$level" != 0 ] || fail "no level in the new row"
# Under the table: the request for a name, and below it how to end it.
for band in 640x24+0+400 640x24+0+432; do
    lit=$(/usr/bin/convert "$E2E_TMP/name_entry.png" -crop "$band" +repage -format '%[fx:maxima]' info:)
    [ "$lit" != 0 ] || fail "no text in $band while the name is typed"
done
e2e_type "Tester"
DISPLAY="$E2E_DISPLAY" xdotool key Return
wait_for_pixel 5 92 90 0,0,0
e2e_shot "$E2E_TMP/table.png"
# Once the name is stored the request is gone.
lit=$(/usr/bin/convert "$E2E_TMP/table.png" -crop 640x80+0+400 +repage -format '%[fx:maxima]' info:)
[ "$lit" = 0 ] || fail "the name request stays after the name is in"
e2e_key Escape
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "first game: exit status $E2E_STATUS"
his="$E2E_WORK/KDATA/TIMEOUT.HIS"
grep -q $'^entry=0\r$' "$his" && grep -A3 $'^entry=0\r$' "$his" | tr -d '\r' | paste -sd' ' |
    grep -qx 'entry=0 Tester 0 1' || fail "Tester not saved in row 1: $(head -c 200 "$his")"

# --- second game: abandoned at once; the table shows Tester ----------------
e2e_start_game
e2e_wait_picture
e2e_click 320 240
sleep 1.5
e2e_key Escape
wait_for_pixel 30 92 120 255,0,0      # the frame is on row 2 now
e2e_shot "$E2E_TMP/second_entry.png"
# Row 1's name is drawn in the first name band (white to red).
name=$(/usr/bin/convert "$E2E_TMP/second_entry.png" -crop 120x20+96+94 +repage -format '%[fx:maxima.r],%[fx:mean.r > mean.b]' info:)
[ "$name" = "1,1" ] || fail "Tester not shown in row 1 ($name)"
DISPLAY="$E2E_DISPLAY" xdotool key Return
wait_for_pixel 5 92 120 0,0,0
e2e_key Escape
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "second game: exit status $E2E_STATUS"
grep -A1 $'^entry=1\r$' "$his" | tr -d '\r' | tail -1 | grep -qx 'Mr Enterkey' ||
    fail "Mr Enterkey not saved in row 2"
grep -A1 $'^entry=0\r$' "$his" | tr -d '\r' | tail -1 | grep -qx 'Tester' || fail "Tester lost"
echo "ok: lost game, pause, screenshot file, name entry saved and shown again"
