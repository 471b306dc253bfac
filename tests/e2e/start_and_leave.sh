#!/usr/bin/env bash
# The program opens with the title; a click cuts it short and the menu shows
# the logo at the top with the items below it, and ESC in the menu leaves
# with exit status 0.
source "$(dirname "$0")/harness.sh"
e2e_setup
e2e_start_game
# The title's first picture, caught as it comes (the logo rises only some
# seconds later), before e2e_wait_picture lets the mouse settle.
shows_something() { [ "$(/usr/bin/convert "$1" -format '%[fx:maxima.intensity>0]' info:)" = 1 ]; }
e2e_wait_shot 60 "the title's first picture" shows_something
cp "$E2E_TMP/wait.png" "$E2E_TMP/title.png"
e2e_wait_picture
# The title begins with the logo still below the top band.
top=$(e2e_region_mean "$E2E_TMP/title.png" 480x100+90+40)
awk -v m="$top" 'BEGIN { exit !(m < 0.02) }' || fail "the logo is at the top from the start (mean $top)"
e2e_skip_title
[ -s "$E2E_TMP/game.out" ] && fail "unexpected console output"
e2e_key Escape
e2e_wait_exit 60
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
echo "ok: start, skip the title and leave"
