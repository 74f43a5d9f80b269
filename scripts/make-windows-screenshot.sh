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

. scripts/wine-session.sh
wine_session_start

mkdir -p docs
timeout 120 wine "$build_dir/tests/window_probe.exe" --picture "$(winepath -w docs/window-windows.png)" \
  "$(winepath -w "$build_dir/app/trevallo.exe")" </dev/null
echo "docs/window-windows.png written"
