#!/usr/bin/env bash
# The window's close button in the level editor, with unsaved changes: it
# asks first; Cancel goes on editing (the program stays), Discard leaves the
# program with status 0.
source "$(dirname "$0")/harness.sh"
E2E_SCREEN=1920x1080x24 E2E_WM=1
e2e_start_editor
e2e_move 300 250
sleep 0.3
e2e_key Right
e2e_click 172 112                 # background 1 on cell (2,4)
e2e_move 300 250
sleep 0.3

wait_for_question() {
    local i
    for i in $(seq 25); do
        e2e_shot "$E2E_TMP/$1.png"
        awk -v m="$(e2e_region_mean "$E2E_TMP/$1.png" 40x6+300+236)" 'BEGIN { exit !(m > 0.97) }' && return 0
        kill -0 "$GAME_PID" 2>/dev/null || fail "$1: the program ended without asking"
        sleep 0.2
    done
    fail "$1: no question"
}

DISPLAY="$E2E_DISPLAY" wmctrl -c Kegton
wait_for_question close_asked
e2e_key c
sleep 1.5                         # longer than the program waits for a close to be taken
kill -0 "$GAME_PID" 2>/dev/null || fail "Cancel did not keep the editor open"

DISPLAY="$E2E_DISPLAY" wmctrl -c Kegton
wait_for_question close_asked_again
e2e_key d
e2e_wait_exit 5
[ "$E2E_STATUS" = 0 ] || fail "Discard: exit status $E2E_STATUS"
echo "ok: the close button asks before unsaved work in the editor is lost"
