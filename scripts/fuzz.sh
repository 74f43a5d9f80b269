#!/usr/bin/env bash
# Builds the readers' libFuzzer targets with clang (the fuzz preset, build-fuzz/) and runs each
# over its seeds.
#   scripts/fuzz.sh                     each target briefly: 2000 runs (what the test suite does)
#   scripts/fuzz.sh -max_total_time=600 each target for ten minutes
#   FUZZ_TARGETS="worksheet styles" scripts/fuzz.sh ...   only those targets
# Extra arguments go to every target. A finding stops the script with the input that caused it
# in build-fuzz/findings/<target>/; put it in tests/fuzz/regressions/<target>/ with the fix.
set -euo pipefail
cd "$(dirname "$0")/.."
# Builds take up to eight cores where there are.
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
[ $# -gt 0 ] || set -- -runs=2000

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
# Debian's python3 has olefile, which takes the chart substreams out of the .xls fixtures.
python=$([ -x /usr/bin/python3 ] && echo /usr/bin/python3 || echo python3)
"$python" tests/fuzz/make_seeds.py tests/fixtures build-fuzz/seeds

targets=${FUZZ_TARGETS:-$(sed -n '/^set(TREVALLO_FUZZ_TARGETS/,/)/p' tests/fuzz/CMakeLists.txt |
  tr -d '()' | sed 's/set\|TREVALLO_FUZZ_TARGETS//g')}
for target in $targets; do
  corpus=build-fuzz/corpus/$target
  findings=build-fuzz/findings/$target
  mkdir -p "$corpus" "$findings"
  inputs=("$corpus" build-fuzz/seeds/"$target")
  [ -d tests/fuzz/regressions/"$target" ] && inputs+=(tests/fuzz/regressions/"$target")
  echo "== fuzz $target $*"
  # New inputs go to the first folder, the target's own corpus; the seeds are left as they are.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    build-fuzz/tests/fuzz/"$target"_fuzzer -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$findings"/ -print_final_stats=1 "$@" "${inputs[@]}"
done
