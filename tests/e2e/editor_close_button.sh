#!/usr/bin/env bash
# The window's close button in the level editor, with unsaved changes: it
# asks first; Cancel goes on editing (the program stays), Discard leaves the
# program with status 0.
source "$(dirname "$0")/harness.sh"
E2E_SCREEN=1920x1080x24 E2E_WM=1
e2e_start_editor
e2e_ed_change Right 3 9 "$E2E_ED_OVERLAY" "background 1 chosen"
e2e_ed_paint 2 4

wait_for_question() {
    e2e_wait_shot 60 "the question ($1)" e2e_ed_running "$1: the program ended without asking" e2e_alert_alone_shown
    cp "$E2E_TMP/wait.png" "$E2E_TMP/$1.png"
}

DISPLAY="$E2E_DISPLAY" wmctrl -c Kegton
wait_for_question close_asked
e2e_key c
e2e_ed_responds "Cancel did not keep the editor open"
# Had Cancel let the close request through, the program would leave by
# itself within 0.7 s, with nothing on screen to show it coming: this waits
# past that before looking.
sleep 1.5
kill -0 "$GAME_PID" 2>/dev/null || fail "Cancel did not keep the editor open"

DISPLAY="$E2E_DISPLAY" wmctrl -c Kegton
wait_for_question close_asked_again
e2e_key d
e2e_wait_exit 60
[ "$E2E_STATUS" = 0 ] || fail "Discard: exit status $E2E_STATUS"
echo "ok: the close button asks before unsaved work in the editor is lost"
