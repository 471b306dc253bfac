#!/usr/bin/env bash
# The editor keeps unsaved work: ESC and F4 ask first (Cancel, or ESC,
# goes on editing), F3 cancelled in the file selector takes nothing away, F5 asks
# before it replaces another file (not the level's own), and Discard leaves
# without saving.
source "$(dirname "$0")/harness.sh"

e2e_start_editor
printf 'keep me\r\n' > "$E2E_WORK/KDATA/OTHER.KGT"
e2e_move 300 250
sleep 0.3

# An alert: a white box in the middle of the screen.
alert_shown() {
    e2e_shot "$E2E_TMP/$1.png"
    awk -v m="$(e2e_region_mean "$E2E_TMP/$1.png" 40x6+300+236)" 'BEGIN { exit !(m > 0.97) }'
}
expect_alert() {
    local i
    for i in $(seq 25); do alert_shown "$1" && return 0; sleep 0.2; done
    fail "no question: $1"
}
expect_editing() {
    sleep 0.6
    kill -0 "$GAME_PID" 2>/dev/null || fail "the editor ended: $1"
    alert_shown "$1" && fail "a box is still open: $1"
    return 0
}
paint() {   # background 1 on the cell under (x, y)
    DISPLAY="$E2E_DISPLAY" xdotool mousemove "$1" "$2" sleep 0.1 mousedown 1 sleep 0.2 mouseup 1
    e2e_move 300 250
    sleep 0.2
}
saved_cell() {   # file, row, column: the cell's line
    tr -d '\r' < "$1" | awk -v r="$(printf 'ROW%03d' "$2")" -v c="$3" '$0 == r { f = 1; n = 0; next } f { if (n++ == c) { print; exit } }'
}

e2e_key Right
paint 172 112                      # cell (2,4)

# --- each way of losing the change asks; Cancel (or ESC) keeps editing ---------
for pair in "Escape c" "F4 c" "Escape Escape"; do
    set -- $pair
    e2e_key "$1"
    expect_alert "asked_$1_$2"
    e2e_key "$2"
    expect_editing "after answering $1 with $2"
done

# --- F3: OK, then the file selector cancelled: nothing is taken away -----------
e2e_key F3
sleep 0.8
e2e_key o
sleep 1
e2e_shot "$E2E_TMP/tileset_selector.png"
e2e_key Escape
expect_editing "after cancelling the tileset's file selector"

# --- F5 over another file asks; Cancel leaves that file alone -------------------
e2e_key F5
sleep 1
e2e_pick_file "KDATA/OTHER.KGT"
expect_alert "replace_other"
e2e_key c
expect_editing "after refusing to replace another file"
[ "$(cat "$E2E_WORK/KDATA/OTHER.KGT")" = $'keep me\r' ] || fail "OTHER.KGT was replaced"

# --- a save, then a save over the level's own file, without a question ------------
kept="$E2E_WORK/KDATA/KEPT.KGT"
for attempt in first again; do
    e2e_key F5
    sleep 1
    e2e_pick_file "KDATA/KEPT.KGT"
    for i in $(seq 50); do [ -s "$kept" ] && break; sleep 0.1; done
    expect_editing "after saving ($attempt)"
done
[ -s "$kept" ] || fail "nothing saved"
[ "$(saved_cell "$kept" 4 2)" = "B001,P000,O000,F000000,Z" ] ||
    fail "background of (2,4) lost: $(saved_cell "$kept" 4 2)"

# --- a new change: Discard leaves without writing it ----------------------------
e2e_key Right
paint 270 176                      # cell (3,6), background 2
e2e_key Escape
expect_alert "asked_again"
e2e_key d
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
[ "$(saved_cell "$kept" 6 3)" = "B000,P000,O000,F000000,Z" ] || fail "the discarded change was saved"
echo "ok: the editor asks before unsaved work is lost, and F3 cancelled loses nothing"
