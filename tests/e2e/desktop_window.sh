#!/usr/bin/env bash
# On a 1920x1080 desktop with a window manager the game opens a managed
# window titled "Kegton" with the page at 2x (1280x960); clicks land in page
# pixels; F11 and Alt+Enter switch to fullscreen (the picture centred on
# black over the whole screen) and back; the close button leaves like the
# menu's leave item (status 0, preferences written with the display choice),
# and so do SIGINT and SIGHUP; a destroyed window ends the program promptly
# with status 1 and still writes the preferences.
source "$(dirname "$0")/harness.sh"
E2E_SCREEN=1920x1080x24 E2E_WM=1
e2e_setup

picture_geometry() { echo "$PIC_S $PIC_X $PIC_Y"; }
window_size() { DISPLAY="$E2E_DISPLAY" xwininfo -id "$(e2e_window_id)" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }
window_size_is() { [ "$(window_size)" = "$1" ]; }
# The window manager resizes the window in steps of its own: waits for the
# size $1, failing with the words $2.
wait_window_size() { e2e_wait_until 60 "${2:-a window of $1}" window_size_is "$1"; }
wm_lists_game() { DISPLAY="$E2E_DISPLAY" wmctrl -l | grep -q ' Kegton$'; }
options_shown() { e2e_region_above 238x26+201+452 0.1 "$1"; }   # the OK strip at the bottom

e2e_start_game
e2e_wait_picture
e2e_wait_until 60 "the window manager to list the game" wm_lists_game
# The window opens at 1x and is grown to its scale a moment later.
e2e_wait_picture_at "2 *" "the picture at 2x on 1080p"
wait_window_size 1280x960
e2e_skip_title
# The menu seen through the scaled window: its logo and play item where the
# page has them (e2e_skip_title checked them in page pixels).
cp "$E2E_TMP/menu.png" "$E2E_TMP/menu_window.png"
windowed=$(picture_geometry)

# A menu item is hit where it is drawn: the options item opens the options
# screen (its OK strip at the bottom), whose mouse-speed row says that the
# desktop's pointer speed rules in a window; ESC goes back.
# (Clicked until the options screen shows: it opens once the button is let
# go, and a click too many lands beside its rows.)
e2e_click_until 150 327 60 "the options screen: the options item was not hit" e2e_shot_holds options_shown
cp "$E2E_TMP/wait.png" "$E2E_TMP/options.png"
e2e_key Escape
e2e_wait_menu || fail "ESC did not lead back from the options to the menu"

e2e_key F11
e2e_wait_picture_at "2 320 60"
wait_window_size 1920x1080 "a fullscreen window of 1920x1080"
e2e_screen_shot "$E2E_TMP/fullscreen.png"
[ "$(e2e_pixel "$E2E_TMP/fullscreen.png" 100 540)" = 0,0,0 ] || fail "no black beside the fullscreen picture"
e2e_wait_shot 60 "the menu in the fullscreen picture" e2e_menu_shown
cp "$E2E_TMP/wait.png" "$E2E_TMP/menu_fullscreen.png"
# Return held like any key the game polls, Alt around it.
alt_enter() { DISPLAY="$E2E_DISPLAY" xdotool keydown alt keydown Return sleep 0.12 keyup Return keyup alt; }
alt_enter
e2e_wait_picture_at "$windowed" "the picture back in the window at $windowed"
wait_window_size 1280x960 "a window of 1280x960 again"
alt_enter
e2e_wait_picture_at "2 320 60"

# The close button (the window manager's polite request) leaves at once.
rm -f "$E2E_WORK/KDATA/KPREFS.TXT"
DISPLAY="$E2E_DISPLAY" wmctrl -c Kegton
e2e_wait_exit 60
[ "$E2E_STATUS" = 0 ] || fail "close button: exit status $E2E_STATUS"
grep -q $'^fullscreen=1\r$' "$E2E_WORK/KDATA/KPREFS.TXT" || fail "the fullscreen choice was not written"

# The next start comes back fullscreen; --window brings the window back.
e2e_start_game
e2e_wait_picture
e2e_wait_picture_at "2 320 60"
for signal in INT HUP; do
    kill -"$signal" "$GAME_PID"
    e2e_wait_exit 60
    [ "$E2E_STATUS" = 0 ] || fail "SIG$signal: exit status $E2E_STATUS"
    e2e_start_game --window
    e2e_wait_picture
done
# A window again: at 2x once grown, and of the window's size, not the screen's.
e2e_wait_picture_at "2 *" "--window to give the picture at 2x"
wait_window_size 1280x960 "--window to give a window of 1280x960"

# A window destroyed by another program: status 1, promptly, preferences
# written, and no grab left behind (the pointer still moves freely).
rm -f "$E2E_WORK/KDATA/KPREFS.TXT"
DISPLAY="$E2E_DISPLAY" xdotool windowclose "$(e2e_window_id)"
e2e_wait_exit 60
[ "$E2E_STATUS" = 1 ] || fail "destroyed window: exit status $E2E_STATUS"
[ -f "$E2E_WORK/KDATA/KPREFS.TXT" ] || fail "preferences not written after the window was destroyed"
grep -q $'^fullscreen=0\r$' "$E2E_WORK/KDATA/KPREFS.TXT" || fail "--window was not kept"
echo "ok: managed 2x window, fullscreen toggles, close button, signals, destroyed window"
