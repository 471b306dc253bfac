#!/usr/bin/env bash
# Updating the generated data in a folder the game has been played from
# replaces the generated files and leaves the player's files alone.
set -euo pipefail
stage=$1      # folder of freshly generated datafiles
script=$2     # tools/install_data.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
kdata="$tmp/KDATA"
mkdir -p "$kdata"
printf 'Kegton V1.0 Preferences file\r\nmodvol=64\r\n' > "$kdata/KPREFS.TXT"
printf 'scores\r\n' > "$kdata/DEFLEVS.HIS"
printf 'KEGTON V1.X LEVEL FILE\r\n' > "$kdata/MYLEVEL.KGT"
printf 'KEGTON V1.X LEVEL FILE\r\n' > "$kdata/TESTXYZ.KGT"
printf 'old' > "$kdata/COMMON.DAT"
(cd "$kdata" && md5sum KPREFS.TXT DEFLEVS.HIS MYLEVEL.KGT TESTXYZ.KGT) > "$tmp/before"

mapfile -t generated < <(find "$stage" -maxdepth 1 -type f)
"$script" "$kdata" "${generated[@]}"

(cd "$kdata" && md5sum -c --quiet "$tmp/before") || { echo "FAIL: player files changed"; exit 1; }
cmp -s "$kdata/COMMON.DAT" "$stage/COMMON.DAT" || { echo "FAIL: COMMON.DAT not updated"; exit 1; }
echo "ok: player files kept, generated files updated"
