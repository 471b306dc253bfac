#!/usr/bin/env bash
# A list named in the catalogue whose datafile is missing: the options
# screen says "missing" where the title goes, and PLAY refuses it (the menu
# stays: no fade, no game).
source "$(dirname "$0")/harness.sh"
e2e_setup
printf 'Kegton Classics\r\nGONE.DAT\r\n' > "$E2E_WORK/KDATA/LEVLIST.TXT"
printf 'levlistnum=1\r\n' > "$E2E_WORK/KDATA/KPREFS.TXT"
e2e_start_game
e2e_wait_picture
e2e_skip_title space

# Watches the menu for three seconds by the clock: it must not go away (had
# a click on PLAY started a game, the menu would fade out well within that).
menu_stays() {
    local until=$((SECONDS + 3))
    while [ "$SECONDS" -le "$until" ]; do
        e2e_shot "$E2E_TMP/menu.png"
        e2e_menu_shown "$E2E_TMP/menu.png" || fail "$1: the menu went away"
        sleep 0.2
    done
}
options_shown() { e2e_region_above 238x26+201+452 0.1 "$1"; }   # the OK strip at the bottom
# The game's own pointer drawn at (600, 20), off every row and item.
pointer_parked() { e2e_region_above 8x14+600+20 0.3 "$1"; }
# The PLAY item lit (orange, where it is blue unlit): the game has the
# pointer over it.
play_lit() { [[ "$(e2e_pixel "$1" 245 268)" == 2[0-9][0-9],* ]]; }
# A refused PLAY plays its sound and then draws nothing until the button is
# let go: held there, the press shows as the menu standing still, where it
# otherwise moves on every frame. (The second between the two shots is what
# "still" is measured over.)
menu_frozen() {
    e2e_shot "$E2E_TMP/held_a.png"
    sleep 1
    e2e_shot "$E2E_TMP/held_b.png"
    e2e_menu_shown "$E2E_TMP/held_b.png" &&
        [ "$(/usr/bin/compare -metric AE "$E2E_TMP/held_a.png" "$E2E_TMP/held_b.png" null: 2>&1)" = 0 ]
}

# --- the options screen: "missing" on the title line --------------------------
# The options item, clicked until the options screen shows: it opens once
# the button is let go, and a click too many lands beside its rows.
e2e_click_until 150 327 60 "the options screen" e2e_shot_holds options_shown
e2e_move 600 20
e2e_wait_shot 60 "the pointer off the rows" pointer_parked
cp "$E2E_TMP/wait.png" "$E2E_TMP/options_missing.png"
title=$(/usr/bin/convert "$E2E_TMP/options_missing.png" -crop 512x22+64+77 +repage -format '%[fx:maxima]' info:)
[ "$title" != 0 ] || fail "nothing on the title line of a missing list"
e2e_key Escape
e2e_wait_menu || fail "ESC did not lead back from the options to the menu"
menu_stays "back from the options"

# --- PLAY refuses it --------------------------------------------------------------
e2e_move 320 268
e2e_wait_shot 60 "the PLAY item lit under the pointer" play_lit
e2e_press_until 320 268 60 "the menu to take the press on PLAY and wait for its release" menu_frozen
menu_stays "PLAY with a missing list"

e2e_key Escape
e2e_wait_exit 60
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
echo "ok: a missing list shows as missing and is not played"
