#!/usr/bin/env bash
# Builds the 32-bit Telvane.dll into build-i686/ (or $VEXLO_BUILD_I686): the
# proof that the plug-in builds and links for the 32-bit simulator.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VEXLO_BUILD_I686:-$root/build-i686}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root/tools/telvane/i686" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-i686.cmake" >/dev/null
fi
cmake --build "$build" -- -j"${VEXLO_JOBS:-$(nproc)}"
