#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run on Debian 12.
# Idempotent and non-interactive; packages already present are left alone.
#   scripts/setup.sh            build, unit tests, samples, benchmarks, the window and the chart
#                               drawing (Qt 6 with Svg and its web page view, a Chinese font, Xvfb)
#   scripts/setup.sh --peer     also LibreOffice (headless: Calc and Writer), python3-uno and
#                               python3-docx for the peer tests, and
#                               poppler-utils and PIL for reading PDFs' texts and pictures' pixels,
#                               Gnumeric for remaking the formatted .xls fixtures
#   scripts/setup.sh --windows  also MinGW-w64, its zlib and Wine for the Windows build and its
#                               tests, then libzip and pugixml cross-built from Debian's sources
#                               (scripts/build-windows-deps.sh)
#   scripts/setup.sh --fuzz     also clang and its libFuzzer runtime for the readers' fuzz targets
set -euo pipefail

windows=0
packages=(
  build-essential cmake pkg-config ninja-build clang-format
  libgtest-dev libgmock-dev googletest libbenchmark-dev locales-all
  libzip-dev libpugixml-dev zlib1g-dev libpng-dev libdeflate-dev libqpdf-dev
  python3 python3-xlsxwriter python3-openpyxl python3-olefile
  libspreadsheet-writeexcel-perl
  qt6-base-dev qt6-svg-dev qt6-webengine-dev qt6-translations-l10n fonts-wqy-microhei
  xvfb xauth python3-pil
)
for arg in "$@"; do
  case "$arg" in
    --peer) packages+=(libreoffice-calc-nogui libreoffice-writer-nogui python3-uno python3-docx
      poppler-utils gnumeric) ;;
    --windows)
      packages+=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 xvfb nsis dpkg-dev
        debian-archive-keyring)
      windows=1
      ;;
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    *) echo "setup.sh: unknown option $arg" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
if [ "$windows" -eq 1 ]; then
  bash "$(dirname "$0")/build-windows-deps.sh"
fi
