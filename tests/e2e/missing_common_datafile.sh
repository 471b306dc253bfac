#!/usr/bin/env bash
# Without KDATA/COMMON.DAT the program ends at once, with status 0, no
# message, and the preferences file left exactly as it was.
source "$(dirname "$0")/harness.sh"
e2e_setup
rm "$E2E_WORK/KDATA/COMMON.DAT"
printf 'Kegton V1.0 Preferences file\r\nmodvol=17\r\n' > "$E2E_WORK/KDATA/KPREFS.TXT"
touch -d '2001-01-01' "$E2E_WORK/KDATA/KPREFS.TXT"
before=$(stat -c '%Y %s' "$E2E_WORK/KDATA/KPREFS.TXT")
e2e_start_game
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
[ -s "$E2E_TMP/game.out" ] && fail "a message was printed"
[ "$(stat -c '%Y %s' "$E2E_WORK/KDATA/KPREFS.TXT")" = "$before" ] || fail "preferences file changed"
echo "ok: missing COMMON.DAT"
