#!/usr/bin/env bash
# The installed game: `cmake --install` into a temporary prefix puts every
# file where a desktop looks for it; the game started on a managed desktop
# from a folder without KDATA shows a window of the desktop entry's class
# and works in the player's own data folder under HOME, where a changed
# option is saved, kept by the next start, and where a newer install
# replaces the generated files and leaves the player's alone; the editor
# saves there too. The Debian package builds and holds the same files with
# real dependencies.
source "$(dirname "$0")/harness.sh"
build=$(dirname "$KDATA_SRC")
prefix="$E2E_TMP/prefix"

# Everything a desktop and a player need, relative to the prefix.
installed_files() {
    local size
    echo bin/kegton
    echo bin/kegton-replay
    echo bin/kegton-render-music
    echo bin/kegton-solve
    (cd "$KDATA_SRC/../data-stage" && find . -maxdepth 1 -type f | sed 's|^\./|share/kegton/|')
    echo share/applications/kegton.desktop
    echo share/metainfo/kegton.metainfo.xml
    for size in 16 22 24 32 48 64 128 256; do echo "share/icons/hicolor/${size}x${size}/apps/kegton.png"; done
    echo share/man/man6/kegton.6.gz
    echo share/man/man1/kegton-replay.1.gz
    echo share/man/man1/kegton-render-music.1.gz
    echo share/man/man1/kegton-solve.1.gz
}

cmake --install "$build" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 || fail "install: $(tail -5 "$E2E_TMP/install.log")"
while read -r f; do
    [ -s "$prefix/$f" ] || fail "not installed: $f"
done < <(installed_files)
[ -x "$prefix/bin/kegton" ] || fail "the game is not executable"
[ "$(identify -format '%wx%h' "$prefix/share/icons/hicolor/48x48/apps/kegton.png")" = 48x48 ] || fail "48x48 icon is not 48x48"
desktop-file-validate "$prefix/share/applications/kegton.desktop" || fail "desktop entry is not valid"
grep -qx 'Categories=Game;LogicGame;' "$prefix/share/applications/kegton.desktop" || fail "desktop entry categories"
# The one warning AppStream gives is about the id not being a reverse domain name.
appstreamcli validate --no-net "$prefix/share/metainfo/kegton.metainfo.xml" >"$E2E_TMP/appstream.log" 2>&1
grep -q '^E:' "$E2E_TMP/appstream.log" && fail "AppStream metadata: $(cat "$E2E_TMP/appstream.log")"
for page in man6/kegton.6.gz man1/kegton-replay.1.gz man1/kegton-render-music.1.gz man1/kegton-solve.1.gz; do
    [ -z "$(MANWIDTH=80 man -l "$prefix/share/man/$page" 2>&1 >/dev/null)" ] || fail "manual page $page has errors"
done

# The installed game on a desktop with a window manager, started from an
# empty folder with nothing but HOME.
E2E_SCREEN=1920x1080x24 E2E_WM=1
e2e_setup
unset XDG_DATA_HOME KEGTON_START
E2E_WORK="$E2E_TMP/elsewhere"
mkdir -p "$E2E_WORK"
KEGTON_BIN="$prefix/bin/kegton"
player="$E2E_HOME/.local/share/kegton"

# The how-to-play pages: a yellow line across under the heading.
how_to_play_shown() {
    local x
    for x in 100 320 540; do [ "$(e2e_pixel "$1" "$x" 44)" = 255,255,0 ] || return 1; done
}
how_to_play_gone() { ! how_to_play_shown "$1"; }

