#!/usr/bin/env bash
# A player's first game: from the menu, play starts the list a fresh start
# plays (catalogue entry 1, the teaching list). Its first intro card shows
# the level's hint below its name; the level is won by the swaps of its
# recorded winning input, the second level's intro follows, the pause greys
# the board, ESC ends the game, and the score is entered into the list's
# high-score table.
#
# The list is the shipped one, unchanged: its first level gives the swap
# until its first barrel reaches the gap the swap fills, about 9 seconds
# after the level starts (released after 5 seconds, two cells to roll).
# Each press is held until the board shows it, and the swap is made as
# soon as the level takes clicks; were it ever late, the barrel would be
# lost and the level with it, and the checks on the second intro and on
# the score of 64 would fail.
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
# The play item, held until the menu fades out for the game (it goes on
# once the button is let go; the intro after it ignores a held button).
menu_gone() { ! e2e_menu_shown "$1"; }
e2e_press_until 320 268 60 "the menu to fade out for a game" e2e_shot_holds menu_gone

wait_for_intro                        # drawn whole before it is shown
cp "$E2E_TMP/intro.png" "$E2E_TMP/intro1.png"
for y in 104 164 204 248 272 344; do  # title, "Level 1 of 12:", name, two lines of hint, "Made by"
    m=$(e2e_region_mean "$E2E_TMP/intro1.png" 400x14+120+$y)
    awk -v m="$m" 'BEGIN { exit !(m > 0.02) }' || fail "intro line at y $y is empty"
done
e2e_wait_until 60 "the first level's board" e2e_clicked_past_intro

# The recorded input's swaps, in order: each pick-up and put-down pair,
# every press held until the board shows it (a pick-up after a swap waits
# for the cooldown to end).
moves=()
while read -r _ verb x y; do
    [ "$verb" = move ] && moves+=("$x" "$y")
done < "$solution"
[ $((${#moves[@]} % 4)) = 0 ] && [ ${#moves[@]} -gt 0 ] || fail "no pairs of moves in $solution"
for ((i = 0; i < ${#moves[@]}; i += 4)); do
    e2e_swap_cells "${moves[@]:i:4}"
done
cp "$E2E_TMP/wait.png" "$E2E_TMP/playing.png"
panel=$(e2e_region_mean "$E2E_TMP/playing.png" 150x50+20+20)
awk -v m="$panel" 'BEGIN { exit !(m > 0.1) }' || fail "no score panel on the board"

# Fast forward (A held) until the next level's intro; a late swap would have
# lost the level instead.
e2e_hold_key_until a 60 "the second level's intro (the first level won)" e2e_shot_holds e2e_intro_shown
cp "$E2E_TMP/wait.png" "$E2E_TMP/intro2.png"
cmp -s "$E2E_TMP/intro1.png" "$E2E_TMP/intro2.png" && fail "the second intro looks like the first"

e2e_wait_until 60 "the second level's board" e2e_clicked_past_intro
cp "$E2E_TMP/after_intro.png" "$E2E_TMP/level2.png"
# F1 counts once the level runs (a path cell of this level shows the
# pointer's outline then). Its first barrel is lost some 10 seconds in;
# paused, nothing runs, and ESC follows the resume at once.
e2e_wait_level_running 319 336
paused_grey() {
    local sat board
    sat=$(/usr/bin/convert "$1" -colorspace HSL -channel G -separate +channel -format '%[fx:maxima]' info:)
    board=$(e2e_region_mean "$1" 640x480+0+0)
    awk -v s="$sat" -v b="$board" 'BEGIN { exit !(s < 0.05 && b > 0.1) }'
}
e2e_hold_key_until F1 60 "the paused board to turn grey" e2e_shot_holds paused_grey
cp "$E2E_TMP/wait.png" "$E2E_TMP/paused.png"
e2e_level_sees_release 319 336 "$E2E_TMP/paused.png"
e2e_hold_key_until F1 60 "the board in colour again after the pause" e2e_shot_holds e2e_board_shown

# ESC ends the game. The first level's 64 points beat the small table: name
# entry in row 1 (red frame), which ignores ESC, so ESC is held until then.
e2e_hold_key_until Escape 60 "the name entry after ESC" e2e_shot_holds e2e_pixel_is 92 90 255,0,0
e2e_shot "$E2E_TMP/name_entry.png"
e2e_type_name "Roller"
DISPLAY="$E2E_DISPLAY" xdotool key Return
wait_for_pixel 60 92 90 0,0,0
cp "$E2E_TMP/wait.png" "$E2E_TMP/table.png"
e2e_key space
e2e_skip_title                        # the title again, then the menu
e2e_key_until_exit Escape             # leave from the menu
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
row1=$(grep -A3 $'^entry=0\r$' "$E2E_WORK/KDATA/LEARN.HIS" | tr -d '\r' | sed -n '2,4p' | paste -sd' ')
[ "$row1" = 'Roller 64 2' ] || fail "the score was not saved as Roller 64 on level 2 (row 1: $row1)"
echo "ok: a fresh game wins the first shipped level and records the score"
