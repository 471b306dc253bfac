#!/usr/bin/env bash
# Without KDATA/COMMON.DAT the program says on stderr what is missing and
# where it looked, ends with status 1, and leaves the preferences file
# exactly as it was.
source "$(dirname "$0")/harness.sh"
e2e_setup
rm "$E2E_WORK/KDATA/COMMON.DAT"
printf 'Kegton V1.0 Preferences file\r\nmodvol=17\r\n' > "$E2E_WORK/KDATA/KPREFS.TXT"
touch -d '2001-01-01' "$E2E_WORK/KDATA/KPREFS.TXT"
before=$(stat -c '%Y %s' "$E2E_WORK/KDATA/KPREFS.TXT")
e2e_start_game
e2e_wait_exit 60
[ "$E2E_STATUS" = 1 ] || fail "exit status $E2E_STATUS"
grep -q "COMMON.DAT" "$E2E_TMP/game.err" || fail "stderr does not name the missing file"
grep -qF "$E2E_WORK/KDATA" "$E2E_TMP/game.err" || fail "stderr does not name the folder searched"
[ "$(stat -c '%Y %s' "$E2E_WORK/KDATA/KPREFS.TXT")" = "$before" ] || fail "preferences file changed"
[ -z "$(e2e_window_id)" ] || fail "a window was opened"
echo "ok: missing COMMON.DAT"
