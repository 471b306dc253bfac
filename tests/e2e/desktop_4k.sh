#!/usr/bin/env bash
# A 3840x2160 desktop gives the page at 4x: a 2560x1920 window, and
# fullscreen the same picture centred on black; ESC in the menu still leaves.
source "$(dirname "$0")/harness.sh"
E2E_SCREEN=3840x2160x24 E2E_WM=1
e2e_setup
e2e_start_game
e2e_wait_picture
# The window opens at 1x and is grown to its scale a moment later.
e2e_wait_picture_at "4 *" "the picture at 4x on 2160p"
e2e_skip_title
e2e_key F11
e2e_wait_picture_at "4 640 120" "the fullscreen picture at 4x in the middle"
e2e_wait_shot 60 "the menu in the fullscreen 4x picture" e2e_menu_shown
cp "$E2E_TMP/wait.png" "$E2E_TMP/menu_4k.png"
e2e_key Escape
e2e_wait_exit 60
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
echo "ok: 4x on a 4K desktop, window and fullscreen"
