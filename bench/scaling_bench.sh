#!/bin/sh
# Times whole runs of a trevallo-batch program on data workbooks of more and more worksheets, one
# process per size, and prints a table of wall time and peak memory with each size's time against
# the first size of a tenth of it: a job linear in the number of sheets stays near 10× there.
#
#   scaling_bench.sh TREVALLO_BATCH TEMPLATE OUTPUT DATA...   (each DATA named bench-SxR.xlsx)
set -eu
program=$1 template=$2 output=$3
shift 3
printf '%-22s %10s %12s %16s\n' "worksheets × rows" "wall s" "peak MiB" "÷ a tenth of it"
times=$(mktemp)
trap 'rm -f "$times"' EXIT
for data in "$@"; do
  size=$(basename "$data" .xlsx | sed 's/^bench-//')
  sheets=${size%x*}
  /usr/bin/time -f '%e %M' -o "$times" "$program" --template "$template" --data "$data" \
    --output "$output" >/dev/null 2>&1 || { echo "$data: the run failed" >&2; exit 1; }
  read -r wall kib <"$times"
  eval "wall_$sheets=$wall"
  tenth=$((sheets / 10))
  ratio=$(eval "echo \${wall_$tenth:-}")
  if [ -n "$ratio" ]; then
    ratio=$(awk -v a="$wall" -v b="$ratio" 'BEGIN { printf "%.1f×", (b > 0 ? a / b : 0) }')
  fi
  printf '%-22s %10s %12s %16s\n' "$sheets × ${size#*x}" "$wall" \
    "$(awk -v k="$kib" 'BEGIN { printf "%.1f", k / 1024 }')" "$ratio"
done
