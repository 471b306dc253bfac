#!/usr/bin/env bash
# Completing the last level of a list shows the list's ending picture with
# its text until a click, then the high-score table, where the new row's
# level column reads "end". The progress left behind offers level 2 on the
# start-level screen of the next game, and choosing it starts there: winning
# that one level completes the list again.
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/scratch_list.bash"
shipped="$(dirname "$0")/levels/classic01.kgt"

e2e_setup
# The fixture level with one barrel; one swap (its winning input) routes it
# home. The barrel leaves only after 30 seconds, so that the swap, made as
# soon as the board shows, surely comes first; fast forward then brings it
# home in a quarter of the time. The end point waits as long after the
# release as the barrel needs at full speed and more.
level_variant "$shipped" "$E2E_TMP/one.kgt" 'BARRELSPEED=0' \
    'START0=X3,Y4,F1800,D400,B1,A8,;' 'END4=X3,Y12,F4620,D700,B1,A1,;'
/usr/bin/convert -size 640x480 gradient:navy-orange -dither None -colors 32 -type Palette "BMP3:$E2E_TMP/end.bmp"
scratch_list ENDING '2 1 Ending Trials\r\nEvery barrel is home.\r\n\r\nWell rolled!\r\n' \
    "$E2E_TMP/one.kgt" "$E2E_TMP/one.kgt" -- "$E2E_TMP/end.bmp"
# A table of small scores, so that the one barrel's worth qualifies.
rows=()
for i in 1 2 3 4 5 6 7 8 9 10; do rows+=("Small$i $((11 - i)) 1"); done
scratch_scores ENDING 'Ending Trials' "${rows[@]}"
export KEGTON_START=game

play_winning_level() {
    e2e_past_intro
    # Pick up the path and put it down where the barrel needs it, then hold
    # A (fast forward) until the won level's banner, yellow-edged.
    e2e_swap_cells 466 240 270 240
    e2e_hold_key_until a 60 "the won level's banner" e2e_shot_holds e2e_pixel_is 124 188 255,255,0
    cp "$E2E_TMP/wait.png" "$E2E_TMP/banner.png"
    [ "$(e2e_pixel "$E2E_TMP/banner.png" 130 230)" = 0,0,0 ] || fail "no dark banner over the board"
    [ "$(e2e_pixel "$E2E_TMP/banner.png" 5 300)" != 0,0,0 ] || fail "the board is gone under the banner"
    title=$(e2e_region_mean "$E2E_TMP/banner.png" 200x24+220+198)
    awk -v t="$title" 'BEGIN { exit !(t > 0.02) }' || fail "the banner has no title"
}

# The ending: the picture's navy top and orange bottom, text in the middle
# (drawn before the picture is shown, so it comes with it).
ending_shown() {
    local tr tg tb br bg bb text plain
    IFS=, read -r tr tg tb <<<"$(e2e_pixel "$1" 5 5)"
    IFS=, read -r br bg bb <<<"$(e2e_pixel "$1" 5 475)"
    [ "$tb" -gt "$tr" ] && [ "$br" -gt "$bb" ] && [ "$br" -gt 150 ] || return 1
    text=$(e2e_region_mean "$1" 300x60+170+210)
    plain=$(e2e_region_mean "$1" 300x60+170+120)
    awk -v t="$text" -v p="$plain" 'BEGIN { exit !(t != p) }'
}
wait_for_ending() {
    e2e_wait_shot 60 "the ending picture with its text" ending_shown
    cp "$E2E_TMP/wait.png" "$E2E_TMP/ending.png"
}

e2e_start_game
e2e_wait_picture
play_winning_level
play_winning_level

wait_for_ending
bottom=$(e2e_pixel "$E2E_TMP/ending.png" 5 475)
# Keys do not end the ending; a click does. The ending shows no sign of
# having read a key, so a short wait stands before this negative check.
e2e_key Escape
sleep 0.5
e2e_shot "$E2E_TMP/still.png"
[ "$(e2e_pixel "$E2E_TMP/still.png" 5 475)" = "$bottom" ] || fail "a key ended the ending"
# A click ends it (once let go), and the table opens with the red frame on
# row 1; clicks do nothing during name entry, so it is clicked until then.
e2e_click_until 320 240 60 "the table's name entry after the ending" \
    e2e_shot_holds e2e_pixel_is 92 90 255,0,0
