#!/usr/bin/env bash
# F3 changes the tileset: after "Load new graphics set?" the backgrounds go
# and the paths stay; a missing tileset is refused with an alert and the
# editor falls back to tileset 1, recorded as KDATA\LEVSET01.DAT. The level
# name typed in F7's dialog and closed with ESC is kept, and that ESC does
# not end the editor. A save shows it all.
source "$(dirname "$0")/harness.sh"

e2e_start_editor
e2e_editor_paint_cell_2_4

# --- F3: OK, then a tileset that does not exist --------------------------------
e2e_editor_choose_tileset "KDATA/LEVSET02.DAT" "$E2E_TMP/refused_alert.png" "$E2E_TMP/change_alert.png"
e2e_alert_shown "$E2E_TMP/refused_alert.png" || fail "no alert for a missing tileset"
e2e_key o
e2e_ed_responds "after the refusal"

# --- F7: a name, closed with ESC ---------------------------------------------
e2e_ed_open F7 "the name dialog" e2e_ed_text_dialog_shown
e2e_click 300 164           # into the field, as a player would
e2e_type "Hill"
# The field's characters are 8 pixels wide from (170, 160): the caret after
# the fourth.
e2e_wait_shot 60 "the name in the field" e2e_region_below 8x8+202+160 0.1
cp "$E2E_TMP/wait.png" "$E2E_TMP/name_dialog.png"
e2e_key Escape              # after the name in the library's key buffer
e2e_ed_responds "ESC closing the dialog also ended the editor"

# --- save and look -------------------------------------------------------------
e2e_editor_save "KDATA/CHANGED.KGT"
text=$E2E_SAVED
grep -qxF 'LEVELTILESET=KDATA\LEVSET01.DAT' <<<"$text" || fail "tileset not recorded: $(grep TILESET <<<"$text")"
grep -qxF 'LEVELNAME=Hill' <<<"$text" || fail "name not kept: $(grep NAME <<<"$text")"
cell=$(e2e_saved_cell_2_4)
[ "$cell" = "B000,P002,O000,F000000,Z" ] || fail "cell (2,4) after the change: $cell"

e2e_ed_leave
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
echo "ok: tileset change falls back to tileset 1, texts kept, paths kept"
