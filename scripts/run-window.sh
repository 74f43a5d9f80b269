#!/usr/bin/env bash
# Starts the window, trevallo: installs the packages if missing and builds it first if it is
# missing or out of date (build folder: $BUILD_DIR, default build/, configured by the release
# preset).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"

bash "$root/scripts/setup.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "configuring the build in $build ..."
  cmake -S "$root" --preset release -B "$build" >/dev/null
fi
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
cmake --build "$build" --target trevallo -j "$jobs" >/dev/null
exec "$build/app/trevallo"
