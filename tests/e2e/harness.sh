# End-to-end harness, sourced by the scripts in this folder.
#
# Each test gets a throwaway working folder with a fresh copy of the built
# KDATA, its own 640x480x24 Xvfb display and a home folder whose ALSA
# configuration is the null device, so that sound initialises and really
# plays without a sound card. Input goes in with xdotool, screenshots come
# out as PNG. Everything started here is stopped on exit.
#
# Environment (set by CTest): KEGTON_BIN, the game; KDATA_SRC, the built
# KDATA folder. E2E_KEEP=1 keeps the folder (and its screenshots).
#
# A test sets E2E_SCREEN (for example 1920x1080x24) before e2e_setup for a
# desktop larger than the game, and E2E_WM=1 for a window manager (openbox)
# on it. The game's picture is then found in its window, and e2e_shot,
# e2e_click and e2e_move work in page pixels (0..639, 0..479) all the same:
# screenshots are cut to the picture and scaled back, clicks scaled up.

set -u
E2E_TMP=$(mktemp -d /tmp/kegton-e2e.XXXXXX)
E2E_WORK="$E2E_TMP/work"
E2E_HOME="$E2E_TMP/home"
E2E_DISPLAY=""
E2E_XVFB_PID=""
E2E_WM_PID=""
GAME_PID=""
E2E_SCREEN=${E2E_SCREEN:-640x480x24}
E2E_WM=${E2E_WM:-0}
# Where the picture is on the screen, and its scale (see e2e_find_picture).
PIC_X=0
PIC_Y=0
PIC_S=1

e2e_cleanup() {
    [ -n "$GAME_PID" ] && kill -9 "$GAME_PID" 2>/dev/null
    [ -n "$E2E_WM_PID" ] && kill "$E2E_WM_PID" 2>/dev/null
    [ -n "$E2E_XVFB_PID" ] && kill "$E2E_XVFB_PID" 2>/dev/null && wait "$E2E_XVFB_PID" 2>/dev/null
    if [ "${E2E_KEEP:-0}" = 1 ]; then echo "kept $E2E_TMP"; else rm -rf "$E2E_TMP"; fi
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*"
    # What the display held at the failure: a test that fails only now and
    # then under load says at least which windows there were, and where.
    if [ -n "$E2E_DISPLAY" ]; then
        echo "--- windows"
        DISPLAY="$E2E_DISPLAY" xwininfo -root -tree 2>&1 | grep -E '"|children' | head -12
        [ -n "$GAME_PID" ] && { echo "--- game state"; grep -E '^(State|Threads)' "/proc/$GAME_PID/status" 2>&1; }
    fi
    [ -f "$E2E_TMP/game.out" ] && { echo "--- game stdout"; cat "$E2E_TMP/game.out"; }
    [ -f "$E2E_TMP/game.err" ] && { echo "--- game stderr"; tail -20 "$E2E_TMP/game.err"; }
    exit 1
}

# Fresh working folder, home and display.
e2e_setup() {
    mkdir -p "$E2E_WORK" "$E2E_HOME"
    cp -r "$KDATA_SRC" "$E2E_WORK/KDATA"
    # A game that has been started before: without a preferences file the
    # first start shows the how-to-play pages before the menu.
    [ -e "$E2E_WORK/KDATA/KPREFS.TXT" ] || printf 'Kegton V1.0 Preferences file\r\n' > "$E2E_WORK/KDATA/KPREFS.TXT"
    printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$E2E_HOME/.asoundrc"
    # The null device does not keep time; this period gives real-time speed.
    printf '[sound]\nalsa_fragsize = 441\n' > "$E2E_HOME/.allegrorc"
    # Xvfb picks a free display number itself and writes it once it takes
    # connections: tests running side by side never share a display.
    Xvfb -displayfd 3 -screen 0 "$E2E_SCREEN" -nolisten tcp -noreset \
        3>"$E2E_TMP/display.no" >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    e2e_wait_until 60 "the X server" e2e_display_ready
    E2E_DISPLAY=":$(head -1 "$E2E_TMP/display.no")"
    if [ "$E2E_WM" = 1 ]; then e2e_start_wm; fi
    return 0
}

e2e_display_ready() {
    kill -0 "$E2E_XVFB_PID" 2>/dev/null || fail "the X server did not start: $(tail -3 "$E2E_TMP/xvfb.log")"
    grep -q '^[0-9][0-9]*$' "$E2E_TMP/display.no" 2>/dev/null
}

# Polls a command until it succeeds, every tenth of a second, for at most
# $1 seconds of wall-clock time; fails the test naming $2 when it never
# does. Waits are bounded generously: they cost nothing when the thing
# comes, and a loaded machine may take many times as long as an idle one.
e2e_wait_until() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "waited ${seconds}s for $what"
        sleep 0.1
    done
}

# Screenshots until the predicate $3 (called with the screenshot's path and
# the arguments after it) holds, for at most $1 seconds; fails naming $2, or
# at once when the game has ended. The last screenshot stays in
# $E2E_TMP/wait.png.
e2e_wait_shot() {
    local seconds=$1 what=$2
    shift 2
    e2e_wait_until "$seconds" "$what" e2e_shot_holds "$@"
}
e2e_shot_holds() {
    e2e_shot "$E2E_TMP/wait.png"
    "$@" "$E2E_TMP/wait.png" && return 0
    [ -z "$GAME_PID" ] || kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended (waiting for $*)"
    return 1
}

