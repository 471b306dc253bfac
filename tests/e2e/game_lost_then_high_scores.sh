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
saturation_below() { awk -v s="$(saturation "$2")" -v t="$1" 'BEGIN { exit !(s < t) }'; }
saturation_above() { awk -v s="$(saturation "$2")" -v t="$1" 'BEGIN { exit !(s > t) }'; }

# --- first game: the level runs out of time -------------------------------
e2e_start_game
e2e_wait_picture
e2e_past_intro
# The level's countdown runs for 12 seconds. As soon as the level takes keys,
# F1 pauses it, so that F10 and the checks need no clock; each key is held
# until the game shows that it took it.
e2e_wait_level_running 466 240
cp "$E2E_TMP/wait.png" "$E2E_TMP/level.png"
e2e_hold_key_until F1 60 "the paused board to turn grey" e2e_shot_holds saturation_below 0.01
cp "$E2E_TMP/wait.png" "$E2E_TMP/paused.png"
e2e_hold_key_until F10 60 "F10 to write KTNSS3.BMP" test -s "$E2E_WORK/KTNSS3.BMP"
e2e_level_sees_release 466 240 "$E2E_TMP/paused.png"
e2e_hold_key_until F1 60 "the resumed board in colour" e2e_shot_holds saturation_above 0.05
cp "$E2E_TMP/wait.png" "$E2E_TMP/resumed.png"
grey=$(saturation "$E2E_TMP/paused.png")
colour=$(saturation "$E2E_TMP/resumed.png")
awk -v g="$grey" 'BEGIN { exit !(g < 0.01) }' || fail "paused picture not grey (saturation $grey)"
awk -v c="$colour" 'BEGIN { exit !(c > 0.05) }' || fail "resumed picture not in colour (saturation $colour)"

# The countdown runs out: a red-edged banner over the board says why, then
# the table opens with the red frame on row 1.
wait_for_pixel 60 124 188 255,0,0
cp "$E2E_TMP/wait.png" "$E2E_TMP/banner.png"
[ "$(e2e_pixel "$E2E_TMP/banner.png" 130 230)" = 0,0,0 ] || fail "no dark banner over the lost level"
wait_for_pixel 60 92 90 255,0,0
e2e_shot "$E2E_TMP/name_entry.png"
level=$(/usr/bin/convert "$E2E_TMP/name_entry.png" -crop 20x20+548+94 +repage -format '%[fx:maxima]' info:)
[ "$level" != 0 ] || fail "no level in the new row"
# Under the table: the request for a name, and below it how to end it.
for band in 640x24+0+400 640x24+0+432; do
    lit=$(/usr/bin/convert "$E2E_TMP/name_entry.png" -crop "$band" +repage -format '%[fx:maxima]' info:)
    [ "$lit" != 0 ] || fail "no text in $band while the name is typed"
done
e2e_type_name "Tester"
DISPLAY="$E2E_DISPLAY" xdotool key Return
wait_for_pixel 60 92 90 0,0,0
# Once the name is stored the request is gone (it is cleared right after
# the frame).
request_gone() { [ "$(/usr/bin/convert "$1" -crop 640x80+0+400 +repage -format '%[fx:maxima]' info:)" = 0 ]; }
e2e_wait_shot 60 "the name request to go once the name is in" request_gone
cp "$E2E_TMP/wait.png" "$E2E_TMP/table.png"
e2e_key_until_exit Escape
[ "$E2E_STATUS" = 0 ] || fail "first game: exit status $E2E_STATUS"
his="$E2E_WORK/KDATA/TIMEOUT.HIS"
grep -q $'^entry=0\r$' "$his" && grep -A3 $'^entry=0\r$' "$his" | tr -d '\r' | paste -sd' ' |
    grep -qx 'entry=0 Tester 0 1' || fail "Tester not saved in row 1: $(head -c 200 "$his")"

# --- second game: abandoned at once; the table shows Tester ----------------
e2e_start_game
e2e_wait_picture
e2e_past_intro
e2e_wait_level_running 466 240
# ESC, held until the name entry (which ignores it) has the frame on row 2.
e2e_hold_key_until Escape 60 "the name entry in row 2 after ESC" e2e_shot_holds e2e_pixel_is 92 120 255,0,0
e2e_shot "$E2E_TMP/second_entry.png"
# Row 1's name is drawn in the first name band (white to red).
name=$(/usr/bin/convert "$E2E_TMP/second_entry.png" -crop 120x20+96+94 +repage -format '%[fx:maxima.r],%[fx:mean.r > mean.b]' info:)
[ "$name" = "1,1" ] || fail "Tester not shown in row 1 ($name)"
DISPLAY="$E2E_DISPLAY" xdotool key Return
wait_for_pixel 60 92 120 0,0,0
e2e_key_until_exit Escape
[ "$E2E_STATUS" = 0 ] || fail "second game: exit status $E2E_STATUS"
grep -A1 $'^entry=1\r$' "$his" | tr -d '\r' | tail -1 | grep -qx 'Mr Enterkey' ||
    fail "Mr Enterkey not saved in row 2"
grep -A1 $'^entry=0\r$' "$his" | tr -d '\r' | tail -1 | grep -qx 'Tester' || fail "Tester lost"
echo "ok: lost game, pause, screenshot file, name entry saved and shown again"
