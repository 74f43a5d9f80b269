#!/usr/bin/env bash
# Fails when a C++ source of the project is not as clang-format (with the repo's .clang-format)
# would write it, naming each such file; `bash scripts/check-format.sh --fix` rewrites them.
# Run by the test suite; the files are those git tracks, or every .cpp/.h outside build folders
# when the tree is not a git checkout.
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format}

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) \
    -type f -print | sed 's|^\./||' | sort)
fi
[ ${#files[@]} -gt 0 ] || { echo "check-format: no sources found" >&2; exit 2; }

if [ "${1:-}" = "--fix" ]; then
  "$clang_format" -i "${files[@]}"
  exit 0
fi

# Four files at a time: one clang-format per file names exactly the files that are off.
mapfile -t off < <(printf '%s\0' "${files[@]}" | xargs -0 -P 4 -n 16 sh -c '
  for f; do [ ! -f "$f" ] || "$0" --dry-run -Werror "$f" >/dev/null 2>&1 || echo "$f"; done
' "$clang_format" | sort)
if [ ${#off[@]} -gt 0 ]; then
  echo "Not formatted as .clang-format says (fix: bash scripts/check-format.sh --fix):" >&2
  printf '  %s\n' "${off[@]}" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
