#!/usr/bin/env bash
# Builds a static mingw libxml2 from Debian's source package, once per version.
# The result lives in $VEXLO_DEPS (default ~/.cache/vexlo-deps)/libxml2-<version>-static.
# Its own sources are compiled as a static library's (LIBXML_STATIC): its
# CMake build gives that definition only to its users, so its functions would
# otherwise carry export directives into every DLL that links it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
version=2.9.14
deps=${VEXLO_DEPS:-$HOME/.cache/vexlo-deps}
prefix="$deps/libxml2-$version-static"
[ -f "$prefix/lib/libxml2.a" ] && exit 0

sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"

# Source packages need a deb-src entry: derive it from the machine's own list.
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      $sudo_cmd tee /etc/apt/sources.list.d/vexlo-deb-src.sources >/dev/null
  else
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
      $sudo_cmd tee /etc/apt/sources.list.d/vexlo-deb-src.list >/dev/null
  fi
  $sudo_cmd apt-get update -qq
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get source --download-only "libxml2=$version*" >/dev/null 2>&1 ||
               apt-get source --download-only libxml2 >/dev/null 2>&1)
tarball=$(ls "$work"/libxml2_"$version"*.orig.tar.* | head -n1)
mkdir "$work/src"
tar -xf "$tarball" -C "$work/src" --strip-components=1

cmake -S "$work/src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/../cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS=-DLIBXML_STATIC \
  -DBUILD_SHARED_LIBS=OFF \
  -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_ZLIB=OFF \
  -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_TESTS=OFF -DLIBXML2_WITH_PROGRAMS=OFF \
  -DLIBXML2_WITH_HTTP=OFF -DLIBXML2_WITH_FTP=OFF >/dev/null
cmake --build "$work/build" >/dev/null
cmake --install "$work/build" >/dev/null
echo "libxml2 $version built into $prefix"
