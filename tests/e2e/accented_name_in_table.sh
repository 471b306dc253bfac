#!/usr/bin/env bash
# A Swedish name with accented letters, typed on the keyboard when the level's time
# runs out, is saved in the list's HIS file in its one-byte Latin-1 form
# and drawn in the table with its own letters, not the library's "^" for a
# glyph the font lacks.
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/scratch_list.bash"

e2e_setup
timeout_list_with_low_scores
export KEGTON_START=game

# A Swedish keyboard: its own keys for the letters with ring and diaeresis,
# as a player there types them.
DISPLAY="$E2E_DISPLAY" setxkbmap se || fail "no Swedish keyboard map"
e2e_start_game
e2e_wait_picture
e2e_intro_then_pixel 92 90 255,0,0   # name entry in row 1 once time runs out
e2e_type_name "Åsa Öström"
DISPLAY="$E2E_DISPLAY" xdotool key Return
wait_for_pixel 60 92 90 0,0,0
e2e_shot "$E2E_TMP/table.png"

# The table is saved once the name is in, a moment after the frame closes:
# wait until row 1 no longer holds the old top name.
his="$E2E_WORK/KDATA/TIMEOUT.HIS"
first_row_replaced() { ! grep -a -A1 $'^entry=0\r$' "$his" | grep -q $'^Low1\r$'; }
e2e_wait_until 60 "the table saved with the new name" first_row_replaced
grep -a -A1 $'^entry=0\r$' "$his" | tail -1 | tr -d '\r' | od -An -tx1 | tr -s ' \n' ' ' |
    grep -q ' c5 73 61 20 d6 73 74 72 f6 6d ' || fail "name not saved as Latin-1: $(grep -a -A1 $'^entry=0\r$' "$his" | od -c | head -3)"

# The "A" under the ring has ink down to the baseline; the "^" drawn for a
# missing glyph has none there.
ink=$(/usr/bin/convert "$E2E_TMP/table.png" -crop 10x8+96+100 +repage -format '%[fx:maxima]' info:)
[ "$ink" != 0 ] || fail "the accented letter is not drawn"
e2e_key Escape
e2e_wait_exit 60
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
echo "ok: accented name typed, saved as Latin-1 and drawn"
