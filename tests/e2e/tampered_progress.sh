#!/usr/bin/env bash
# Progress edited by hand in KPREFS.TXT: before the game's screen opens the
# library shows "Invalid progress in KPREFS.TXT, reset to 0" (under X, a
# small message box), and once it is confirmed the game starts with all
# progress at 0 and the other settings of the file in force, and writes
# them back that way.
source "$(dirname "$0")/harness.sh"
e2e_setup
printf 'Kegton V1.0 Preferences file\r\nmousespeed=4\r\nprogress=5,0,123;\r\n' > "$E2E_WORK/KDATA/KPREFS.TXT"
e2e_start_game
e2e_wait_picture
# The message box: a light box in the middle of an otherwise dark screen.
message_box_shown() { e2e_region_above 300x40+170+215 0.5 "$1"; }
e2e_wait_shot 60 "the message box" message_box_shown
cp "$E2E_TMP/wait.png" "$E2E_TMP/message.png"
e2e_key Return
# The title after the message: the box closes, then the game's screen opens.
message_box_closed() { ! message_box_shown "$1"; }
e2e_wait_shot 60 "the message box to close on Return" message_box_closed
e2e_wait_picture
e2e_skip_title
e2e_key Escape
e2e_wait_exit 60
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
prefs="$E2E_WORK/KDATA/KPREFS.TXT"
grep -q "^mousespeed=4" "$prefs" || fail "the other settings were lost: $(cat "$prefs")"
grep -q "^progress=0,0," "$prefs" || fail "progress not reset: $(grep progress "$prefs")"
echo "ok: tampered progress reset"
