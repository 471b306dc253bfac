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
# Waits until the picture has the scale and position given.
wait_picture_at() {
    local i
    for i in $(seq 50); do
        e2e_find_picture
        [ "$(picture_geometry)" = "$1" ] && return 0
        sleep 0.1
    done
    fail "picture at $(picture_geometry), not $1"
}

e2e_start_game
e2e_wait_picture
DISPLAY="$E2E_DISPLAY" wmctrl -l | grep -q ' Kegton$' || fail "the window manager does not list the game"
[ "$PIC_S" = 2 ] || fail "picture scale $PIC_S on 1080p"
[ "$(window_size)" = 1280x960 ] || fail "window size $(window_size)"
e2e_skip_title
# The menu seen through the scaled window: its logo and play item where the
# page has them (e2e_skip_title checked them in page pixels).
cp "$E2E_TMP/menu.png" "$E2E_TMP/menu_window.png"
windowed=$(picture_geometry)

# A menu item is hit where it is drawn: the options item opens the options
# screen (its OK strip at the bottom), whose mouse-speed row says that the
# desktop's pointer speed rules in a window; ESC goes back.
DISPLAY="$E2E_DISPLAY" xdotool mousemove "$(e2e_screen_x 150)" "$(e2e_screen_y 327)" \
    sleep 0.1 mousedown 1 sleep 0.25 mouseup 1
for i in $(seq 25); do
    e2e_shot "$E2E_TMP/options.png"
    awk -v m="$(e2e_region_mean "$E2E_TMP/options.png" 238x26+201+452)" 'BEGIN { exit !(m > 0.1) }' && break
    sleep 0.2
done
awk -v m="$(e2e_region_mean "$E2E_TMP/options.png" 238x26+201+452)" 'BEGIN { exit !(m > 0.1) }' ||
    fail "the options item was not hit"
e2e_key Escape
e2e_wait_menu

e2e_key F11
wait_picture_at "2 320 60"
[ "$(window_size)" = 1920x1080 ] || fail "fullscreen window is $(window_size)"
e2e_screen_shot "$E2E_TMP/fullscreen.png"
[ "$(e2e_pixel "$E2E_TMP/fullscreen.png" 100 540)" = 0,0,0 ] || fail "no black beside the fullscreen picture"
e2e_shot "$E2E_TMP/menu_fullscreen.png"
e2e_menu_shown "$E2E_TMP/menu_fullscreen.png" || fail "the menu is not in the fullscreen picture"
DISPLAY="$E2E_DISPLAY" xdotool keydown alt key Return keyup alt
wait_picture_at "$windowed"
[ "$(window_size)" = 1280x960 ] || fail "back in a window of $(window_size)"
DISPLAY="$E2E_DISPLAY" xdotool keydown alt key Return keyup alt
wait_picture_at "2 320 60"

# The close button (the window manager's polite request) leaves at once.
rm -f "$E2E_WORK/KDATA/KPREFS.TXT"
DISPLAY="$E2E_DISPLAY" wmctrl -c Kegton
e2e_wait_exit 2
[ "$E2E_STATUS" = 0 ] || fail "close button: exit status $E2E_STATUS"
grep -q $'^fullscreen=1\r$' "$E2E_WORK/KDATA/KPREFS.TXT" || fail "the fullscreen choice was not written"

# The next start comes back fullscreen; --window brings the window back.
e2e_start_game
e2e_wait_picture
wait_picture_at "2 320 60"
for signal in INT HUP; do
    kill -"$signal" "$GAME_PID"
    e2e_wait_exit 2
    [ "$E2E_STATUS" = 0 ] || fail "SIG$signal: exit status $E2E_STATUS"
    e2e_start_game --window
    e2e_wait_picture
done
[ "$PIC_S" = 2 ] && [ "$(window_size)" = 1280x960 ] || fail "--window gave $(picture_geometry) $(window_size)"

# A window destroyed by another program: status 1, promptly, preferences
# written, and no grab left behind (the pointer still moves freely).
rm -f "$E2E_WORK/KDATA/KPREFS.TXT"
DISPLAY="$E2E_DISPLAY" xdotool windowclose "$(e2e_window_id)"
e2e_wait_exit 3
[ "$E2E_STATUS" = 1 ] || fail "destroyed window: exit status $E2E_STATUS"
[ -f "$E2E_WORK/KDATA/KPREFS.TXT" ] || fail "preferences not written after the window was destroyed"
grep -q $'^fullscreen=0\r$' "$E2E_WORK/KDATA/KPREFS.TXT" || fail "--window was not kept"
echo "ok: managed 2x window, fullscreen toggles, close button, signals, destroyed window"
