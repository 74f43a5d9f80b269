#!/usr/bin/env bash
# The whole test suite: installs what it needs, then builds and tests three times:
# plainly, under AddressSanitizer + UndefinedBehaviorSanitizer, and cross-built for Windows under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))

bash scripts/setup.sh --peer --windows

echo "== plain build and tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600

echo "== AddressSanitizer + UndefinedBehaviorSanitizer"
# Without the web page view: Chromium's own processes are not ours to check, and it is heavy
# under AddressSanitizer. The window's tests run with the plain panel either way.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTREVALLO_SANITIZE=ON \
  -DTREVALLO_WITH_WEB_PANEL=OFF
cmake --build build-sanitize -j "$jobs"
# The peer programs (LibreOffice, openpyxl) check files, not memory: once is enough.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs" --timeout 900 -LE peer

echo "== Windows build under Wine"
bash scripts/test-windows.sh
