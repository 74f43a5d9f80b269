#!/bin/sh
# The reading goals, measured side by side in one run and printed as a table: the job on 100 × 8000
# on one core and on every core against the floor of decompressing the worksheet parts on one
# core (`unzip -p`, beside each run); 30 × 8000 against the openpyxl script doing the same job;
# the peak memory of 1 × 1,000,000; 3000 × 1000 against 300 × 1000. On a loaded machine the
# figures move: each is the best of several runs, and the load is printed with them.
#
#   goals_bench.sh BATCH_BENCH TREVALLO_BATCH TEMPLATE OUTPUT_DIR DATA_DIR [REPEATS]
#   (DATA_DIR holds bench-30x8000.xlsx, bench-100x8000.xlsx, bench-1x1000001.xlsx,
#    bench-300x1000.xlsx and bench-3000x1000.xlsx, as make_bench_workbook.py writes them)
set -eu
bench=$1 batch=$2 template=$3 out=$4 data=$5 repeats=${6:-7}
here=$(dirname "$0")
mkdir -p "$out"
times=$(mktemp)
trap 'rm -f "$times"' EXIT

# The figures of the batch benchmark's line "job / floor: wall B best, M median; …".
ratio() { sed -n 's/^job \/ floor: wall \([0-9.]*\) best, \([0-9.]*\) median.*/\1 \2/p'; }
# Best wall seconds (the process's, with /usr/bin/time around it) and the peak KiB of the last of
# `repeats` whole runs of trevallo-batch.
whole_runs() {
  best= kib=
  i=0
  while [ "$i" -lt "$repeats" ]; do
    start=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$times" "$batch" --template "$template" --data "$1" \
      --output "$out/goals-result.xlsx" >/dev/null 2>&1 || { echo "$1: the run failed" >&2; exit 1; }
    wall=$(awk -v a="$start" -v b="$(date +%s%N)" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
    read -r kib <"$times"
    best=$(awk -v a="$wall" -v b="${best:-$wall}" 'BEGIN { print (a < b ? a : b) }')
    i=$((i + 1))
  done
  echo "$best $kib"
}
# The first core this process may run on, for the run on one core.
cpu=$(taskset -pc $$ | sed 's/.*: *//; s/[-,].*//')

one=$(taskset -c "$cpu" "$bench" "$template" "$data/bench-100x8000.xlsx" "$out/goals-result.xlsx" \
  "$repeats" | ratio)
all=$("$bench" "$template" "$data/bench-100x8000.xlsx" "$out/goals-result.xlsx" "$repeats" | ratio)
set -- $(whole_runs "$data/bench-30x8000.xlsx")
ours_30=$1
start=$(date +%s%N)
/usr/bin/python3 "$here/openpyxl_job.py" "$data/bench-30x8000.xlsx" "$out/goals-openpyxl.xlsx"
openpyxl_30=$(awk -v a="$start" -v b="$(date +%s%N)" 'BEGIN { printf "%.2f", (b - a) / 1e9 }')
set -- $(whole_runs "$data/bench-1x1000001.xlsx")
peak_1m=$(awk -v k="$2" 'BEGIN { printf "%.1f", k / 1024 }')
set -- $(whole_runs "$data/bench-300x1000.xlsx")
wall_300=$1
set -- $(whole_runs "$data/bench-3000x1000.xlsx")
wall_3000=$1

row() { printf '| %s | %s | %s | %s |\n' "$1" "$2" "$3" "$4"; }
met() { awk -v a="$1" -v b="$3" -v op="$2" \
  'BEGIN { print ((op == "<=" ? a <= b : a >= b) ? "met" : "not met") }'; }
echo "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg); best of $repeats runs"
echo
row "measure" "figure (best; median)" "goal" ""
row "---" "---" "---" "---"
set -- $one
row "100 × 8000, one core, ÷ unzip -p of the worksheet parts" "$1×; $2×" "≤ 1.3×" "$(met "$1" "<=" 1.3)"
set -- $all
row "100 × 8000, all cores, ÷ the same single-core floor" "$1×; $2×" "≤ 0.5×" "$(met "$1" "<=" 0.5)"
speedup=$(awk -v a="$openpyxl_30" -v b="$ours_30" 'BEGIN { printf "%.0f", a / b }')
row "30 × 8000, the openpyxl script ÷ trevallo-batch" \
  "${openpyxl_30} s ÷ ${ours_30} s = ${speedup}×" "≥ 100×" "$(met "$speedup" ">=" 100)"
row "1 × 1,000,000, peak memory of trevallo-batch" "$peak_1m MiB" "≤ 80 MiB" "$(met "$peak_1m" "<=" 80)"
scale=$(awk -v a="$wall_3000" -v b="$wall_300" 'BEGIN { printf "%.1f", a / b }')
row "3000 × 1000 ÷ 300 × 1000" "${wall_3000} s ÷ ${wall_300} s = ${scale}×" "≤ 12×" \
  "$(met "$scale" "<=" 12)"
