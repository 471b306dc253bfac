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

# --- F7: the focus is in the field; Return closes ----------------------------
e2e_ed_open F7 "the name dialog" e2e_ed_text_dialog_shown
e2e_type "Level 10"
# The field's characters are 8 pixels wide from (170, 160): the caret after
# the eighth, once every key has reached the field.
e2e_wait_shot 60 "the whole name in the field" e2e_region_below 8x8+234+160 0.1
cp "$E2E_TMP/wait.png" "$E2E_TMP/name_dialog.png"
DISPLAY="$E2E_DISPLAY" xdotool key Return
e2e_ed_responds "after Return in the name dialog"

# F5 and the path $1 typed into the file selector ($2: ms between keys);
# then e2e_ed_outcome tells whether a warning came.
save_as() {
    e2e_ed_ready "saving as $1"
    e2e_hold_key_until F5 60 "the file selector" e2e_shot_holds e2e_file_selector_shown
    e2e_pick_file "$@"
    e2e_ed_outcome "saving as $1"
}

# --- the game's own KDATA, under a non-ASCII folder name ---------------------
e2e_editor_choose_tileset "KDATA/LEVSET01.DAT" "$E2E_TMP/tileset_chosen.png"
e2e_alert_shown "$E2E_TMP/tileset_chosen.png" && fail "a tileset in the game's KDATA was refused or warned about"
save_as "KDATA/HERE.KGT"
[ "$E2E_ED_ALERT" = no ] || fail "a save into the game's KDATA warned"
grep -qa 'LEVELTILESET=KDATA\\LEVSET01.DAT' "$E2E_WORK/KDATA/HERE.KGT" ||
    fail "the tileset was not recorded: $(grep -a TILESET "$E2E_WORK/KDATA/HERE.KGT")"

# --- a folder elsewhere called KDATA -----------------------------------------
elsewhere="$E2E_TMP/backup/KDATA"
mkdir -p "$elsewhere"
save_as "$elsewhere/L.KGT"
[ "$E2E_ED_ALERT" = yes ] || fail "no warning for a folder outside the game's KDATA"
e2e_key o
e2e_wait_until 60 "the level saved where chosen" test -s "$elsewhere/L.KGT"
e2e_ed_responds "after saving elsewhere"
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
# Typed at a pace the library's 64-key buffer keeps up with.
save_as "$long" 25
[ "$E2E_ED_ALERT" = yes ] || fail "no warning for a path outside the game's KDATA"
e2e_key o
e2e_wait_until 60 "the level saved under the 255-character path" test -s "$long"
e2e_ed_responds "after saving under the long path"

e2e_ed_leave
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
echo "ok: dialog keys stay in the dialog; saved where chosen; 255-character path"
