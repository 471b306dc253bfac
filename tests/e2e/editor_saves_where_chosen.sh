#!/usr/bin/env bash
# The editor's name dialog keeps every typed key, a space and digits
# included: nothing reaches the editor as a command (the digits would move
# start points and toggle the frame). F5 saves exactly where the player
# chose: a folder elsewhere that happens to be called KDATA gets the file
# (after the warning), the game's own KDATA does not; a path of 255
# characters can be typed into the file selector. The game's folder has a
# non-ASCII name: a tileset and a level chosen in its KDATA are recorded and
# saved without a warning.
source "$(dirname "$0")/harness.sh"

E2E_WORK="$E2E_TMP/w\xc3\xb6rk"
E2E_WORK=$(printf '%b' "$E2E_WORK")
e2e_start_editor
e2e_move 300 250
sleep 0.3

# --- F7: the focus is in the field; Return closes ----------------------------
e2e_key F7
sleep 0.8
e2e_type "Level 10"
e2e_shot "$E2E_TMP/name_dialog.png"
DISPLAY="$E2E_DISPLAY" xdotool key Return
sleep 0.8
kill -0 "$GAME_PID" 2>/dev/null || fail "the editor ended"

save_as() {
    e2e_key F5
    sleep 1
    e2e_pick_file "$1"
    sleep 0.8
}

alert_shown() {
    e2e_shot "$E2E_TMP/alert.png"
    awk -v m="$(e2e_region_mean "$E2E_TMP/alert.png" 40x6+300+236)" 'BEGIN { exit !(m > 0.97) }'
}

# --- the game's own KDATA, under a non-ASCII folder name ---------------------
e2e_key F3
sleep 0.8
e2e_key o                                # "Load new graphics set?"
sleep 0.8
e2e_pick_file "KDATA/LEVSET01.DAT"
sleep 0.8
alert_shown && fail "a tileset in the game's KDATA was refused or warned about"
save_as "KDATA/HERE.KGT"
alert_shown && fail "a save into the game's KDATA warned"
for i in $(seq 30); do [ -s "$E2E_WORK/KDATA/HERE.KGT" ] && break; sleep 0.1; done
grep -qa 'LEVELTILESET=KDATA\\LEVSET01.DAT' "$E2E_WORK/KDATA/HERE.KGT" ||
    fail "the tileset was not recorded: $(grep -a TILESET "$E2E_WORK/KDATA/HERE.KGT")"

# --- a folder elsewhere called KDATA -----------------------------------------
elsewhere="$E2E_TMP/backup/KDATA"
mkdir -p "$elsewhere"
save_as "$elsewhere/L.KGT"
alert_shown || fail "no warning for a folder outside the game's KDATA"
e2e_key o
for i in $(seq 30); do [ -s "$elsewhere/L.KGT" ] && break; sleep 0.1; done
[ -s "$elsewhere/L.KGT" ] || fail "not saved where chosen"
[ ! -e "$E2E_WORK/KDATA/L.KGT" ] || fail "saved into the game's KDATA instead"
text=$(tr -d '\r' < "$elsewhere/L.KGT")
grep -qxF 'LEVELNAME=Level 10' <<<"$text" || fail "name not kept whole: $(grep LEVELNAME <<<"$text")"
grep -q '^START' <<<"$text" && fail "a typed digit placed a start point"
grep -A1 -x 'ROW000' <<<"$text" | tail -1 | grep -q 'F000000' || fail "a typed 0 toggled the frame"

# --- a path of 255 characters --------------------------------------------------
long="$E2E_TMP/$(printf 'f%.0s' $(seq 60))/$(printf 'g%.0s' $(seq 60))/$(printf 'h%.0s' $(seq 60))"
mkdir -p "$long"
long="$long/$(printf 'x%.0s' $(seq $((255 - ${#long} - 5)))).KGT"
[ ${#long} = 255 ] || fail "test path is ${#long} characters"
e2e_key F5
sleep 1
DISPLAY="$E2E_DISPLAY" xdotool key --repeat 120 --delay 5 BackSpace
DISPLAY="$E2E_DISPLAY" xdotool type --delay 8 "$long"
DISPLAY="$E2E_DISPLAY" xdotool key Return
sleep 0.8
e2e_key o                                # the warning: not the game's KDATA
for i in $(seq 30); do [ -s "$long" ] && break; sleep 0.1; done
[ -s "$long" ] || fail "a 255-character path could not be saved"

e2e_key Escape
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
echo "ok: dialog keys stay in the dialog; saved where chosen; 255-character path"
