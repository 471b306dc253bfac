#!/usr/bin/env bash
# The level properties dialog (F6): its number fields take digits only, its
# side buttons are named, OK keeps what was typed and pressed, Cancel and
# ESC bring back the values it opened with. A save after each shows it.
source "$(dirname "$0")/harness.sh"

e2e_start_editor
e2e_move 270 176            # cell (3,6)
sleep 0.3
e2e_key 1                   # start point 1 there, so that its line is saved
saved="$E2E_WORK/KDATA/PROPS.KGT"

# The dialog's 436x208 space lies at (102, 136) on the screen.
first_delay=(209 180)       # row START1, "1st Delay"
north=(393 179)             # row START1, the "N" button
ok=(382 330)
cancel=(462 330)

# how (OK, Cancel or Escape), what to type into START1's first delay,
# whether to press its north side, and the point line expected after a save.
cases=(
    "OK     15x00 yes START0=X3,Y6,F1500,D0,B0,A1,;"
    "Cancel 999   yes START0=X3,Y6,F1500,D0,B0,A1,;"
    "Escape 42    no  START0=X3,Y6,F1500,D0,B0,A1,;"
)
for c in "${cases[@]}"; do
    set -- $c
    how=$1 typed=$2 side=$3 expected=$4
    e2e_key F6
    sleep 0.8
    e2e_click "${first_delay[@]}"
    DISPLAY="$E2E_DISPLAY" xdotool key End key --repeat 8 --delay 20 BackSpace
    e2e_type "$typed"
    [ "$side" = yes ] && e2e_click "${north[@]}"
    sleep 0.2
    e2e_shot "$E2E_TMP/dialog_$how.png"
    case $how in
        OK) e2e_click "${ok[@]}" ;;
        Cancel) e2e_click "${cancel[@]}" ;;
        Escape) e2e_key Escape ;;
    esac
    sleep 0.6
    kill -0 "$GAME_PID" 2>/dev/null || fail "$how: the editor ended"
    rm -f "$saved"
    e2e_key F5
    sleep 1
    e2e_pick_file "KDATA/PROPS.KGT"
    for i in $(seq 50); do [ -s "$saved" ] && break; sleep 0.1; done
    sleep 0.3
    line=$(tr -d '\r' < "$saved" | grep '^START0=')
    [ "$line" = "$expected" ] || fail "$how after typing $typed: $line, not $expected"
done

e2e_key Escape
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
echo "ok: properties dialog takes digits, OK keeps, Cancel and ESC restore"
