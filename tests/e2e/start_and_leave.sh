#!/usr/bin/env bash
# The program opens its display with the logo and menu items, and ESC leaves
# it with exit status 0.
source "$(dirname "$0")/harness.sh"
e2e_setup
e2e_start_game
e2e_wait_picture
e2e_shot "$E2E_TMP/menu.png"
# The logo's letters (gold) stand in the top band, the play item below.
logo=$(e2e_region_mean "$E2E_TMP/menu.png" 480x100+90+40)
awk -v m="$logo" 'BEGIN { exit !(m > 0.05) }' || fail "no logo on screen (mean $logo)"
item=$(e2e_region_mean "$E2E_TMP/menu.png" 180x40+230+250)
awk -v m="$item" 'BEGIN { exit !(m > 0.05) }' || fail "no play item on screen (mean $item)"
[ -s "$E2E_TMP/game.out" ] && fail "unexpected console output"
e2e_key Escape
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
echo "ok: start and leave"