e2e_shot "$E2E_TMP/table.png"
end_mark=$(/usr/bin/convert "$E2E_TMP/table.png" -crop 14x20+566+94 +repage -format '%[fx:maxima]' info:)
[ "$end_mark" != 0 ] || fail "the new row's level is not \"end\""
e2e_type_name "Finisher"
DISPLAY="$E2E_DISPLAY" xdotool key Return
wait_for_pixel 60 92 90 0,0,0
e2e_key_until_exit space
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
grep -A3 $'^entry=0\r$' "$E2E_WORK/KDATA/ENDING.HIS" | tr -d '\r' | sed -n '2p;4p' | paste -sd' ' |
    grep -qx 'Finisher -1' || fail "the finished game was not saved with level -1"

# --- the next game starts at the level the player picks -------------------
e2e_start_game
e2e_wait_picture
# The screen is ready for input once it shows the arrow (moved to a spot
# away from the rows first).
e2e_move 600 300
e2e_wait_shot 60 "the arrow on the start-level screen" e2e_arrow_at 600 300
cp "$E2E_TMP/wait.png" "$E2E_TMP/start_level.png"
rows=""
for y in 130 160 190; do
    rows+=$(/usr/bin/convert "$E2E_TMP/start_level.png" -crop 200x16+220+$y +repage -format '%[fx:maxima > 0]' info:)
done
[ "$rows" = 110 ] || fail "start-level rows shown: $rows, not New game and Level 2"
hint=$(/usr/bin/convert "$E2E_TMP/start_level.png" -crop 400x20+120+448 +repage -format '%[fx:maxima > 0]' info:)
[ "$hint" = 1 ] || fail "the start-level screen does not say how to go back"
e2e_choose_start_row 400 170          # the row of Level 2, right of its text
play_winning_level
wait_for_ending
# This game's one level (16 points) ranks below the first game's two
# (32) and above the small scores: the name goes into row 2, and Enter at
# once names it.
e2e_click_until 320 240 60 "the table's name entry in row 2 after the ending" \
    e2e_shot_holds e2e_pixel_is 92 120 255,0,0
DISPLAY="$E2E_DISPLAY" xdotool key Return
wait_for_pixel 60 92 120 0,0,0
e2e_key_until_exit space
[ "$E2E_STATUS" = 0 ] || fail "second game: exit status $E2E_STATUS"

# --- ESC or the right button on the start-level screen: no game at all -------
cp "$E2E_WORK/KDATA/ENDING.HIS" "$E2E_TMP/scores_before"
for how in Escape right-button; do
    e2e_start_game
    e2e_wait_picture
    e2e_move 600 300
    e2e_wait_shot 60 "the arrow on the start-level screen ($how)" e2e_arrow_at 600 300
    # Held until the screen has taken it (it hides the arrow), then let go.
    if [ "$how" = Escape ]; then
        e2e_hold_key_until Escape 60 "the start-level screen to take ESC" \
            e2e_shot_holds e2e_no_arrow_at 600 300
    else
        DISPLAY="$E2E_DISPLAY" xdotool mousedown 3
        e2e_wait_shot 60 "the start-level screen to take the right button" e2e_no_arrow_at 600 300
        DISPLAY="$E2E_DISPLAY" xdotool mouseup 3
    fi
    # Straight back (with KEGTON_START=game the program then leaves): no
    # level, no table.
    e2e_wait_exit 5
    [ "$E2E_STATUS" = 0 ] || fail "$how on the start-level screen: exit status $E2E_STATUS"
    cmp -s "$E2E_TMP/scores_before" "$E2E_WORK/KDATA/ENDING.HIS" || fail "$how: the high-score table was shown"
done
echo "ok: completed list shows the ending, \"end\" in the table, the next game starts at level 2 or not at all"
