#!/usr/bin/env bash
# The Windows build and its tests: cross-builds engine/, workbook/, excel/, ui/ and the programs
# with their tests with MinGW-w64 and runs them under Wine in a throwaway prefix and a virtual
# display of its own (Xvfb), ending with CTest's summary. Installs
# MinGW-w64 and Wine first when they are missing, and cross-builds libzip and pugixml
# (scripts/setup.sh --windows). Exits non-zero on any failure; every Wine step is bounded.
#   TREVALLO_WINDOWS_BUILD_DIR  build directory (default: build-windows)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
build_dir=${TREVALLO_WINDOWS_BUILD_DIR:-build-windows}

bash scripts/setup.sh --windows

export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
WINEPREFIX=$(mktemp -d /tmp/trevallo-wine.XXXXXX)
export WINEPREFIX
xvfb_pid=
cleanup() {
  timeout 60 wineserver -k >/dev/null 2>&1 || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

# The window's tests need a display: a virtual one of their own, on the first free number.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
[ -s "$display_file" ] || { echo "test-windows.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$display_file")"
rm -f "$display_file"

echo "== Wine prefix $WINEPREFIX"
timeout 300 wineboot --init </dev/null >/dev/null 2>&1
# Without this wait an out-of-process COM activation later in the session hangs for minutes.
timeout 120 wineserver -w
# A crashing program must fail, not end with exit code 0 through Wine's debugger.
timeout 120 wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
  /v Debugger /d '' /f </dev/null >/dev/null 2>&1
timeout 120 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
  </dev/null >/dev/null 2>&1
# Chinese text in controls, menus and title bars, and a virtual desktop (there is no window
# manager): without it no window has a title bar and every DestroyWindow waits.
timeout 120 wine regedit /S "$(winepath -w scripts/wine/chinese-desktop.reg)" </dev/null >/dev/null 2>&1
timeout 120 wineserver -w

echo "== cross build in $build_dir"
generator=()
[ -f "$build_dir/CMakeCache.txt" ] || ! command -v ninja >/dev/null || generator=(-G Ninja)
cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake"
cmake --build "$build_dir" -j "$jobs"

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
timeout 1800 ctest --test-dir "$build_dir" --output-on-failure --timeout 300
