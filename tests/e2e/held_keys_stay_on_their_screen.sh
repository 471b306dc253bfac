#!/usr/bin/env bash
# A key held from one screen does nothing on the next until it is let go:
# A held for fast forward until the level ends types nothing into the name,
# a letter held down gives one character however long auto-repeat runs, an
# accented letter is kept; ESC held a while to abandon a level does not
# close the high-score table that follows.
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/scratch_list.bash"

e2e_setup
timeout_list_with_low_scores
export KEGTON_START=game
his="$E2E_WORK/KDATA/TIMEOUT.HIS"
x() { DISPLAY="$E2E_DISPLAY" xdotool "$@"; }

# The high-score table (a score of 0 does not qualify for the default one):
# its heading in full colour over black where the board was.
table_shown() {
    [ "$(e2e_pixel "$1" 5 300)" = 0,0,0 ] &&
        [ "$(/usr/bin/convert "$1" -crop 640x28+0+0 +repage -colorspace Gray -format '%[fx:maxima > 0.5]' info:)" = 1 ]
}

# --- A held from the level into name entry, then a long-held B ------------
# A keyboard with a key of its own for the e-diaeresis (Albanian), as a
# player there types it. On one without, xdotool lends the letter a spare
# key for a moment, and a game that reads the press after the loan has ended
# gets no letter.
DISPLAY="$E2E_DISPLAY" setxkbmap al || fail "no Albanian keyboard map"
e2e_start_game
e2e_wait_picture
e2e_past_intro
e2e_wait_level_running 466 240        # keys pressed from now on count in the level
x keydown a                            # fast forward: the 12-second countdown runs out sooner
wait_for_pixel 60 92 90 255,0,0       # the name-entry frame on row 1
sleep 1.5                              # A stays held: auto-repeat would be typing by now
x keyup a
x keydown b
sleep 1.5                              # B held as long
x keyup b
e2e_type "o"
x key ediaeresis
x key Return
wait_for_pixel 60 92 90 0,0,0
cp "$E2E_TMP/wait.png" "$E2E_TMP/typed.png"   # the name as entered
e2e_key_until_exit Escape
[ "$E2E_STATUS" = 0 ] || fail "first game: exit status $E2E_STATUS"
name=$(grep -a -A1 $'^entry=0\r$' "$his" | tail -1 | tr -d '\r\n' | od -An -c | tr -s ' ')
[ "$name" = " b o 353" ] || fail "row 1 holds '$name', not b, o, e-diaeresis (Latin-1 353)"

# --- ESC held through the end of a level ------------------------------------
rm -f "$his"   # the default table: a score of 0 does not qualify
e2e_start_game
e2e_wait_picture
e2e_past_intro
e2e_wait_level_running 466 240
x keydown Escape
# Held on while the level fades out and the table opens, and a while on it.
e2e_wait_shot 60 "the high-score table under the held ESC" table_shown
cp "$E2E_TMP/wait.png" "$E2E_TMP/table_under_esc.png"
sleep 1                                # ESC still held on the open table
x keyup Escape
# Nor does letting go close it. The table shows no sign of having read a
# key, so a short wait stands before this negative check.
sleep 1
kill -0 "$GAME_PID" 2>/dev/null || fail "the held ESC closed the high-score table"
e2e_shot "$E2E_TMP/table_after_esc.png"
table_shown "$E2E_TMP/table_after_esc.png" ||
    fail "no table on screen (heading mean $(e2e_region_mean "$E2E_TMP/table_after_esc.png" 640x28+0+0))"
e2e_key_until_exit Escape              # a fresh press closes it
[ "$E2E_STATUS" = 0 ] || fail "second game: exit status $E2E_STATUS"
echo "ok: held keys stay on their screen; one character per press; Latin-1 name kept"
