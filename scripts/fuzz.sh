#!/usr/bin/env bash
# Builds the readers' libFuzzer targets with clang (the fuzz preset, build-fuzz/) and runs each
# over its seeds.
#   scripts/fuzz.sh                     each target briefly: 2000 runs (what the test suite does)
#   scripts/fuzz.sh -max_total_time=600 each target for ten minutes
#   scripts/fuzz.sh --minutes N         every target for N minutes, as many at once as there are
#                                       cores (FUZZ_JOBS=k: k at once), then per target the
#                                       executions done and whether anything was found
#   FUZZ_TARGETS="worksheet styles" scripts/fuzz.sh ...   only those targets
# Extra arguments go to every target. A finding stops the script (with --minutes: that target)
# with the input that caused it in build-fuzz/findings/<target>/; put it in
# tests/fuzz/regressions/<target>/ with the fix. The corpus in build-fuzz/corpus/<target>/ is kept
# between runs.
set -euo pipefail
cd "$(dirname "$0")/.."
# Builds take up to eight cores where there are.
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
minutes=
if [ "${1:-}" = --minutes ]; then
  [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 --minutes N [libFuzzer options]" >&2; exit 2; }
  minutes=$2
  shift 2
  set -- -max_total_time=$((minutes * 60)) "$@"
fi
[ $# -gt 0 ] || set -- -runs=2000

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
# Debian's python3 has olefile, which takes the chart substreams out of the .xls fixtures.
python=$([ -x /usr/bin/python3 ] && echo /usr/bin/python3 || echo python3)
"$python" tests/fuzz/make_seeds.py tests/fixtures build-fuzz/seeds

targets=${FUZZ_TARGETS:-$(sed -n '/^set(TREVALLO_FUZZ_TARGETS/,/)/p' tests/fuzz/CMakeLists.txt |
  tr -d '()' | sed 's/set\|TREVALLO_FUZZ_TARGETS//g')}
# One target's run over its corpus, seeds and saved findings.
fuzz_one() {
  local target=$1
  shift
  local corpus=build-fuzz/corpus/$target findings=build-fuzz/findings/$target
  mkdir -p "$corpus" "$findings"
  local inputs=("$corpus" build-fuzz/seeds/"$target")
  [ -d tests/fuzz/regressions/"$target" ] && inputs+=(tests/fuzz/regressions/"$target")
  # New inputs go to the first folder, the target's own corpus; the seeds are left as they are.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    build-fuzz/tests/fuzz/"$target"_fuzzer -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$findings"/ -print_final_stats=1 "$@" "${inputs[@]}"
}

if [ -z "$minutes" ]; then
  for target in $targets; do
    echo "== fuzz $target $*"
    fuzz_one "$target" "$@"
  done
  exit 0
fi

# Timed: every target in its own process, as many at once as allowed; each one's output in
# build-fuzz/logs/<target>.log.
parallel=${FUZZ_JOBS:-$(nproc)}
mkdir -p build-fuzz/logs
running=0
for target in $targets; do
  if [ "$running" -ge "$parallel" ]; then
    wait -n
    running=$((running - 1))
  fi
  echo "== fuzz $target for $minutes min"
  (
    code=0
    fuzz_one "$target" "$@" >build-fuzz/logs/"$target".log 2>&1 || code=$?
    echo "$code" >build-fuzz/logs/"$target".status
  ) &
  running=$((running + 1))
done
wait
found_any=0
printf '%-18s %14s  %s\n' target executions found
for target in $targets; do
  log=build-fuzz/logs/$target.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ "$(cat build-fuzz/logs/"$target".status)" = 0 ]; then
    found=nothing
  else
    found_any=1
    found="yes: $(grep -m1 -o 'Test unit written to .*' "$log" || echo "see $log")"
  fi
  printf '%-18s %14s  %s\n' "$target" "${runs:-?}" "$found"
done
exit "$found_any"
