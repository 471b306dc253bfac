#!/usr/bin/env bash
# Runs every test: unit and tool tests, the end-to-end tests under Xvfb, and
# the unit and replay tests again under AddressSanitizer and UndefinedBehaviorSanitizer
# (with the game itself on two end-to-end tests),
# and each fuzz target for a short while (FUZZ_SECONDS each, 25 by default).
# Exits non-zero on any failure. Expects tools/setup.sh to have run.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0

(cd build && ctest --output-on-failure -j "$(nproc)" -LE e2e) || status=1
# One at a time: each drives its own display, and timing matters.
(cd build && ctest --output-on-failure -L e2e) || status=1

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKEGTON_SANITIZE=ON -DKEGTON_BENCHMARKS=OFF >/dev/null &&
    cmake --build build-sanitize -j "$(nproc)" --target unit_tests kegton-replay kegton kdata || status=1
(
    cd build-sanitize &&
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    LSAN_OPTIONS="suppressions=$PWD/../tests/sanitizer/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --output-on-failure -j "$(nproc)" -L 'unit|replay'
) || status=1

# The game itself under the sanitizers: its title and menu, and damaged datafiles.
(
    cd build-sanitize &&
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --output-on-failure -R 'e2e_(start_and_leave|damaged_datafiles)$'
) || status=1

# Fuzz targets: clang, libFuzzer, ASan and UBSan; seeded from build/KDATA.
CXX=clang++ CC=clang cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEGTON_FUZZ=ON \
    -DFUZZ_SECONDS="${FUZZ_SECONDS:-25}" -DFUZZ_DATA_DIR="$PWD/build/KDATA" >/dev/null &&
    cmake --build build-fuzz -j "$(nproc)" || status=1
(cd build-fuzz && ctest --output-on-failure -L fuzz) || status=1

exit $status
