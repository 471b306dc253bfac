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
# The fixture level with one barrel, released after 3 seconds at full
# speed; one swap (its winning input) routes it home.
level_variant "$shipped" "$E2E_TMP/one.kgt" 'BARRELSPEED=0' \
    'START0=X3,Y4,F180,D400,B1,A8,;' 'END4=X3,Y12,F3000,D700,B1,A1,;'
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
    e2e_click 466 240        # pick up the path ...
    sleep 0.3
    e2e_click 270 240        # ... and put it down where the barrel needs it
    wait_for_pixel 30 124 188 255,255,0   # the won level's banner, yellow-edged ...
    e2e_shot "$E2E_TMP/banner.png"
    [ "$(e2e_pixel "$E2E_TMP/banner.png" 130 230)" = 0,0,0 ] || fail "no dark banner over the board"
    [ "$(e2e_pixel "$E2E_TMP/banner.png" 5 300)" != 0,0,0 ] || fail "the board is gone under the banner"
    title=$(e2e_region_mean "$E2E_TMP/banner.png" 200x24+220+198)
    awk -v t="$title" 'BEGIN { exit !(t > 0.02) }' || fail "the banner has no title"
}

# The ending: the picture's navy top and orange bottom, text in the middle.
wait_for_ending() {
    local i
    for i in $(seq 150); do
        e2e_shot "$E2E_TMP/ending.png"
        top=$(e2e_pixel "$E2E_TMP/ending.png" 5 5)
        bottom=$(e2e_pixel "$E2E_TMP/ending.png" 5 475)
        IFS=, read -r tr tg tb <<<"$top"
        IFS=, read -r br bg bb <<<"$bottom"
        [ "$tb" -gt "$tr" ] && [ "$br" -gt "$bb" ] && [ "$br" -gt 150 ] && return 0
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before the ending"
        sleep 0.2
    done
    fail "no ending picture (top $top, bottom $bottom)"
}

e2e_start_game
e2e_wait_picture
play_winning_level
play_winning_level

wait_for_ending
sleep 0.3
e2e_shot "$E2E_TMP/ending.png"
text=$(e2e_region_mean "$E2E_TMP/ending.png" 300x60+170+210)
plain=$(e2e_region_mean "$E2E_TMP/ending.png" 300x60+170+120)
awk -v t="$text" -v p="$plain" 'BEGIN { exit !(t != p) }' || fail "no ending text"
# Keys do not end the ending; a click does.
e2e_key Escape
sleep 0.5
e2e_shot "$E2E_TMP/still.png"
[ "$(e2e_pixel "$E2E_TMP/still.png" 5 475)" = "$bottom" ] || fail "a key ended the ending"
e2e_click 320 240

wait_for_pixel 15 92 90 255,0,0
e2e_shot "$E2E_TMP/table.png"
end_mark=$(/usr/bin/convert "$E2E_TMP/table.png" -crop 14x20+566+94 +repage -format '%[fx:maxima]' info:)
[ "$end_mark" != 0 ] || fail "the new row's level is not \"end\""
e2e_type "Finisher"
DISPLAY="$E2E_DISPLAY" xdotool key Return
wait_for_pixel 5 92 90 0,0,0
e2e_key space
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
grep -A3 $'^entry=0\r$' "$E2E_WORK/KDATA/ENDING.HIS" | tr -d '\r' | sed -n '2p;4p' | paste -sd' ' |
    grep -qx 'Finisher -1' || fail "the finished game was not saved with level -1"

# --- the next game starts at the level the player picks -------------------
e2e_start_game
e2e_wait_picture
e2e_shot "$E2E_TMP/start_level.png"
rows=""
for y in 130 160 190; do
    rows+=$(/usr/bin/convert "$E2E_TMP/start_level.png" -crop 200x16+220+$y +repage -format '%[fx:maxima > 0]' info:)
done
[ "$rows" = 110 ] || fail "start-level rows shown: $rows, not New game and Level 2"
hint=$(/usr/bin/convert "$E2E_TMP/start_level.png" -crop 400x20+120+448 +repage -format '%[fx:maxima > 0]' info:)
[ "$hint" = 1 ] || fail "the start-level screen does not say how to go back"
e2e_click 320 165
play_winning_level
wait_for_ending
e2e_click 320 240
sleep 1
# Enter names a qualifying score or closes the table; Space closes it.
DISPLAY="$E2E_DISPLAY" xdotool key Return
sleep 0.5
e2e_key space
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "second game: exit status $E2E_STATUS"

# --- ESC or the right button on the start-level screen: no game at all -------
cp "$E2E_WORK/KDATA/ENDING.HIS" "$E2E_TMP/scores_before"
for how in Escape right-button; do
    e2e_start_game
    e2e_wait_picture
    if [ "$how" = Escape ]; then
        e2e_key Escape
    else
        DISPLAY="$E2E_DISPLAY" xdotool mousemove 320 300 mousedown 3 sleep 0.15 mouseup 3
    fi
    # Straight back (with KEGTON_START=game the program then leaves): no
    # level, no table.
    e2e_wait_exit 5
    [ "$E2E_STATUS" = 0 ] || fail "$how on the start-level screen: exit status $E2E_STATUS"
    cmp -s "$E2E_TMP/scores_before" "$E2E_WORK/KDATA/ENDING.HIS" || fail "$how: the high-score table was shown"
done
echo "ok: completed list shows the ending, \"end\" in the table, the next game starts at level 2 or not at all"
