#!/usr/bin/env bash
# The very first start (no preferences file yet) shows the how-to-play pages
# before the title; Space, a click, Right and Left turn them, ESC leaves to
# the title. Later starts go straight to the title, and F1 or H in the main
# menu shows the pages again, returning to the menu.
source "$(dirname "$0")/harness.sh"
e2e_setup
rm -f "$E2E_WORK/KDATA/KPREFS.TXT"

# A how-to-play page is still: two shots a moment apart are the same, and
# it is not black. The title and the menu behind them never hold still:
# their star field moves on every frame. (The pause between the shots is
# what "still" is measured over, not a wait for anything.)
still_page() {
    e2e_shot "$E2E_TMP/a.png"
    sleep 0.4
    e2e_shot "$E2E_TMP/b.png"
    [ "$(/usr/bin/compare -metric AE "$E2E_TMP/a.png" "$E2E_TMP/b.png" null: 2>&1)" = 0 ] &&
        [ "$(/usr/bin/convert "$E2E_TMP/b.png" -format '%[fx:maxima > 0.5]' info:)" = 1 ]
}
moving_screen() { ! still_page; }
same_picture() { [ "$(/usr/bin/compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
# A still page other than the picture given.
new_page() { still_page && ! same_picture "$E2E_TMP/b.png" "$1"; }
# Waits until the screen differs from the picture given and holds still.
wait_new_page() { e2e_wait_until 60 "the page to change from $1" new_page "$1"; }
# Page 1 of the pages, still.
first_page() { still_page && same_picture "$E2E_TMP/b.png" "$E2E_TMP/page1.png"; }

e2e_start_game
e2e_wait_picture
e2e_wait_until 60 "a still how-to-play page on the first start" still_page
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
# The title after the pages: a screen that moves, where a page stays still.
e2e_key Escape
e2e_wait_until 60 "ESC to leave the pages for the title" moving_screen
e2e_skip_title
e2e_key Escape
e2e_wait_exit 60
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
[ -s "$E2E_WORK/KDATA/KPREFS.TXT" ] || fail "no preferences written at the end"

# The second start: the title at once (moving, where the pages would come
# up still, all at once); F1 and H open the pages from the menu.
e2e_start_game
e2e_wait_picture
first_page && fail "the pages showed again on a later start"
e2e_wait_until 60 "the title, not the pages, on a later start" moving_screen
e2e_skip_title
for help_key in F1 h; do
    e2e_key "$help_key"
    e2e_wait_until 60 "$help_key in the menu to show page 1" first_page
    e2e_key Escape
    e2e_wait_menu || fail "ESC from the pages did not return to the menu"
done
e2e_key Escape
e2e_wait_exit 60
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
echo "ok: how to play on the first start and from the menu"
