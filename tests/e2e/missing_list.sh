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

press() {
    DISPLAY="$E2E_DISPLAY" xdotool mousemove "$1" "$2" sleep 0.1 mousedown 1 sleep 0.25 mouseup 1
}
menu_stays() {
    local i
    for i in $(seq 10); do
        e2e_shot "$E2E_TMP/menu.png"
        e2e_menu_shown "$E2E_TMP/menu.png" || fail "$1: the menu went away"
        sleep 0.2
    done
}

# --- the options screen: "missing" on the title line --------------------------
press 150 327                                 # the options item
sleep 1.5
e2e_move 600 20
sleep 0.3
e2e_shot "$E2E_TMP/options_missing.png"
title=$(/usr/bin/convert "$E2E_TMP/options_missing.png" -crop 512x22+64+77 +repage -format '%[fx:maxima]' info:)
[ "$title" != 0 ] || fail "nothing on the title line of a missing list"
e2e_key Escape
sleep 1
menu_stays "back from the options"

# --- PLAY refuses it --------------------------------------------------------------
press 320 268
menu_stays "PLAY with a missing list"

e2e_key Escape
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
echo "ok: a missing list shows as missing and is not played"
