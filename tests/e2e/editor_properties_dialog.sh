#!/usr/bin/env bash
# The level properties dialog (F6): its number fields take digits only, its
# side buttons are named, OK keeps what was typed and pressed, Cancel and
# ESC bring back the values it opened with. A save after each shows it.
source "$(dirname "$0")/harness.sh"

e2e_start_editor
e2e_ed_change 1 3 6 "$(e2e_ed_cell_inner 3 6)" "start point 1 on cell (3,6)"   # so that its line is saved
saved="$E2E_WORK/KDATA/PROPS.KGT"

# The dialog's 436x208 space lies at (102, 136) on the screen. Row START1's
# "1st Delay" field shows its characters 8 pixels wide from (180, 176); the
# pointer stands on its right end, clear of them. Each button is found by a
# strip of its left end, which the pointer standing on it does not cover.
first_delay=(232 183)
north=(393 179)
north_strip=4x10+383+174
ok=(382 330)
ok_strip=4x14+351+323
cancel=(462 330)
cancel_strip=4x14+431+323

# The field's caret: a dark block after the last character.
caret_at() { e2e_region_below "8x8+$((180 + 8 * $1))+176" 0.1 "$2"; }
has_caret() { local n; for n in 0 1 2 3 4 5; do caret_at "$n" "$1" && return 0; done; return 1; }
field_empty() { caret_at 0 "$1" && e2e_ed_all_white 40x8+188+176 "$1"; }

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
    e2e_ed_open F6 "the properties dialog ($how)" e2e_ed_properties_shown
    # The focus follows the pointer into the field.
    e2e_click "${first_delay[@]}"
    e2e_wait_shot 60 "the caret in the first delay field ($how)" has_caret
    DISPLAY="$E2E_DISPLAY" xdotool key End key --repeat 8 --delay 20 BackSpace
    e2e_wait_shot 60 "the first delay field to empty ($how)" field_empty
    e2e_type "$typed"
    # From empty, the caret reaches the column after the last digit only
    # once every typed key has been taken.
    digits=${typed//[!0-9]/}
    e2e_wait_shot 60 "$typed in the first delay field ($how)" caret_at "${#digits}"
    [ "$side" = yes ] && e2e_ed_button "${north[@]}" "$north_strip" "START1's N button ($how)"
    e2e_shot "$E2E_TMP/dialog_$how.png"
    case $how in
        OK) e2e_ed_button "${ok[@]}" "$ok_strip" "the OK button" ;;
        Cancel) e2e_ed_button "${cancel[@]}" "$cancel_strip" "the Cancel button" ;;
        Escape) e2e_key Escape ;;
    esac
    e2e_ed_responds "closing the dialog with $how"
    rm -f "$saved"
    e2e_editor_save "KDATA/PROPS.KGT"
    line=$(grep '^START0=' <<<"$E2E_SAVED")
    [ "$line" = "$expected" ] || fail "$how after typing $typed: $line, not $expected"
done

e2e_ed_leave
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
echo "ok: properties dialog takes digits, OK keeps, Cancel and ESC restore"
