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
# The library's file selector: clear its path field, type a path, Return.
e2e_pick_file() {
    DISPLAY="$E2E_DISPLAY" xdotool key --repeat 120 --delay 5 BackSpace
    e2e_type "$1"
    DISPLAY="$E2E_DISPLAY" xdotool key Return
}

# In the editor: background 1 and path 2 (chosen with the cursor keys)
# painted on cell (2,4); the pointer rests on the board afterwards.
e2e_editor_paint_cell_2_4() {
    # Held longer than e2e_key: the editor steps a value once per press,
    # and the sanitizer build of the game draws a pass slowly.
    local step_key
    step_key() { DISPLAY="$E2E_DISPLAY" xdotool keydown "$1" sleep 0.3 keyup "$1" sleep 0.1; }
    e2e_move 300 250
    sleep 0.3
    step_key Right
    DISPLAY="$E2E_DISPLAY" xdotool mousemove 172 112 sleep 0.1 mousedown 1 sleep 0.2 mouseup 1
    step_key Down
    step_key Right
    step_key Right
    DISPLAY="$E2E_DISPLAY" xdotool mousemove 172 112 sleep 0.1 mousedown 1 sleep 0.2 mouseup 1
    e2e_move 300 250
    sleep 0.2
}

# In the editor: F3, "OK" to "Load new graphics set?", then the tileset at
# path $1 (relative to the working folder); the screen after it is in $2,
# and with $3 the question before it too.
e2e_editor_choose_tileset() {
    e2e_key F3
    sleep 0.8
    [ -n "${3:-}" ] && e2e_shot "$3"
    e2e_key o
    sleep 0.8
    e2e_pick_file "$1"
    sleep 0.8
    e2e_shot "$2"
}

# In the editor: F5 and the file at $1 (relative to the working folder);
# waits for it and leaves its text, CR removed, in E2E_SAVED.
e2e_editor_save() {
    local saved="$E2E_WORK/$1" i
    e2e_key F5
    sleep 1
    e2e_pick_file "$1"
    for i in $(seq 50); do [ -s "$saved" ] && break; sleep 0.1; done
    [ -s "$saved" ] || fail "nothing saved"
    sleep 0.3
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
