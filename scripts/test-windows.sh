#!/usr/bin/env bash
# The Windows build and its tests: cross-builds engine/, workbook/, excel/, ui/ and the programs
# with their tests with MinGW-w64 and runs them under Wine in a throwaway prefix and a virtual
# display of its own (Xvfb), ending with CTest's summary. Installs
# MinGW-w64 and Wine first when they are missing, and cross-builds libzip and pugixml
# (scripts/setup.sh --windows). Exits non-zero on any failure; every Wine step is bounded.
#   TREVALLO_WINDOWS_BUILD_DIR  build directory (default: build-windows)
set -euo pipefail
cd "$(dirname "$0")/.."
# Builds take up to eight cores where there are.
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
build_dir=${TREVALLO_WINDOWS_BUILD_DIR:-build-windows}

bash scripts/setup.sh --windows

. scripts/wine-session.sh
wine_session_start

echo "== cross build in $build_dir"
# The windows preset; another build folder is configured as the preset says.
if [ "$build_dir" = build-windows ]; then
  configure=(--preset windows) build=(--preset windows) tests=(--preset windows)
else
  configure=(--preset windows -B "$build_dir") build=("$build_dir")
  tests=(--test-dir "$build_dir" --output-on-failure --timeout 300 --repeat until-pass:2)
fi
[ -f "$build_dir/CMakeCache.txt" ] || ! command -v ninja >/dev/null || configure+=(-G Ninja)
cmake "${configure[@]}"
cmake --build "${build[@]}" -j "$jobs"

echo "== tests under Wine"
# A persistent wineserver with Wine's services already up: without it every test pays for
# starting them, and they hold CTest's pipes open.
timeout 60 wineserver -k >/dev/null 2>&1 || true
timeout 60 wineserver -w || true
timeout 60 wineserver -p
timeout 300 wine wineboot </dev/null >/dev/null 2>&1
# The fixed cost of the Excel path, from the recorded traffic, so that a change adding calls shows.
(cd "$build_dir/tests" && timeout 300 wine trevallo_excel_tests.exe \
  --gtest_filter='*ThreeWorksheetRunSendsExactlyTheRunsOperations*' </dev/null 2>&1 |
  grep -a 'automation calls') || true
# One test at a time: the tests point "Excel.Application" at the server each one needs.
# A test program that Wine fails to start at all (no output, a hundredth of a second) gets one
# more start (the preset's repeat until-pass:2); a test that fails on its own fails both times.
timeout 1800 ctest "${tests[@]}"
