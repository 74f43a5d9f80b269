#!/usr/bin/env bash
# The cross build's emulator: runs a Windows program under Wine for CMake and CTest (test runs
# and the listing of a test program's tests). Wine now and then fails to start a program at all:
# it writes nothing and fails at once. Such a start gets one more try; a program that wrote
# anything, or succeeded, keeps its exit code and its output.
set -u
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for attempt in 1 2; do
  wine "$@" >"$out"
  code=$?
  if [ "$code" -eq 0 ] || [ -s "$out" ] || [ "$attempt" -eq 2 ]; then
    cat "$out"
    exit "$code"
  fi
  echo "wine-run: $1 wrote nothing and failed ($code): started once more" >&2
done
