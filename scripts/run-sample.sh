#!/usr/bin/env bash
# Runs the main job on the samples: every worksheet of samples/data.xlsx gets a chart sheet copied
# from samples/template.xltx; the result is written to out/sample-result.xlsx.
# Installs the build's packages if missing, and builds trevallo-batch first if it is missing or out
# of date (build folder: $BUILD_DIR, default build/, configured by the release preset).
# Any further arguments go to trevallo-batch (e.g. --unit 月 --start-number 5).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
cli="$build/app/trevallo-batch"

# The Debian packages for building (a no-op once they are installed).
bash "$root/scripts/setup.sh"

if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "configuring the build in $build ..."
  cmake -S "$root" --preset release -B "$build" >/dev/null
fi
# Brings trevallo-batch up to date; nothing to do when it already is.
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
cmake --build "$build" --target trevallo-batch -j "$jobs" >/dev/null

mkdir -p "$root/out"
result="$root/out/sample-result.xlsx"
"$cli" --template "$root/samples/template.xltx" --data "$root/samples/data.xlsx" --output "$result" "$@"
echo "result: $result"
