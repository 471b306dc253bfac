#!/usr/bin/env bash
# A player's first game: from the menu, play starts the list a fresh start
# plays (catalogue entry 1, the teaching list). Its first intro card shows
# the level's hint below its name; the level is won by clicking the swaps of
# its recorded winning input, the second level's intro follows, the pause
# greys the board, ESC ends the game, and the score is entered into the
# list's high-score table.
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/scratch_list.bash"
solution="$(dirname "$0")/../../data/lists/LEARN/LEVEL01.WIN"

e2e_setup
# A table of small scores, so that the first level's worth qualifies.
rows=()
for i in 1 2 3 4 5 6 7 8 9 10; do rows+=("Small$i $((11 - i)) 1"); done
scratch_scores LEARN 'Learning the Ropes' "${rows[@]}"
e2e_start_game
e2e_wait_picture
e2e_skip_title
e2e_click 320 268                     # the play item

wait_for_intro
sleep 0.6
e2e_shot "$E2E_TMP/intro1.png"
for y in 104 164 204 248 272 344; do  # title, "Level 1 of 12:", name, two lines of hint, "Made by"
    m=$(e2e_region_mean "$E2E_TMP/intro1.png" 400x14+120+$y)
    awk -v m="$m" 'BEGIN { exit !(m > 0.02) }' || fail "intro line at y $y is empty"
done
e2e_click 320 240                     # past the intro
sleep 2                               # the fade in

# The recorded input's clicks, in order; after each swap the cooldown runs.
n=0
while read -r _ verb x y; do
    [ "$verb" = move ] || continue
    e2e_click "$x" "$y"
    n=$((n + 1))
    if [ $((n % 2)) = 0 ]; then sleep 2.3; else sleep 0.3; fi
done < "$solution"
e2e_shot "$E2E_TMP/playing.png"
panel=$(e2e_region_mean "$E2E_TMP/playing.png" 150x50+20+20)
awk -v m="$panel" 'BEGIN { exit !(m > 0.1) }' || fail "no score panel on the board"

# Fast forward (A held) until the next level's intro.
DISPLAY="$E2E_DISPLAY" xdotool keydown a
wait_for_intro
DISPLAY="$E2E_DISPLAY" xdotool keyup a
sleep 0.6                             # the intro takes no click in its first 20 ticks
e2e_shot "$E2E_TMP/intro2.png"
cmp -s "$E2E_TMP/intro1.png" "$E2E_TMP/intro2.png" && fail "the second intro looks like the first"

e2e_click 320 240
sleep 2
e2e_shot "$E2E_TMP/level2.png"
e2e_key F1
sleep 0.5
e2e_shot "$E2E_TMP/paused.png"
sat=$(/usr/bin/convert "$E2E_TMP/paused.png" -colorspace HSL -channel G -separate +channel -format '%[fx:maxima]' info:)
board=$(e2e_region_mean "$E2E_TMP/paused.png" 640x480+0+0)
awk -v s="$sat" -v b="$board" 'BEGIN { exit !(s < 0.05 && b > 0.1) }' ||
    fail "the paused board is not grey (saturation $sat, brightness $board)"
e2e_key F1
sleep 0.5
e2e_key Escape

# The first level's 64 points beat the small table: name entry in row 1 (red frame).
wait_for_pixel 20 92 90 255,0,0
e2e_shot "$E2E_TMP/name_entry.png"
e2e_type "Roller"
DISPLAY="$E2E_DISPLAY" xdotool key Return
wait_for_pixel 5 92 90 0,0,0
e2e_shot "$E2E_TMP/table.png"
e2e_key space
sleep 1
e2e_skip_title                        # the title again, then the menu
e2e_key Escape                        # leave from the menu
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
grep -A3 $'^entry=0\r$' "$E2E_WORK/KDATA/LEARN.HIS" | tr -d '\r' | sed -n '2,4p' | paste -sd' ' |
    grep -qx 'Roller 64 2' || fail "the score was not saved as Roller 64 on level 2"
echo "ok: a fresh game wins the first shipped level and records the score"
