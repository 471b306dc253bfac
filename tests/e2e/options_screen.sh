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

# The options screen acts on a button as it goes down, once per press: a
# press is held until its effect shows, so that a busy machine cannot let
# it fall between two polls (e2e_press_until).

# The game's own pointer drawn at (600, 20), off every row: no row is lit,
# and the game has taken every input sent before the move.
pointer_parked() { e2e_region_above 8x14+600+20 0.3 "$1"; }
# Parks the pointer there and waits until the game shows it; the screen is
# then in $E2E_TMP/wait.png.
park_pointer() {
    e2e_move 600 20
    e2e_wait_shot 60 "the pointer off the rows" pointer_parked
}
# The value of the Levels row (the list's file name) in a screenshot.
levels_value() { /usr/bin/convert "$1" -crop 150x20+288+102 +repage "$2"; }
levels_changed() {
    levels_value "$1" "$E2E_TMP/levels_now.png"
    local differing
    differing=$(/usr/bin/compare -metric AE "$E2E_TMP/levels_before.png" "$E2E_TMP/levels_now.png" null: 2>&1)
    [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -gt 0 ]
}

# The options item, clicked until the options screen (its OK strip at the
# bottom) shows: it opens once the button is let go, and a click too many
# lands beside its rows.
e2e_click_until 150 327 60 "the options screen" e2e_shot_holds e2e_region_above 238x26+201+452 0.1
park_pointer
cp "$E2E_TMP/wait.png" "$E2E_TMP/options.png"
bars="5x14+421+176"                            # where the music volume's seventh bar goes
before=$(e2e_region_mean "$E2E_TMP/options.png" "$bars")
levels_value "$E2E_TMP/options.png" "$E2E_TMP/levels_before.png"   # unlit
# The music volume row, held until the bar shows (a press acts once).
e2e_press_until 300 180 60 "a bar added to the music volume (it was $before)" \
    e2e_shot_holds e2e_region_above "$bars" "$(awk -v b="$before" 'BEGIN { print b + 0.3 }')"
cp "$E2E_TMP/wait.png" "$E2E_TMP/louder.png"
park_pointer

# The Levels row (the teaching list -> KEGTON2.DAT): lit under the pointer
# first, then held until it shows another list.
e2e_move 300 115
e2e_wait_shot 60 "the Levels row lit under the pointer" levels_changed
levels_value "$E2E_TMP/wait.png" "$E2E_TMP/levels_before.png"
e2e_press_until 300 115 60 "the Levels row to show the next list" e2e_shot_holds levels_changed
park_pointer
e2e_key Escape
e2e_wait_menu
e2e_menu_shown "$E2E_TMP/menu.png" || fail "ESC did not lead back to the menu"
tr -d '\r' < "$E2E_WORK/KDATA/KPREFS.TXT" | grep -qx 'modvol=224' ||
    fail "KPREFS.TXT does not record the volume: $(cat "$E2E_WORK/KDATA/KPREFS.TXT")"
tr -d '\r' < "$E2E_WORK/KDATA/KPREFS.TXT" | grep -qx 'levlistnum=2' ||
    fail "KPREFS.TXT does not record the chosen list: $(cat "$E2E_WORK/KDATA/KPREFS.TXT")"
e2e_key Escape
e2e_wait_exit 60
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"

# The next start reads the choice back (and writes it again when it leaves).
e2e_start_game
e2e_wait_picture
e2e_skip_title space
e2e_key Escape
e2e_wait_exit 60
[ "$E2E_STATUS" = 0 ] || fail "second start: exit status $E2E_STATUS"
tr -d '\r' < "$E2E_WORK/KDATA/KPREFS.TXT" | grep -qx 'levlistnum=2' ||
    fail "the chosen list did not survive a restart: $(grep levlistnum "$E2E_WORK/KDATA/KPREFS.TXT")"
echo "ok: options screen changes the music volume and the list, and saves both"
