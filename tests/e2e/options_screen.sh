#!/usr/bin/env bash
# From the menu the options item opens the options screen; a click on the
# music volume row adds a bar (192 -> 224), a click on the Levels row picks
# the next list, ESC goes back to the menu, and the preferences file records
# the new volume and the list, which the next start keeps.
source "$(dirname "$0")/harness.sh"
e2e_setup
e2e_start_game
e2e_wait_picture
e2e_skip_title space

# Waits up to $1 seconds until the region $2 of the screen is brighter
# than $3 on average; the last screenshot stays in $E2E_TMP/region.png.
wait_for_region() {
    local i m
    for i in $(seq $(($1 * 5))); do
        e2e_shot "$E2E_TMP/region.png"
        m=$(e2e_region_mean "$E2E_TMP/region.png" "$2")
        awk -v m="$m" -v t="$3" 'BEGIN { exit !(m > t) }' && return 0
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while waiting for $2"
        sleep 0.2
    done
    fail "region $2 stayed at $m"
}

# A longer press than e2e_click's: the screens here act on a held button
# (once per press), so a busy machine cannot make the press fall between
# two polls.
press() {
    DISPLAY="$E2E_DISPLAY" xdotool mousemove "$1" "$2" sleep 0.1 mousedown 1 sleep 0.25 mouseup 1
}

press 150 327                                 # the options item
wait_for_region 5 238x26+201+452 0.1          # the OK strip at the bottom
e2e_move 600 20                               # off the rows, so none is lit
sleep 0.3
e2e_shot "$E2E_TMP/options.png"
bars="5x14+421+176"                            # where the music volume's seventh bar goes
before=$(e2e_region_mean "$E2E_TMP/options.png" "$bars")
press 300 180                                 # the music volume row
e2e_move 600 20
sleep 0.5
e2e_shot "$E2E_TMP/louder.png"
after=$(e2e_region_mean "$E2E_TMP/louder.png" "$bars")
awk -v b="$before" -v a="$after" 'BEGIN { exit !(a > b + 0.3) }' || fail "no bar added ($before -> $after)"

press 300 115                                 # the Levels row: the teaching list -> KEGTON2.DAT
sleep 0.3
e2e_key Escape
e2e_wait_menu
e2e_menu_shown "$E2E_TMP/menu.png" || fail "ESC did not lead back to the menu"
tr -d '\r' < "$E2E_WORK/KDATA/KPREFS.TXT" | grep -qx 'modvol=224' ||
    fail "KPREFS.TXT does not record the volume: $(cat "$E2E_WORK/KDATA/KPREFS.TXT")"
tr -d '\r' < "$E2E_WORK/KDATA/KPREFS.TXT" | grep -qx 'levlistnum=2' ||
    fail "KPREFS.TXT does not record the chosen list: $(cat "$E2E_WORK/KDATA/KPREFS.TXT")"
e2e_key Escape
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"

# The next start reads the choice back (and writes it again when it leaves).
e2e_start_game
e2e_wait_picture
e2e_skip_title space
e2e_key Escape
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "second start: exit status $E2E_STATUS"
tr -d '\r' < "$E2E_WORK/KDATA/KPREFS.TXT" | grep -qx 'levlistnum=2' ||
    fail "the chosen list did not survive a restart: $(grep levlistnum "$E2E_WORK/KDATA/KPREFS.TXT")"
echo "ok: options screen changes the music volume and the list, and saves both"
