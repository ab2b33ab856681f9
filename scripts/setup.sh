#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian 12 machine and builds
# the cross-compiled libxml2 into a cache outside the source tree. Idempotent.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

packages=(g++ g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools wine wine64 xvfb xauth
          cmake ninja-build ccache libboost-dev googletest dpkg-dev imagemagick bison
          # Wine's DirectShow splits and decodes media files through GStreamer.
          gstreamer1.0-plugins-base gstreamer1.0-plugins-good)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

"$here/build-libxml2.sh"
