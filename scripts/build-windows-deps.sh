#!/usr/bin/env bash
# Cross-builds the libraries that Debian ships no MinGW-w64 build of, libzip and pugixml, from
# Debian's own source packages of the running release, as static libraries with CMake package
# files, into one prefix that cmake/mingw-w64-x86_64.cmake searches. zlib comes from Debian's
# libz-mingw-w64-dev (scripts/setup.sh --windows installs it and the compilers).
# Idempotent: a prefix already built is left alone.
#   TREVALLO_WINDOWS_DEPS  the prefix (default: build-windows-deps/prefix in the source tree)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
prefix=${TREVALLO_WINDOWS_DEPS:-$root/build-windows-deps/prefix}
work=$(dirname "$prefix")/work
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
packages=(libzip pugixml)

. /etc/os-release
codename=${VERSION_CODENAME:?no release codename in /etc/os-release}

# The archive of the machine's own Debian source: the first URI of a one-line or deb822 entry
# whose suite is the release itself.
archive_uri() {
  local uri
  uri=$(awk -v suite="$codename" '
    /^[[:space:]]*deb[[:space:]]/ { for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i ~ /:\/\//) {
        if ($(i + 1) == suite) { print $i; exit } break } }
    ' /etc/apt/sources.list 2>/dev/null || true)
  if [ -z "$uri" ]; then
    uri=$(awk -v suite="$codename" '
      /^$/ { if (uris != "" && has_suite) { print uris; exit } uris = ""; has_suite = 0 }
      /^URIs:/ { uris = $2 }
      /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == suite) has_suite = 1 }
      END { if (uris != "" && has_suite) print uris }
      ' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1 || true)
  fi
  echo "${uri%/}"
}

# Built already: nothing to fetch. The stamp names the source packages the prefix came from; to
# build anew (after a point release, say), remove the prefix.
stamp=$prefix/.built-from
if [ -f "$stamp" ] && [ -f "$prefix/lib/libzip.a" ] && [ -f "$prefix/lib/libpugixml.a" ]; then
  exit 0
fi

uri=$(archive_uri)
if [ -z "$uri" ]; then
  echo "build-windows-deps.sh: no apt source for Debian $codename found" >&2
  exit 1
fi

# A private source list and package lists: the machine's own apt set-up is not touched.
apt_dir=$work/apt
mkdir -p "$apt_dir/lists/partial" "$work/sources"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
echo "deb-src [signed-by=$keyring] $uri $codename main" >"$apt_dir/sources.list"
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$apt_dir/lists")
# As root apt would fetch as _apt, which cannot write into this private folder.
[ "$(id -u)" -ne 0 ] || apt_options+=(-o APT::Sandbox::User=root)
apt-get "${apt_options[@]}" -qq update

versions=$(apt-cache "${apt_options[@]}" showsrc "${packages[@]}" |
  awk '/^Package:/ { p = $2 } /^Version:/ { print p "=" $2 }' | sort -u)

echo "== cross-building $(echo "$versions" | tr '\n' ' ')into $prefix"
rm -rf "$work/sources" "$work/build" "$prefix"
mkdir -p "$work/sources"
(cd "$work/sources" && apt-get "${apt_options[@]}" -qq source --download-only "${packages[@]}")
toolchain=$root/cmake/mingw-w64-x86_64.cmake
for package in "${packages[@]}"; do
  dsc=$(ls "$work/sources/${package}"_*.dsc)
  # Unpacked with Debian's patches applied, as Debian builds it. apt has checked every file against
  # the archive's signed index already; the maintainers' keys are not needed for that.
  dpkg-source --no-check -x "$dsc" "$work/sources/$package" >/dev/null
done

# Static libraries only; the toolchain file must not look for these very libraries in the prefix
# being built, hence TREVALLO_WINDOWS_DEPS=OFF.
common=(-G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain"
  -DTREVALLO_WINDOWS_DEPS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF)
cmake -S "$work/sources/libzip" -B "$work/build/libzip" "${common[@]}" \
  -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_OPENSSL=OFF \
  -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=ON \
  -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF >/dev/null
cmake --build "$work/build/libzip" -j "$jobs" >/dev/null
cmake --install "$work/build/libzip" >/dev/null
cmake -S "$work/sources/pugixml" -B "$work/build/pugixml" "${common[@]}" \
  -DPUGIXML_BUILD_TESTS=OFF >/dev/null
cmake --build "$work/build/pugixml" -j "$jobs" >/dev/null
cmake --install "$work/build/pugixml" >/dev/null
echo "$versions" >"$stamp"
