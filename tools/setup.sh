#!/usr/bin/env bash
# Installs whatever the project needs that is missing (Debian 12), then
# configures and builds the game, its tools, tests and data into build/.
# Safe to run again: it installs nothing twice and rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    build-essential cmake pkg-config     # compiler and build
    liballegro4-dev                      # the game library and its dat tool
    libxmp-dev                           # tracker-module music
    zlib1g-dev                           # the icon's PNG files
    dpkg-dev                             # the Debian package's library dependencies
    desktop-file-utils appstream man-db  # checking the desktop entry, metadata and manual pages
    libgtest-dev libbenchmark-dev        # unit tests and benchmarks
    xvfb xdotool x11-apps x11-utils      # end-to-end tests: display, input, screenshots
    x11-xkb-utils                        # setxkbmap, for typing accented letters in a test
    imagemagick                          # reading screenshots
    procps                               # pgrep, for the tests
    openbox wmctrl                       # end-to-end tests on a managed desktop
    libx11-dev libxext-dev               # the display module uses the X11 window directly
    python3                              # writes the level lists from their sources
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
