#!/usr/bin/env bash
# The title music plays from the start of the program: with ALSA's output
# captured to a file, the sound that leaves the program varies (a tune) by
# default, and stays one constant value (silence) with modvol=0 in
# KPREFS.TXT. Neither run prints anything.
source "$(dirname "$0")/harness.sh"
e2e_setup
capture="$E2E_TMP/sound.raw"
cat > "$E2E_HOME/.asoundrc" <<ASOUND
pcm.!default { type file slave.pcm "null" file "$capture" format "raw" }
ctl.!default { type hw card 0 }
ASOUND

# Distinct 16-bit values in the last second or so of captured sound.
distinct_values() {
    od -An -v -tu2 -w2 "$capture" | tail -n 88200 | sort -u | wc -l
}

run_menu() {
    rm -f "$capture"
    e2e_start_game
    e2e_wait_picture
    sleep 2
    [ -s "$capture" ] || fail "no sound reached ALSA"
    local size
    size=$(stat -c %s "$capture")
    sleep 1
    [ "$(stat -c %s "$capture")" -gt "$size" ] || fail "the sound stream stopped"
    VALUES=$(distinct_values)
    e2e_skip_title
    e2e_key Escape
    e2e_wait_exit 20
    [ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
    [ -s "$E2E_TMP/game.out" ] && fail "unexpected console output"
    [ -s "$E2E_TMP/game.err" ] && fail "unexpected error output"
}

run_menu
[ "$VALUES" -gt 1000 ] || fail "the title music is silent ($VALUES distinct values)"
music_values=$VALUES

printf 'Kegton V1.0 Preferences file\r\nmodvol=0\r\n' > "$E2E_WORK/KDATA/KPREFS.TXT"
run_menu
[ "$VALUES" -le 2 ] || fail "sound with modvol=0 ($VALUES distinct values)"
grep -q "modvol=0" "$E2E_WORK/KDATA/KPREFS.TXT" || fail "modvol=0 not written back"
echo "ok: music plays ($music_values distinct values), modvol=0 is silent ($VALUES)"
