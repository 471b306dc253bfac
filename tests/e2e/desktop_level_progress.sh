#!/usr/bin/env bash
# In a 2x window on a 1920x1080 desktop: clicks at the scaled centres of two
# cells swap their paths and win the level; the progress that win earns is
# written at once, so SIGTERM during the next level keeps it (status 0).
# The next game offers that level, and the close button in the middle of a
# level leaves with status 0 as well.
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/scratch_list.bash"
shipped="$(dirname "$0")/levels/classic01.kgt"
E2E_SCREEN=1920x1080x24 E2E_WM=1
e2e_setup
# One barrel; one swap routes it home (as in the ending test). It leaves
# only after 30 seconds, so that the swap surely comes first; fast forward
# then brings it home in a quarter of the time.
level_variant "$shipped" "$E2E_TMP/one.kgt" 'BARRELSPEED=0' \
    'START0=X3,Y4,F1800,D400,B1,A8,;' 'END4=X3,Y12,F4620,D700,B1,A1,;'
scratch_list STEPS '3 1 Step Trials\r\nAll home.\r\n' "$E2E_TMP/one.kgt" "$E2E_TMP/one.kgt" "$E2E_TMP/one.kgt"
export KEGTON_START=game

e2e_start_game
e2e_wait_picture
[ "$PIC_S" = 2 ] || fail "picture scale $PIC_S"
e2e_past_intro
# Each press is held until the board shows it.
e2e_swap_cells 466 240 270 240
cp "$E2E_TMP/before_swap.png" "$E2E_TMP/before.png"
cp "$E2E_TMP/wait.png" "$E2E_TMP/after.png"
# The two cells traded paths: both look different now.
for x in 466 270; do
    e2e_cells_changed "$E2E_TMP/before.png" "$x" 240 "$E2E_TMP/after.png" || fail "the cell at $x,240 did not change"
done
# The barrel comes home under fast forward (A held), and the second level's
# intro follows.
e2e_hold_key_until a 60 "the second level's intro (the first level won)" e2e_shot_holds e2e_intro_shown
grep -q $'^progress=0,1,' "$E2E_WORK/KDATA/KPREFS.TXT" || fail "the won level's progress was not written at once"
kill -TERM "$GAME_PID"
e2e_wait_exit 2
[ "$E2E_STATUS" = 0 ] || fail "SIGTERM: exit status $E2E_STATUS"
grep -q $'^progress=0,1,' "$E2E_WORK/KDATA/KPREFS.TXT" || fail "progress lost after SIGTERM"

# The next game offers level 2; the close button during that level leaves.
e2e_start_game
e2e_wait_picture
e2e_shot "$E2E_TMP/start_level.png"
e2e_choose_start_row 400 170          # the row of Level 2, right of its text
e2e_past_intro
DISPLAY="$E2E_DISPLAY" wmctrl -c Kegton
e2e_wait_exit 2
[ "$E2E_STATUS" = 0 ] || fail "close button in a level: exit status $E2E_STATUS"
grep -q $'^progress=0,1,' "$E2E_WORK/KDATA/KPREFS.TXT" || fail "progress lost after the close button"
echo "ok: scaled clicks swap and win, progress written at once and kept through SIGTERM and the close button"
