#!/usr/bin/env bash
# install_data.sh KDATA_DIR FILE...
# Copies freshly generated data files into the folder the game runs from.
# Only the generated names are touched: the player's own files there
# (preferences, high scores, saved levels, the play-test level) stay as
# they are, and nothing is ever deleted.
set -euo pipefail
dest=$1
shift
mkdir -p "$dest"
for f in "$@"; do
    cmp -s "$f" "$dest/$(basename "$f")" || cp "$f" "$dest/$(basename "$f")"
done
