#!/usr/bin/env bash
# pack_datafile.sh OUT.DAT SOURCE_DIR [PASSWORD]
# Packs the objects listed in SOURCE_DIR/manifest.txt ("TYPE FILE NAME" per
# line) into OUT.DAT with Allegro's dat tool, keeping the manifest's order
# (dat sorts by name unless given -n0), then strips the grabber's extras.
# dat only imports reliably from its working folder and names objects after
# their files, so each object is added from a copy and then renamed.
set -euo pipefail
out=$(realpath -m "$1")
dir=$(realpath "$2")
password=${3:-}
crypt=()
if [ -n "$password" ]; then crypt=(-007 "$password"); fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
n=0
while read -r type file name; do
    [ -n "$type" ] || continue
    n=$((n + 1))
    src="o$n.${file##*.}"
    cp "$dir/$file" "$src"
    # A font script ("FILE FIRST LAST" per line) names the grids it reads.
    if [ "$type" = FONT ] && [ "${file##*.}" = txt ]; then
        while read -r grid _; do cp "$dir/$grid" .; done < "$src"
    fi
    dat -n0 "${crypt[@]}" -a -k -t "$type" out.dat "$src" >/dev/null
    dat -n0 "${crypt[@]}" out.dat "$src" "NAME=$name" >/dev/null
    rm -f "$src" ./*.pcx
done < "$dir/manifest.txt"
dat -n0 "${crypt[@]}" -s1 out.dat >/dev/null
mv out.dat "$out"