# Waits for a file to exist with something in it.
e2e_wait_file() {
    e2e_wait_until "${2:-60}" "the file $1" test -s "$1"
}

# A window manager on the test's display, ready when it has announced itself.
e2e_start_wm() {
    DISPLAY="$E2E_DISPLAY" openbox >"$E2E_TMP/wm.log" 2>&1 &
    E2E_WM_PID=$!
    e2e_wait_until 60 "the window manager" e2e_wm_ready
}
e2e_wm_ready() { DISPLAY="$E2E_DISPLAY" wmctrl -m >/dev/null 2>&1; }

# The game window's id, once it is mapped ("" before).
e2e_window_id() {
    DISPLAY="$E2E_DISPLAY" xdotool search --onlyvisible --name '^Kegton$' 2>/dev/null | head -1
}

# Finds the picture in the game's window: PIC_X, PIC_Y (its top left on the
# screen) and PIC_S (its scale). On the game-sized display it is the whole
# screen at 1x.
e2e_find_picture() {
    [ "$E2E_SCREEN" = 640x480x24 ] && return 0
    local id geometry w h x y deadline=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$deadline" ]; do
        id=$(e2e_window_id)
        if [ -n "$id" ]; then
            # The picture is the window's one child: "WxH+x+y  +X+Y".
            geometry=$(DISPLAY="$E2E_DISPLAY" xwininfo -id "$id" -children |
                sed -nE 's/.* ([0-9]+)x([0-9]+)[-+][0-9]+[-+][0-9]+ +\+(-?[0-9]+)\+(-?[0-9]+).*/\1 \2 \3 \4/p' | head -1)
            read -r w h x y <<<"$geometry"
            if [ -n "$w" ] && [ $((w % 640)) = 0 ] && [ $((w / 640 * 480)) = "$h" ]; then
                PIC_S=$((w / 640)) PIC_X=$x PIC_Y=$y
                return 0
            fi
        fi
        sleep 0.1
    done
    fail "no game window with a whole-factor picture"
}

# A screenshot of the whole screen, as it is.
e2e_screen_shot() {
    xwd -root -silent -display "$E2E_DISPLAY" | /usr/bin/convert xwd:- "$1"
}

# Starts the game in the working folder with the given arguments.
e2e_start_game() {
    (cd "$E2E_WORK" && exec env DISPLAY="$E2E_DISPLAY" HOME="$E2E_HOME" "$KEGTON_BIN" "$@" \
        >"$E2E_TMP/game.out" 2>"$E2E_TMP/game.err") &
    GAME_PID=$!
}

# A screenshot of the game's page (on a larger desktop, its picture cut out
# and scaled back to 640x480 pixel for pixel).
e2e_shot() {
    if [ "$E2E_SCREEN" = 640x480x24 ]; then
        e2e_screen_shot "$1"
        return
    fi
    xwd -root -silent -display "$E2E_DISPLAY" | /usr/bin/convert xwd:- \
        -crop "$((640 * PIC_S))x$((480 * PIC_S))+$PIC_X+$PIC_Y" +repage -sample 640x480 "$1"
}

# Prints the colour of one pixel of a screenshot as "r,g,b".
e2e_pixel() {
    /usr/bin/convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}

# Mean brightness (0..1) of a region WxH+X+Y of a screenshot.
e2e_region_mean() {
    /usr/bin/convert "$1" -crop "$2" +repage -colorspace Gray -format '%[fx:mean]' info:
}

# Waits until the screen shows something other than black, then lets the
# mouse settle (positions count as relative for a moment after the mouse
# driver starts), so that later moves land exactly.
e2e_wait_picture() {
    # By the clock, not by count: a screenshot of a 4K desktop takes a while
    # on a busy machine.
    local deadline=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$deadline" ]; do
        [ "$E2E_SCREEN" = 640x480x24 ] || { [ -n "$(e2e_window_id)" ] && e2e_find_picture; }
        e2e_shot "$E2E_TMP/probe.png"
        if [ "$(/usr/bin/convert "$E2E_TMP/probe.png" -format '%[fx:maxima.intensity>0]' info:)" = 1 ]; then
            # The library treats pointer moves as relative for about 300 ms
            # after its mouse driver starts, and nothing on screen tells
            # when that ends: this pause only keeps the first move exact.
            sleep 0.6
            # The window opens at 1x and grows to its scale right after.
            [ "$E2E_SCREEN" = 640x480x24 ] || e2e_find_picture
            return 0
        fi
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before showing anything"
        sleep 0.1
    done
    fail "the screen stayed black"
}

# The main menu is on screen: the logo in the top band and the play item
# below it (during the title the logo stands lower and the items come last).
e2e_menu_shown() {
    local shot=$1 logo item
    logo=$(e2e_region_mean "$shot" 480x100+90+40)
    item=$(e2e_region_mean "$shot" 180x40+230+250)
    awk -v l="$logo" -v i="$item" 'BEGIN { exit !(l > 0.05 && i > 0.05) }'
}

