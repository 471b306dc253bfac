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

# One second of 16-bit stereo sound at 44100 Hz, in bytes.
SECOND=176400

# Distinct 16-bit values in the last second of captured sound.
distinct_values() {
    tail -c "$SECOND" "$capture" | od -An -v -tu2 -w2 | sort -u | wc -l
}
captured() { stat -c %s "$capture" 2>/dev/null || echo 0; }
captured_more_than() { [ "$(captured)" -gt "$1" ]; }
# The tune heard: a second of sound captured, and varied.
tune_heard() { captured_more_than "$SECOND" && [ "$(distinct_values)" -gt 1000 ]; }

# Starts the game with the title, waits until its sound reaches ALSA and
# keeps flowing, and measures it (VALUES) once the predicate after $1 holds
# ($1 names it): tune_heard for the music, or only a second captured for
# the silence.
run_menu() {
    local what=$1
    shift
    rm -f "$capture"
    e2e_start_game
    e2e_wait_picture
    e2e_wait_until 60 "sound to reach ALSA" test -s "$capture"
    local size
    size=$(captured)
    e2e_wait_until 60 "the sound stream to go on past $size bytes" captured_more_than "$size"
    e2e_wait_until 60 "$what" "$@"
    VALUES=$(distinct_values)
    e2e_skip_title
    e2e_key Escape
    e2e_wait_exit 60
    [ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
    [ -s "$E2E_TMP/game.out" ] && fail "unexpected console output"
    [ -s "$E2E_TMP/game.err" ] && fail "unexpected error output"
}

run_menu "the title music (over 1000 distinct values in a second)" tune_heard
[ "$VALUES" -gt 1000 ] || fail "the title music is silent ($VALUES distinct values)"
music_values=$VALUES

printf 'Kegton V1.0 Preferences file\r\nmodvol=0\r\n' > "$E2E_WORK/KDATA/KPREFS.TXT"
run_menu "a second of sound" captured_more_than "$SECOND"
[ "$VALUES" -le 2 ] || fail "sound with modvol=0 ($VALUES distinct values)"
grep -q "modvol=0" "$E2E_WORK/KDATA/KPREFS.TXT" || fail "modvol=0 not written back"
echo "ok: music plays ($music_values distinct values), modvol=0 is silent ($VALUES)"
