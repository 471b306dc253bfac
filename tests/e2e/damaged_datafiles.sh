#!/usr/bin/env bash
# Damaged datafiles through the real program: a refused COMMON.DAT (cut
# short at seven points, five header bytes changed, two valid but different
# datafiles) ends the program exactly as a missing one does, with its name
# on standard error; a damaged MUSIC.DAT leaves the title silent but
# running; a damaged list ends the game before it starts; a damaged tileset
# chosen in the editor is refused like a missing one and the editor goes on
# with its level.
source "$(dirname "$0")/harness.sh"
e2e_setup
kdata="$E2E_WORK/KDATA"
cp "$kdata/COMMON.DAT" "$E2E_TMP/COMMON.DAT"

# The missing file sets the behaviour every refused one must match.
rm "$kdata/COMMON.DAT"
e2e_start_game
e2e_wait_exit 60
missing_status=$E2E_STATUS
[ "$missing_status" != timeout ] || fail "no COMMON.DAT: the program did not end"

size=$(stat -c %s "$E2E_TMP/COMMON.DAT")
for case in "cut 0" "cut 4" "cut 12" "cut 100" "cut $((size / 3))" "cut $((size / 2))" "cut $((size - 1))" \
            "byte 0" "byte 5" "byte 9" "byte 13" "byte 41" "other LEVSET01.DAT" "other DEFLEVS.DAT"; do
    set -- $case
    cp "$E2E_TMP/COMMON.DAT" "$kdata/COMMON.DAT"
    case $1 in
        cut) truncate -s "$2" "$kdata/COMMON.DAT" ;;
        byte) printf '\377' | dd of="$kdata/COMMON.DAT" bs=1 seek="$2" conv=notrunc status=none ;;
        other) cp "$kdata/$2" "$kdata/COMMON.DAT" ;;
    esac
    e2e_start_game
    e2e_wait_exit 60
    [ "$E2E_STATUS" = "$missing_status" ] ||
        fail "COMMON.DAT $case: status $E2E_STATUS, a missing file gives $missing_status"
    grep -q 'COMMON.DAT' "$E2E_TMP/game.err" || fail "COMMON.DAT $case: not named on standard error"
done
cp "$E2E_TMP/COMMON.DAT" "$kdata/COMMON.DAT"

# MUSIC.DAT cut short: the title plays without music, and ESC leaves.
truncate -s 5000 "$kdata/MUSIC.DAT"
e2e_start_game
e2e_wait_picture
e2e_skip_title
e2e_wait_until 60 "MUSIC.DAT to be named on standard error" grep -q 'MUSIC.DAT' "$E2E_TMP/game.err"
e2e_key Escape
e2e_wait_exit 60
[ "$E2E_STATUS" = 0 ] || fail "damaged MUSIC.DAT: exit status $E2E_STATUS"

# The current list (catalogue entry 1) with a changed header byte: the
# game does not start and the program leaves as after any game.
list=$(sed -n 2p "$kdata/LEVLIST.TXT" | tr -d '\r')
printf '\377' | dd of="$kdata/$list" bs=1 seek=13 conv=notrunc status=none
KEGTON_START=game e2e_start_game
e2e_wait_exit 60
[ "$E2E_STATUS" = 0 ] || fail "damaged list $list: exit status $E2E_STATUS"
grep -q "$list" "$E2E_TMP/game.err" || fail "$list: not named on standard error"

# The editor: a background and a path on cell (2,4), then a tileset cut
# short is chosen. It is refused with the alert of a missing one, and the
# editor and its level live on: a save holds the path and tileset 1.
head -c 70000 "$kdata/LEVSET01.DAT" > "$kdata/LEVSET02.DAT"
export KEGTON_START=editor
e2e_start_game
e2e_wait_picture
e2e_editor_paint_cell_2_4
e2e_editor_choose_tileset "KDATA/LEVSET02.DAT" "$E2E_TMP/refused_alert.png"
e2e_alert_shown "$E2E_TMP/refused_alert.png" || fail "no alert for a damaged tileset"
e2e_key o
e2e_wait_shot 60 "the editor back after the refusal" e2e_editor_clear
kill -0 "$GAME_PID" 2>/dev/null || fail "the editor ended on a damaged tileset"
grep -q 'LEVSET02.DAT' "$E2E_TMP/game.err" || fail "LEVSET02.DAT: not named on standard error"
e2e_editor_save "KDATA/KEPT.KGT"
grep -qxF 'LEVELTILESET=KDATA\LEVSET01.DAT' <<<"$E2E_SAVED" ||
    fail "tileset after the refusal: $(grep TILESET <<<"$E2E_SAVED")"
cell=$(e2e_saved_cell_2_4)
[ "$cell" = "B000,P002,O000,F000000,Z" ] || fail "cell (2,4) after the refusal: $cell"
e2e_ed_leave
[ "$E2E_STATUS" = 0 ] || fail "editor: exit status $E2E_STATUS"
echo "ok: damaged COMMON.DAT, MUSIC.DAT, list and tileset refused without a crash"