# Cuts the title short (a click on a spot of the menu where nothing is, or
# with "space" the space bar) and waits until the menu shows; the last
# screenshot stays in $E2E_TMP/menu.png. Call it once the title runs.
e2e_skip_title() {
    E2E_SKIP_HOW=${1:-click}
    e2e_wait_until 60 "the title to give way to the menu" e2e_title_skipped
}
e2e_title_skipped() {
    if [ "$E2E_SKIP_HOW" = space ]; then e2e_key space; else e2e_click 600 440; fi
    e2e_shot "$E2E_TMP/menu.png"
    e2e_menu_shown "$E2E_TMP/menu.png" && return 0
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended during the title"
    return 1
}

# Screen position of the middle of page pixel ($1, $2).
e2e_screen_x() { echo $((PIC_X + $1 * PIC_S + PIC_S / 2)); }
e2e_screen_y() { echo $((PIC_Y + $1 * PIC_S + PIC_S / 2)); }
e2e_move() { DISPLAY="$E2E_DISPLAY" xdotool mousemove "$(e2e_screen_x "$1")" "$(e2e_screen_y "$2")"; }
# A press the game's polling sees: a plain click can fall between two polls.
e2e_click() {
    DISPLAY="$E2E_DISPLAY" xdotool mousemove "$(e2e_screen_x "$1")" "$(e2e_screen_y "$2")" \
        sleep 0.05 mousedown 1 sleep 0.15 mouseup 1
}
e2e_key() { DISPLAY="$E2E_DISPLAY" xdotool keydown "$1" sleep 0.12 keyup "$1"; }
# A name typed into the high-score table, a letter at a time, each seen on
# screen before the next. The table tells a second press of a key from its
# auto-repeat only once it has seen the key up for a moment, so a doubled
# letter ("ll") typed quickly to a game kept off the processor would count
# once. A space shows nothing and cannot be doubled here: it is not waited
# for.
e2e_type_name() {
    # Letters, not bytes, whatever the locale the tests run in.
    local LC_ALL=C.UTF-8
    local text=$1 i c before=""
    for ((i = 0; i < ${#text}; i++)); do
        c=${text:i:1}
        # The screen the last letter was seen on is the one to compare with;
        # only at the start, and after a space, is a fresh look needed.
        if [ -z "$before" ]; then
            e2e_shot "$E2E_TMP/typing.png"
            before=$(/usr/bin/convert "$E2E_TMP/typing.png" -format '%#' info:)
        fi
        DISPLAY="$E2E_DISPLAY" xdotool type "$c"
        if [ "$c" = " " ]; then
            before=""
            continue
        fi
        e2e_wait_shot 60 "\"$c\" of \"$text\" in the table" e2e_screen_differs "$before"
        before=$(/usr/bin/convert "$E2E_TMP/wait.png" -format '%#' info:)
    done
}
e2e_screen_differs() { [ "$(/usr/bin/convert "$2" -format '%#' info:)" != "$1" ]; }
# The library's file selector: once it shows, its path field cleared (seen
# empty), a path typed ($2 ms between keys, 60 by default) and Return; then
# waits until the selector has closed.
e2e_pick_file() {
    e2e_wait_shot 60 "the file selector" e2e_file_selector_shown
    e2e_wait_until 60 "the file selector's path field to empty" e2e_ed_file_field_cleared
    DISPLAY="$E2E_DISPLAY" xdotool type --delay "${2:-60}" "$1"
    DISPLAY="$E2E_DISPLAY" xdotool key Return
    e2e_wait_shot 60 "the file selector to close on $1" e2e_ed_no_file_selector
}

# In the editor: background 1 and path 2 (chosen with the cursor keys)
# painted on cell (2,4), each step and stroke seen taken; the pointer rests
# on the board afterwards.
e2e_editor_paint_cell_2_4() {
    e2e_ed_change Right 3 9 "$E2E_ED_OVERLAY" "background 1 chosen"
    e2e_ed_paint 2 4
    e2e_ed_change Down 3 9 "$E2E_ED_OVERLAY" "paths chosen"
    e2e_ed_change Right 3 9 "$E2E_ED_OVERLAY" "path 1 chosen"
    e2e_ed_change Right 3 9 "$E2E_ED_OVERLAY" "path 2 chosen"
    e2e_ed_paint 2 4
}

# In the editor: F3, "OK" to "Load new graphics set?", then the tileset at
# path $1 (relative to the working folder); the screen after it (an alert,
# or the editor back at its board) is in $2, and with $3 the question
# before it too.
e2e_editor_choose_tileset() {
    e2e_ed_ready "choosing a tileset"
    e2e_hold_key_until F3 60 "the question before a tileset change" e2e_shot_holds e2e_alert_alone_shown
    [ -n "${3:-}" ] && cp "$E2E_TMP/wait.png" "$3"
    e2e_key o
    e2e_pick_file "$1"
    e2e_ed_outcome "choosing the tileset $1"
    cp "$E2E_TMP/wait.png" "$2"
}

# In the editor: F5 and the file at $1 (relative to the working folder);
# waits until it is written (under a temporary name and renamed, so that a
# new inode means the whole new file) and the editor is back at its board,
# and leaves its text, CR removed, in E2E_SAVED.
e2e_editor_save() {
    local saved="$E2E_WORK/$1" before
    before=$(stat -c %i "$saved" 2>/dev/null || echo none)
    e2e_ed_ready "saving $1"
    e2e_hold_key_until F5 60 "the file selector to save $1" e2e_shot_holds e2e_file_selector_shown
    e2e_pick_file "$1"
    e2e_wait_until 60 "$1 to be written" e2e_ed_file_replaced "$saved" "$before"
    e2e_ed_responds "after saving $1"
    E2E_SAVED=$(tr -d '\r' < "$saved")
}

# Cell (2,4) of the level text in E2E_SAVED, as its row lists it.
e2e_saved_cell_2_4() {
    awk '$0 == "ROW004" { f = 1; n = 0; next } f { n++ } f && n == 3 { print; exit }' <<<"$E2E_SAVED"
}

# True when the shot shows the library's alert box across the middle.
e2e_alert_shown() {
    awk -v m="$(e2e_region_mean "$1" 40x6+300+236)" 'BEGIN { exit !(m > 0.97) }'
}

# A fresh set-up with the level editor opened directly (KEGTON_START=editor).
e2e_start_editor() {
    e2e_setup
    export KEGTON_START=editor
    e2e_start_game
    e2e_wait_picture
}

e2e_type() { DISPLAY="$E2E_DISPLAY" xdotool type --delay 60 "$1"; }

# Waits up to $1 seconds (60 at least: a loaded machine is slow to shut a
# program down) for the game to end and sets E2E_STATUS to its exit status
# ("timeout" if it is still running).
e2e_wait_exit() {
    local deadline=$((SECONDS + ($1 > 60 ? $1 : 60)))
    E2E_STATUS=timeout
    while [ "$SECONDS" -lt "$deadline" ]; do
        if ! kill -0 "$GAME_PID" 2>/dev/null; then
            wait "$GAME_PID"
            E2E_STATUS=$?
            GAME_PID=""
            return 0
        fi
        sleep 0.1
    done
}

# CPU seconds (user + system) the game has used so far.
e2e_cpu_seconds() {
    local pid
    pid=$(pgrep -P "$GAME_PID" -f "$KEGTON_BIN" || echo "$GAME_PID")
    awk '{ printf "%.2f\n", ($14 + $15) / 100 }' "/proc/$pid/stat"
}

# Waits up to $1 seconds (60 at least) until pixel ($2, $3) of the screen is
# the colour $4 ("r,g,b"); the last screenshot stays in $E2E_TMP/wait.png.
wait_for_pixel() {
    e2e_wait_shot $(($1 > 60 ? $1 : 60)) "pixel $2,$3 to become $4" e2e_pixel_is "$2" "$3" "$4"
}
e2e_pixel_is() { [ "$(e2e_pixel "$4" "$1" "$2")" = "$3" ]; }

# Waits for a level's intro and clicks past it, then waits out the board's
# fade-in, which takes no clicks. The intro ignores clicks in its first
# ticks, so it is clicked for as long as it shows, and never once the board
# is there (a click there would pick up a path).
e2e_past_intro() {
    wait_for_intro
    e2e_wait_until 60 "the intro to give way to the board" e2e_clicked_past_intro
}
e2e_clicked_past_intro() {
    e2e_shot "$E2E_TMP/after_intro.png"
    e2e_board_shown "$E2E_TMP/after_intro.png" && return 0
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended at the intro"
    e2e_intro_shown "$E2E_TMP/after_intro.png" && e2e_click 320 240
    return 1
}

# True when the shot shows a level in play, faded in and unpaused: the
# default tileset's score panel has this colour at (40, 25) only at full
# colour (fades darken it, the pause greys it).
e2e_board_shown() {
    [ "$(e2e_pixel "$1" 40 25)" = 199,158,81 ]
}

# Waits up to 60 seconds for the main menu; the last screenshot stays in
# $E2E_TMP/menu.png (callers check it with e2e_menu_shown).
e2e_wait_menu() {
    local deadline=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$deadline" ]; do
        e2e_shot "$E2E_TMP/menu.png"
        e2e_menu_shown "$E2E_TMP/menu.png" && return 0
        sleep 0.1
    done
    return 1
}

# The level intro: grey text on black (the fades around it are all black;
# the colourful menu does not count).
wait_for_intro() {
    local deadline=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$deadline" ]; do
        e2e_shot "$E2E_TMP/intro.png"
        e2e_intro_shown "$E2E_TMP/intro.png" && return 0
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before a level intro"
        sleep 0.1
    done
    fail "no level intro"
}
e2e_intro_shown() {
    local stats grey
    stats=$(/usr/bin/convert "$1" -colorspace Gray -format '%[fx:mean < 0.1 && maxima > 0.5]' info:)
    grey=$(/usr/bin/convert "$1" -colorspace HSL -channel G -separate +channel -format '%[fx:maxima < 0.1]' info:)
    [ "$stats$grey" = 11 ]
}

# --- Waits for the desktop, menu, options, high-score and damaged-data tests ---

# True when the game's picture, found afresh, has the scale and position
# "S X Y" that the glob pattern $1 matches ("2 320 60", "4 *").
e2e_picture_at() {
    e2e_find_picture
    [[ "$PIC_S $PIC_X $PIC_Y" == $1 ]]
}
# Waits up to 60 seconds for it (a window manager places, grows and
# fullscreens a window in steps of its own); fails naming $2 if given.
e2e_wait_picture_at() {
    e2e_wait_until 60 "${2:-the picture at $1}" e2e_picture_at "$1"
}

# Predicates on a screenshot (its path last, as e2e_wait_shot passes it):
# the mean brightness of the region WxH+X+Y above or below a threshold.
e2e_region_above() {
    awk -v m="$(e2e_region_mean "$3" "$1")" -v t="$2" 'BEGIN { exit !(m > t) }'
}
e2e_region_below() {
    awk -v m="$(e2e_region_mean "$3" "$1")" -v t="$2" 'BEGIN { exit !(m < t) }'
}

# A level that its countdown ends by itself (see timeout_list_with_low_scores):
# waits for its intro, clicks past it for as long as it shows, and then waits
# up to 60 seconds until pixel ($1, $2) is the colour $3 (e.g. the name entry
# of the table that follows); the last screenshot stays in $E2E_TMP/wait.png.
# Unlike e2e_past_intro it never needs to catch the board, which such a level
# shows only for a few seconds.
e2e_intro_then_pixel() {
    wait_for_intro
    e2e_wait_until 60 "pixel $1,$2 to become $3 after the intro" e2e_clicked_intro_until_pixel "$@"
}
e2e_clicked_intro_until_pixel() {
    e2e_shot "$E2E_TMP/wait.png"
    e2e_pixel_is "$1" "$2" "$3" "$E2E_TMP/wait.png" && return 0
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended (waiting for $3 at $1,$2)"
    e2e_intro_shown "$E2E_TMP/wait.png" && e2e_click 320 240
    return 1
}

# The library's file selector: a white dialog over nearly the whole page
# (an alert is a narrow box in the middle).
e2e_file_selector_shown() { e2e_region_above 20x300+18+100 0.97 "$1"; }
# An alert, and not the file selector, whose white covers the same spot.
e2e_alert_alone_shown() { e2e_alert_shown "$1" && ! e2e_file_selector_shown "$1"; }
# The editor with neither an alert nor a file selector over it, and running.
e2e_editor_clear() {
    kill -0 "$GAME_PID" 2>/dev/null && ! e2e_alert_shown "$1" && ! e2e_file_selector_shown "$1"
}

# --- Presses and swaps confirmed on screen (game-sequence and editor tests) ---
#
# A plain click or key press is over after a fraction of a second, and a game
# kept off the processor for that long never sees it. These two hold the
# button or key until a command shows its effect (a screenshot predicate
# through e2e_shot_holds, or any other command), for at most the seconds
# given, and let go only then: the game polls what is held, so a press held
# until it has acted cannot be missed, however slow the machine.

# e2e_press_until X Y SECONDS WHAT COMMAND...: the left button at page
# pixel (X, Y).
e2e_press_until() {
    local x=$1 y=$2 seconds=$3 what=$4
    shift 4
    DISPLAY="$E2E_DISPLAY" xdotool mousemove "$(e2e_screen_x "$x")" "$(e2e_screen_y "$y")" sleep 0.05 mousedown 1
    e2e_wait_until "$seconds" "$what" "$@"
    DISPLAY="$E2E_DISPLAY" xdotool mouseup 1
}

# e2e_hold_key_until KEY SECONDS WHAT COMMAND...: KEY as xdotool names it.
e2e_hold_key_until() {
    local key=$1 seconds=$2 what=$3
    shift 3
    DISPLAY="$E2E_DISPLAY" xdotool keydown "$key"
    e2e_wait_until "$seconds" "$what" "$@"
    DISPLAY="$E2E_DISPLAY" xdotool keyup "$key"
}

# e2e_click_until X Y SECONDS WHAT COMMAND...: clicks at page pixel (X, Y)
# until the command succeeds, at most SECONDS. For screens that act only
# once the button is let go, where a click too many is harmless (it lands on
# the same screen, or on one that takes no clicks).
e2e_click_until() {
    local x=$1 y=$2 seconds=$3 what=$4
    shift 4
    e2e_wait_until "$seconds" "$what" e2e_clicked_then "$x" "$y" "$@"
}
e2e_clicked_then() {
    e2e_click "$1" "$2"
    shift 2
    "$@"
}

# Presses the key $1 (as e2e_key does) until the game has ended, again every
# two seconds while it runs, for at most 60 seconds; then sets E2E_STATUS as
# e2e_wait_exit does. For the last key of a game (what closes the table, or
# leaves the menu), where the screen only reacts once the key is let go and
# a press too many meets a game on its way out.
e2e_key_until_exit() {
    local deadline=$((SECONDS + 60)) i
    while [ "$SECONDS" -lt "$deadline" ] && kill -0 "$GAME_PID" 2>/dev/null; do
        e2e_key "$1"
        for i in $(seq 20); do
            kill -0 "$GAME_PID" 2>/dev/null || break
            sleep 0.1
        done
    done
    e2e_wait_exit 60
}

# True when the cell centred at page pixel ($1, $2) has the default tileset's
# yellow outline of a picked-up path along its top edge (the outline of a
# cell that can be picked up is green).
e2e_cell_held() {
    local r g b
    IFS=, read -r r g b <<<"$(e2e_pixel "$3" "$1" $(($2 - 31)))"
    [ "$r" -gt 200 ] && [ "$g" -gt 200 ] && [ "$b" -lt 160 ]
}

# True when the cell centred at page pixel ($1, $2) has an outline of the
# pointer's (green where a click would pick its path up, yellow while it is
# held).
e2e_cell_outlined() {
    local r g b
    IFS=, read -r r g b <<<"$(e2e_pixel "$3" "$1" $(($2 - 31)))"
    [ "$g" -gt 200 ] && [ "$b" -lt 160 ]
}

# Moves the pointer onto the path cell centred at page pixel ($1, $2) of a
# level and waits until the cell shows the pointer's outline. The level
# draws outlines only once its loop runs, after the fade-in: keys and
# buttons pressed from then on count, while those already held as the loop
# starts are ignored until let go. (The board is shown in full colour, as
# e2e_board_shown sees it, some ticks before the fade-in ends.)
e2e_wait_level_running() {
    e2e_move "$1" "$2"
    e2e_wait_shot 60 "the pointer's outline on the cell at $1,$2 (the level running)" \
        e2e_cell_outlined "$1" "$2"
}

# In a level, paused or not, after letting go of a key that is pressed again
# next (F1 that paused, to resume): unless the level has seen it up in
# between, the second press is the first one still held, and does nothing.
# Moves the pointer off the path cell centred at page pixel ($1, $2), whose
# outline the shot $3 shows, to the next cell on the right, and waits until
# the outline has gone: the level takes the pointer's position in its
# updates, so it has run one since the key came up.
e2e_level_sees_release() {
    local edge
    edge=$(e2e_pixel "$3" "$1" $(($2 - 31)))
    e2e_move $(($1 + 98)) "$2"
    e2e_wait_shot 60 "the level to take the pointer off the cell at $1,$2" \
        e2e_pixel_differs "$1" $(($2 - 31)) "$edge"
}
e2e_pixel_differs() { [ "$(e2e_pixel "$4" "$1" "$2")" != "$3" ]; }

# e2e_cells_changed BEFORE X1 Y1 [X2 Y2 ...] SHOT: true when every cell
# centred at (X, Y) looks different in SHOT than in BEFORE. It looks at a
# patch above and left of the centre, where a path's track lies but neither
# the pointer (whose tip is at the centre after a press there) nor the
# outlines along the cell's edges reach.
e2e_cells_changed() {
    local before=$1 shot=${!#} patch
    shift
    while [ $# -gt 1 ]; do
        patch="10x16+$(($1 - 12))+$(($2 - 24))"
        [ "$(e2e_region_mean "$before" "$patch")" != "$(e2e_region_mean "$shot" "$patch")" ] || return 1
        shift 2
    done
}

# The swap of a level's winning input: picks up the path of the cell
# centred at page pixel ($1, $2) and puts it down on the cell at ($3, $4),
# each press held until the board shows it (the held cell's outline, then
# both cells changed). Call it once the board shows (e2e_past_intro), with
# the level unpaused: paused, it takes no clicks. $E2E_TMP/before_swap.png
# keeps the board before, $E2E_TMP/wait.png the board after.
e2e_swap_cells() {
    e2e_wait_level_running "$1" "$2"
    cp "$E2E_TMP/wait.png" "$E2E_TMP/before_swap.png"
    e2e_press_until "$1" "$2" 60 "the path at $1,$2 to be picked up" \
        e2e_shot_holds e2e_cell_held "$1" "$2"
    e2e_press_until "$3" "$4" 60 "the paths at $1,$2 and $3,$4 to trade places" \
        e2e_shot_holds e2e_cells_changed "$E2E_TMP/before_swap.png" "$1" "$2" "$3" "$4"
}

# True when the library's arrow pointer (shown by the start-level screen)
# has its tip at page pixel ($1, $2) over black: white just inside the tip.
e2e_arrow_at() {
    [ "$(/usr/bin/convert "$3" -crop "10x14+$1+$2" +repage -format '%[fx:maxima > 0.9]' info:)" = 1 ]
}
e2e_no_arrow_at() { ! e2e_arrow_at "$@"; }

# On the start-level screen: a left click at page pixel ($1, $2), a black
# spot of a row. The screen hides its arrow once it has taken a choice and
# goes on when the button is let go, so the press lasts until the arrow,
# first seen there, is gone.
e2e_choose_start_row() {
    e2e_move "$1" "$2"
    e2e_wait_shot 60 "the arrow at $1,$2 on the start-level screen" e2e_arrow_at "$1" "$2"
    e2e_press_until "$1" "$2" 60 "the start-level screen to take the click" \
        e2e_shot_holds e2e_no_arrow_at "$1" "$2"
}

# --- The level editor's tests: what the editor shows, waited for -------------
#
# The editor draws a frame only after input (the pointer moved, a key or a
# button held) and none while one of the library's boxes (an alert, the file
# selector, a dialog) is up. Its white outline following the pointer from
# one cell to another is therefore the sign that it is back at its board
# and taking input. A key that it acts on once per press (a step, a toggle,
# F6, F7, ESC) has either shown its effect by the time the outline, after
# the key was let go, has followed the pointer away, or was never seen, and
# is pressed again. The pointer
# rests on cell (3,9) and goes to cell (4,10) to see the editor respond; a
# cell is named by its column and row.

# The info overlay's box in the lower right corner (where it stays while the
# pointer is away from the page's edges).
E2E_ED_OVERLAY=68x68+558+398

# Page position of the corner of cell (COL, ROW)'s box.
e2e_ed_cell_x() { echo $((98 * $1 - ($2 % 2 ? 7 : 56))); }
e2e_ed_cell_y() { echo $((32 * $2 - 48)); }
# The middle of the cell, away from its label and its edges.
e2e_ed_cell_inner() { echo "40x40+$(($(e2e_ed_cell_x "$1" "$2") + 12))+$(($(e2e_ed_cell_y "$1" "$2") + 12))"; }

# A digest of the region WxH+X+Y of a screenshot: equal exactly when its
# pixels are.
e2e_ed_sig() { /usr/bin/convert "$1" -crop "$2" +repage -format '%#' info:; }
# Predicate: the region GEOM of the shot differs from the digest SIG.
e2e_ed_differs() { [ "$(e2e_ed_sig "$3" "$1")" != "$2" ]; }
# The part (0..1) of the region's pixels that are white, or nearly.
e2e_ed_white() {
    /usr/bin/convert "$1" -crop "$2" +repage -colorspace Gray -threshold 97% -format '%[fx:mean]' info:
}
e2e_ed_all_white() { [ "$(e2e_ed_white "$2" "$1")" = 1 ]; }

# No box over the board: next to nothing in the middle of the page is white
# (its labels and outlines are thin; every box is mostly white).
e2e_ed_bare() { awk -v w="$(e2e_ed_white "$1" 440x240+100+120)" 'BEGIN { exit !(w < 0.05) }'; }
# The editor's outline along the top edge of cell (COL, ROW), no box over it.
e2e_ed_outline_on() {
    e2e_ed_all_white "20x1+$(($(e2e_ed_cell_x "$1" "$2") + 20))+$(e2e_ed_cell_y "$1" "$2")" "$3" && e2e_ed_bare "$3"
}
e2e_ed_running() {
    local why=$1
    shift
    kill -0 "$GAME_PID" 2>/dev/null || fail "the editor ended${why:+ ($why)}"
    "$@"
}

# Puts the pointer on the middle of cell (COL, ROW) and waits until the
# editor has drawn it there; $3 says what for, should it fail. The frame
# stays in $E2E_TMP/wait.png.
e2e_ed_point() {
    e2e_move $(($(e2e_ed_cell_x "$1" "$2") + 32)) $(($(e2e_ed_cell_y "$1" "$2") + 32))
    e2e_wait_shot 60 "the editor to follow the pointer to cell ($1,$2)${3:+ ($3)}" \
        e2e_ed_running "${3:-}" e2e_ed_outline_on "$1" "$2"
}
e2e_ed_rest() { e2e_ed_point 3 9 "$@"; }
# The pointer to rest by way of cell (2,10): the last frame on screen is then
# a new one, and the one before it is not at (4,10). The commands that open
# a box first show the frame before the last one (the editor draws on two
# pages in turn), and a box that closes leaves that frame behind: begun
# from here, a command cannot make an old frame pass for the editor
# following the pointer to (4,10).
e2e_ed_ready() {
    e2e_ed_point 2 10 "$@"
    e2e_ed_point 3 9 "$@"
}
# The editor back at its board and taking input: its outline follows the
# pointer to another cell and back to rest.
e2e_ed_responds() {
    e2e_ed_point 4 10 "$@"
    e2e_ed_point 3 9 "$@"
}

# Presses KEY with the pointer on cell (COL, ROW) until the region GEOM of
# the page, seen with the pointer away from that cell, changes; WHAT names
# the change. For keys the editor acts on once, while they are held: value
# steps, start and end points, fixed cells. The pointer rests afterwards.
e2e_ed_change() {
    local key=$1 col=$2 row=$3 geom=$4 what=$5 before deadline=$((SECONDS + 60))
    e2e_ed_ready "$what"
    before=$(e2e_ed_sig "$E2E_TMP/wait.png" "$geom")
    while :; do
        e2e_ed_point "$col" "$row" "$what"
        # Held a while: the editor looks at the keys once a frame.
        DISPLAY="$E2E_DISPLAY" xdotool keydown "$key" sleep 0.2 keyup "$key"
        e2e_ed_point 4 10 "$what"
        e2e_ed_differs "$geom" "$before" "$E2E_TMP/wait.png" && break
        [ "$SECONDS" -lt "$deadline" ] || fail "the editor never took $key ($what)"
    done
    e2e_ed_rest "$what"
}

# Paints cell (COL, ROW) with the value chosen now (it must differ from the
# cell's): the button is held on the cell until the cell changes under it.
# The pointer rests afterwards, and the painted cell is in $E2E_TMP/wait.png.
e2e_ed_paint() {
    local col=$1 row=$2 inner bare hover
    inner=$(e2e_ed_cell_inner "$col" "$row")
    e2e_ed_ready "painting cell ($col,$row)"
    bare=$(e2e_ed_sig "$E2E_TMP/wait.png" "$inner")
    e2e_ed_point "$col" "$row" "painting it"
    hover=$(e2e_ed_sig "$E2E_TMP/wait.png" "$inner")
    e2e_press_until $(($(e2e_ed_cell_x "$col" "$row") + 32)) $(($(e2e_ed_cell_y "$col" "$row") + 32)) 60 \
        "cell ($col,$row) to be painted" e2e_shot_holds e2e_ed_differs "$inner" "$hover"
    e2e_ed_rest "after painting cell ($col,$row)"
    e2e_ed_differs "$inner" "$bare" "$E2E_TMP/wait.png" || fail "cell ($col,$row) did not stay painted"
}

# Presses KEY, which the editor acts on once it is let go (F6, F7, ESC),
# until the predicate (the arguments after WHAT, with a screenshot's path
# added) holds: the box the key opens, or the editor gone. A press never
# seen shows as the outline following the pointer to cell (4,10) with
# nothing open, and is made again. The pointer stays on (4,10), where no box
# has a control; the last screenshot is in $E2E_TMP/wait.png.
e2e_ed_open() {
    local key=$1 what=$2 deadline=$((SECONDS + 60))
    shift 2
    while :; do
        e2e_ed_ready "$what"
        DISPLAY="$E2E_DISPLAY" xdotool keydown "$key" sleep 0.2 keyup "$key"
        e2e_move 368 304
        E2E_ED_OPENED=""
        e2e_wait_until 60 "$what" e2e_ed_opened "$@"
        [ "$E2E_ED_OPENED" = yes ] && return 0
        [ "$SECONDS" -lt "$deadline" ] || fail "the editor never took $key ($what)"
    done
}
e2e_ed_opened() {
    e2e_shot "$E2E_TMP/wait.png"
    if "$@" "$E2E_TMP/wait.png"; then
        E2E_ED_OPENED=yes
        return 0
    fi
    kill -0 "$GAME_PID" 2>/dev/null || fail "the editor ended (waiting for $*)"
    e2e_ed_outline_on 4 10 "$E2E_TMP/wait.png" || return 1
    E2E_ED_OPENED=no
}
e2e_ed_gone() { ! kill -0 "$GAME_PID" 2>/dev/null; }
# ESC with nothing unsaved: the editor, started on its own, ends; sets
# E2E_STATUS as e2e_wait_exit does.
e2e_ed_leave() {
    e2e_ed_open Escape "the editor to end on ESC" e2e_ed_gone
    e2e_wait_exit 60
}

# After a command that may end in an alert (begun from e2e_ed_ready): the
# pointer goes to cell (4,10), and the editor either shows an alert or
# follows it there, done. Sets E2E_ED_ALERT to yes or no; the screen is in
# $E2E_TMP/wait.png.
e2e_ed_outcome() {
    e2e_move 368 304
    e2e_wait_shot 60 "an alert or the editor back at its board ($1)" e2e_ed_running "$1" e2e_ed_alert_or_board
    if e2e_alert_alone_shown "$E2E_TMP/wait.png"; then E2E_ED_ALERT=yes; else E2E_ED_ALERT=no; fi
}
e2e_ed_alert_or_board() { e2e_alert_alone_shown "$1" || e2e_ed_outline_on 4 10 "$1"; }

# The name and author dialogs: a box across the upper middle, the board
# below it; the properties dialog: a box reaching far right and low.
e2e_ed_text_dialog_shown() {
    e2e_ed_all_white 10x20+165+175 "$1" && ! e2e_ed_all_white 10x10+165+215 "$1"
}
e2e_ed_properties_shown() { e2e_ed_all_white 10x30+520+300 "$1" && ! e2e_file_selector_shown "$1"; }

# A button of the library's dialogs at page pixel (X, Y), clicked for sure:
# the pointer goes there; once the button shows the focus that follows the
# pointer (its part GEOM, which the pointer does not cover, changes), the
# button is held until it shows pressed (GEOM changes again), then let go.
# WHAT names the button. A button that closes its dialog does so when let go.
e2e_ed_button() {
    local x=$1 y=$2 geom=$3 what=$4 before
    e2e_shot "$E2E_TMP/wait.png"
    before=$(e2e_ed_sig "$E2E_TMP/wait.png" "$geom")
    e2e_move "$x" "$y"
    e2e_wait_shot 60 "$what to take the focus" e2e_ed_differs "$geom" "$before"
    before=$(e2e_ed_sig "$E2E_TMP/wait.png" "$geom")
    e2e_press_until "$x" "$y" 60 "$what to show pressed" e2e_shot_holds e2e_ed_differs "$geom" "$before"
}

# The file selector's path field, its characters 8 pixels wide from x = 46:
# empty when only its caret shows, at the left end. It is cleared a few
# dozen keys at a time, as the library buffers only 64.
e2e_ed_file_field_empty() {
    e2e_region_below 8x8+46+62 0.1 "$1" && e2e_ed_all_white 500x8+54+62 "$1"
}
e2e_ed_file_field_cleared() {
    e2e_shot "$E2E_TMP/wait.png"
    e2e_ed_file_field_empty "$E2E_TMP/wait.png" && return 0
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended in the file selector"
    DISPLAY="$E2E_DISPLAY" xdotool key --repeat 40 --delay 5 BackSpace
    return 1
}
e2e_ed_no_file_selector() { ! e2e_file_selector_shown "$1"; }
# The file $1 written anew: there, under another inode than $2 ("none").
e2e_ed_file_replaced() { [ -s "$1" ] && [ "$(stat -c %i "$1")" != "$2" ]; }
