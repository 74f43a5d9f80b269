#!/usr/bin/env bash
# Makes docs/window-windows.png: trevallo.exe's window as it starts, under Wine on a virtual X
# display, with the Chinese font replacements and Wine's virtual desktop, taken from the screen
# by tests/win32/probe/window_probe.exe. Cross-builds what it needs into build-windows/.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
build_dir=${TREVALLO_WINDOWS_BUILD_DIR:-build-windows}

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$build_dir" -j "$jobs" --target trevallo trevallo_win32_probe

export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
WINEPREFIX=$(mktemp -d /tmp/trevallo-wine-shot.XXXXXX)
export WINEPREFIX
xvfb_pid=
cleanup() {
  timeout 60 wineserver -k >/dev/null 2>&1 || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$display_file")"
rm -f "$display_file"

timeout 300 wineboot --init </dev/null >/dev/null 2>&1
timeout 120 wineserver -w
timeout 120 wine regedit /S "$(winepath -w scripts/wine/chinese-desktop.reg)" </dev/null >/dev/null 2>&1
timeout 120 wineserver -w

mkdir -p docs
timeout 120 wine "$build_dir/tests/window_probe.exe" --picture "$(winepath -w docs/window-windows.png)" \
  "$(winepath -w "$build_dir/app/trevallo.exe")" </dev/null
echo "docs/window-windows.png written"
