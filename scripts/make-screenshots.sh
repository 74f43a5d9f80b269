#!/usr/bin/env bash
# Makes docs/window.png and docs/result-window.png: the main window after a run on the samples,
# and the result window of that run, on a virtual X display (Xvfb), as the README shows them.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target trevallo_screenshots
mkdir -p docs
# No window manager draws frames under Xvfb: the pictures show the windows' client sides.
xvfb-run -a -s "-screen 0 1600x900x24" build/tests/trevallo_screenshots docs samples
