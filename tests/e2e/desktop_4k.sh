#!/usr/bin/env bash
# A 3840x2160 desktop gives the page at 4x: a 2560x1920 window, and
# fullscreen the same picture centred on black; ESC in the menu still leaves.
source "$(dirname "$0")/harness.sh"
E2E_SCREEN=3840x2160x24 E2E_WM=1
e2e_setup
e2e_start_game
e2e_wait_picture
[ "$PIC_S" = 4 ] || fail "picture scale $PIC_S on 2160p"
e2e_skip_title
e2e_key F11
for i in $(seq 50); do
    e2e_find_picture
    [ "$PIC_X $PIC_Y" = "640 120" ] && break
    sleep 0.1
done
[ "$PIC_S $PIC_X $PIC_Y" = "4 640 120" ] || fail "fullscreen picture at $PIC_S $PIC_X $PIC_Y"
e2e_shot "$E2E_TMP/menu_4k.png"
e2e_menu_shown "$E2E_TMP/menu_4k.png" || fail "no menu in the 4x picture"
e2e_key Escape
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
echo "ok: 4x on a 4K desktop, window and fullscreen"
