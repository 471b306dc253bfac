#!/usr/bin/env bash
# The editor keeps unsaved work: ESC and F4 ask first (Cancel, or ESC,
# goes on editing), F3 cancelled in the file selector takes nothing away, F5 asks
# before it replaces another file (not the level's own), and Discard leaves
# without saving.
source "$(dirname "$0")/harness.sh"

e2e_start_editor
printf 'keep me\r\n' > "$E2E_WORK/KDATA/OTHER.KGT"

# A question: an alert over the board, kept as $1.png.
expect_alert() {
    e2e_wait_shot 60 "the question: $1" e2e_ed_running "$1" e2e_alert_alone_shown
    cp "$E2E_TMP/wait.png" "$E2E_TMP/$1.png"
}
# Back to editing: no box left open, and the editor takes input again.
expect_editing() {
    e2e_ed_responds "$1"
    e2e_alert_shown "$E2E_TMP/wait.png" && fail "a box is still open: $1"
    return 0
}
saved_cell() {   # file, row, column: the cell's line
    tr -d '\r' < "$1" | awk -v r="$(printf 'ROW%03d' "$2")" -v c="$3" '$0 == r { f = 1; n = 0; next } f { if (n++ == c) { print; exit } }'
}

e2e_ed_change Right 3 9 "$E2E_ED_OVERLAY" "background 1 chosen"
e2e_ed_paint 2 4

# --- each way of losing the change asks; Cancel (or ESC) keeps editing ---------
for pair in "Escape c" "F4 c" "Escape Escape"; do
    set -- $pair
    e2e_ed_open "$1" "the question on $1" e2e_alert_alone_shown
    cp "$E2E_TMP/wait.png" "$E2E_TMP/asked_$1_$2.png"
    e2e_key "$2"
    expect_editing "after answering $1 with $2"
done

# --- F3: OK, then the file selector cancelled: nothing is taken away -----------
e2e_hold_key_until F3 60 "the question before a tileset change" e2e_shot_holds e2e_alert_alone_shown
e2e_key o
e2e_wait_shot 60 "the tileset's file selector" e2e_file_selector_shown
cp "$E2E_TMP/wait.png" "$E2E_TMP/tileset_selector.png"
e2e_key Escape
e2e_wait_shot 60 "the tileset's file selector to close on ESC" e2e_ed_no_file_selector
expect_editing "after cancelling the tileset's file selector"

# --- F5 over another file asks; Cancel leaves that file alone -------------------
e2e_hold_key_until F5 60 "the file selector" e2e_shot_holds e2e_file_selector_shown
e2e_pick_file "KDATA/OTHER.KGT"
expect_alert "replace_other"
e2e_key c
expect_editing "after refusing to replace another file"
[ "$(cat "$E2E_WORK/KDATA/OTHER.KGT")" = $'keep me\r' ] || fail "OTHER.KGT was replaced"

# --- a save, then a save over the level's own file, without a question ------------
kept="$E2E_WORK/KDATA/KEPT.KGT"
for attempt in first again; do
    e2e_editor_save "KDATA/KEPT.KGT"
    expect_editing "after saving ($attempt)"
done
[ -s "$kept" ] || fail "nothing saved"
[ "$(saved_cell "$kept" 4 2)" = "B001,P000,O000,F000000,Z" ] ||
    fail "background of (2,4) lost: $(saved_cell "$kept" 4 2)"

# --- a new change: Discard leaves without writing it ----------------------------
e2e_ed_change Right 3 9 "$E2E_ED_OVERLAY" "background 2 chosen"
e2e_ed_paint 3 6
e2e_ed_open Escape "the question on leaving" e2e_alert_alone_shown
cp "$E2E_TMP/wait.png" "$E2E_TMP/asked_again.png"
e2e_key d
e2e_wait_exit 60
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
[ "$(saved_cell "$kept" 6 3)" = "B000,P000,O000,F000000,Z" ] || fail "the discarded change was saved"
echo "ok: the editor asks before unsaved work is lost, and F3 cancelled loses nothing"
