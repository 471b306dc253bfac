#!/usr/bin/env bash
# The very first start (no preferences file yet) shows the how-to-play pages
# before the title; Space, a click, Right and Left turn them, ESC leaves to
# the title. Later starts go straight to the title, and F1 or H in the main
# menu shows the pages again, returning to the menu.
source "$(dirname "$0")/harness.sh"
e2e_setup
rm -f "$E2E_WORK/KDATA/KPREFS.TXT"

# A how-to-play page is still: two shots a moment apart are the same, and
# it is not black.
still_page() {
    e2e_shot "$E2E_TMP/a.png"
    sleep 0.4
    e2e_shot "$E2E_TMP/b.png"
    [ "$(/usr/bin/compare -metric AE "$E2E_TMP/a.png" "$E2E_TMP/b.png" null: 2>&1)" = 0 ] &&
        [ "$(/usr/bin/convert "$E2E_TMP/b.png" -format '%[fx:maxima > 0.5]' info:)" = 1 ]
}
same_picture() { [ "$(/usr/bin/compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
# Waits until the screen differs from the picture given and holds still.
wait_new_page() {
    local i
    for i in $(seq 25); do
        sleep 0.2
        still_page && ! same_picture "$E2E_TMP/b.png" "$1" && return 0
    done
    fail "the page did not change from $1"
}

e2e_start_game
e2e_wait_picture
still_page || fail "the first start does not show a still how-to-play page"
cp "$E2E_TMP/b.png" "$E2E_TMP/page1.png"
e2e_key space
wait_new_page "$E2E_TMP/page1.png"
cp "$E2E_TMP/b.png" "$E2E_TMP/page2.png"
e2e_click 320 240
wait_new_page "$E2E_TMP/page2.png"
cp "$E2E_TMP/b.png" "$E2E_TMP/page3.png"
e2e_key Left
wait_new_page "$E2E_TMP/page3.png"
same_picture "$E2E_TMP/b.png" "$E2E_TMP/page2.png" || fail "Left did not go back to page 2"
e2e_key Escape
sleep 0.5
still_page && fail "ESC did not leave the pages for the title"
e2e_skip_title
e2e_key Escape
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
[ -s "$E2E_WORK/KDATA/KPREFS.TXT" ] || fail "no preferences written at the end"

# The second start: the title at once; F1 and H open the pages from the menu.
e2e_start_game
e2e_wait_picture
still_page && fail "the pages showed again on a later start"
e2e_skip_title
for help_key in F1 h; do
    e2e_key "$help_key"
    sleep 0.5
    still_page && same_picture "$E2E_TMP/b.png" "$E2E_TMP/page1.png" || fail "$help_key in the menu did not show page 1"
    e2e_key Escape
    sleep 0.8
    e2e_shot "$E2E_TMP/menu.png"
    e2e_menu_shown "$E2E_TMP/menu.png" || fail "ESC from the pages did not return to the menu"
done
e2e_key Escape
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
echo "ok: how to play on the first start and from the menu"