# Starts the game, waits for the menu, runs the given steps, leaves with ESC.
# The player's very first start opens on the how-to-play pages; ESC leaves
# them for the title.
first_start=1
play_and_leave() {
    e2e_start_game
    e2e_wait_picture
    if [ "$first_start" = 1 ]; then
        e2e_wait_shot 60 "the how-to-play pages on the first start" how_to_play_shown
        e2e_key Escape
        e2e_wait_shot 60 "ESC to leave the how-to-play pages" how_to_play_gone
        first_start=0
    fi
    e2e_skip_title space
    "$@"
    e2e_key Escape
    e2e_wait_exit 60
    [ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
}

# A long press on page pixel (X, Y): the options screen acts once per press.
press() {
    DISPLAY="$E2E_DISPLAY" xdotool mousemove "$(e2e_screen_x "$1")" "$(e2e_screen_y "$2")" \
        sleep 0.1 mousedown 1 sleep 0.25 mouseup 1
}
# The window manager knows the window by the class the desktop entry names.
window_class_matches_entry() {
    local class
    class=$(sed -n 's/^StartupWMClass=//p' "$prefix/share/applications/kegton.desktop")
    DISPLAY="$E2E_DISPLAY" wmctrl -lx | grep -q " kegton\.$class " ||
        fail "no window of class kegton.$class: $(DISPLAY="$E2E_DISPLAY" wmctrl -lx)"
}
# Options: one more bar of music volume (192 -> 224), then back to the menu.
# The options screen comes once the press on its item is let go; the volume
# row acts while it is pressed, so that press lasts until the seventh bar
# shows (compared with the row unlit, the pointer parked off the rows).
music_bar=5x14+421+176
louder_music() {
    window_class_matches_entry
    press 150 327
    e2e_wait_shot 60 "the options screen's OK strip" e2e_region_above 238x26+201+452 0.1
    e2e_move 600 20
    e2e_wait_shot 60 "the pointer off the rows" e2e_region_above 8x14+600+20 0.3
    local before
    before=$(e2e_region_mean "$E2E_TMP/wait.png" "$music_bar")
    e2e_press_until 300 180 60 "a bar added to the music volume (it was $before)" \
        e2e_shot_holds e2e_region_above "$music_bar" "$(awk -v b="$before" 'BEGIN { print b + 0.3 }')"
    e2e_key Escape
    e2e_wait_menu || fail "ESC did not lead back to the menu from the options"
}
nothing_more() { :; }
records_louder_music() { tr -d '\r' < "$player/KDATA/KPREFS.TXT" | grep -qx 'modvol=224'; }

play_and_leave louder_music
[ -e "$E2E_WORK/KDATA" ] && fail "KDATA made in the folder the game was started from"
[ -f "$player/KDATA/KPREFS.TXT" ] || fail "no KPREFS.TXT in $player/KDATA"
records_louder_music || fail "KPREFS.TXT does not record the volume: $(cat "$player/KDATA/KPREFS.TXT")"
cp "$E2E_TMP/menu.png" "$E2E_TMP/installed-menu.png"

# The player's own files, and generated files as an older install left them.
printf 'KEGTON V1.X LEVEL FILE\r\n' > "$player/KDATA/MYLEVEL.KGT"
printf 'screenshot' > "$player/KTNSS3.BMP"
printf 'stale' > "$player/KDATA/MUSIC.DAT"
printf 'stale' > "$player/KDATA/LEVSET01.DAT"
(cd "$player" && md5sum KDATA/KPREFS.TXT KDATA/MYLEVEL.KGT KTNSS3.BMP) > "$E2E_TMP/player.md5"

play_and_leave nothing_more
records_louder_music || fail "the second start lost the option: $(cat "$player/KDATA/KPREFS.TXT")"
(cd "$player" && md5sum -c --quiet "$E2E_TMP/player.md5") || fail "the player's files changed"
for f in "$prefix"/share/kegton/*; do
    cmp -s "$f" "$player/KDATA/$(basename "$f")" || fail "$(basename "$f") not brought up to date"
done
ls "$player/KDATA" | grep -q '\.new' && fail "temporary files left in KDATA"

# The editor's file selector opens in the player's KDATA: a name typed after
# the path it offers is saved there.
KEGTON_START=editor e2e_start_game
e2e_wait_picture
e2e_ed_rest "the installed editor"
e2e_hold_key_until F5 60 "the file selector" e2e_shot_holds e2e_file_selector_shown
cp "$E2E_TMP/wait.png" "$E2E_TMP/installed-file-selector.png"
e2e_type "SAVED.KGT"
DISPLAY="$E2E_DISPLAY" xdotool key Return
e2e_wait_until 60 "the editor to save into $player/KDATA" test -s "$player/KDATA/SAVED.KGT"
e2e_wait_shot 60 "the file selector to close" e2e_ed_no_file_selector
e2e_ed_leave
[ "$E2E_STATUS" = 0 ] || fail "editor exit status $E2E_STATUS"

# The Debian package, built here with CPack, holds the same files under /usr.
(cd "$build" && cpack -G DEB -B "$E2E_TMP/package") >"$E2E_TMP/cpack.log" 2>&1 || fail "cpack: $(tail -5 "$E2E_TMP/cpack.log")"
deb=$(ls "$E2E_TMP"/package/kegton_*.deb) || fail "no package made"
dpkg-deb --contents "$deb" | awk '{ print $6 }' > "$E2E_TMP/contents"
while read -r f; do
    grep -qx "./usr/$f" "$E2E_TMP/contents" || fail "package lacks /usr/$f"
done < <(installed_files)
depends=$(dpkg-deb -f "$deb" Depends)
for library in liballegro4.4 libxmp4 libc6; do
    [[ "$depends" == *"$library"* ]] || fail "package does not depend on $library: $depends"
done
version=$(dpkg-deb -f "$deb" Version)
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/kegton.metainfo.xml" ||
    fail "the AppStream metadata has no release $version"
echo "ok: installed game keeps player files in $player; package $(basename "$deb") ($(stat -c %s "$deb") bytes)"
