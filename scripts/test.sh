#!/usr/bin/env bash
# The whole test suite: installs what it needs, then builds and tests three times:
# plainly, under AddressSanitizer + UndefinedBehaviorSanitizer, and cross-built for Windows under Wine;
# then runs each reader's fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
# Builds take up to eight cores where there are; the tests four (they start programs of their own).
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
test_jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))

bash scripts/setup.sh --peer --windows --fuzz

# Each build is a preset of CMakePresets.json, in the folder it names.
echo "== plain build and tests"
cmake --preset release
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$test_jobs"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
# Without the web page view (the window's tests run with the plain panel either way) and without
# the peer programs, which check files, not memory: once is enough.
cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$test_jobs"

echo "== Windows build under Wine"
bash scripts/test-windows.sh

echo "== fuzz targets, 2000 runs each"
bash scripts/fuzz.sh -runs=2000
