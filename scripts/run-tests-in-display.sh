#!/usr/bin/env bash
# Runs inside the virtual display: a fresh Wine prefix for the run, one
# persistent wineserver for every test process, then ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VEXLO_BUILD:-$root/build}
export VEXLO_WINEPREFIX=${VEXLO_WINEPREFIX:-$build/wineprefix}
source "$root/scripts/wine-env.sh"
rm -rf "$WINEPREFIX"
wine_start
wine_own_user_folders
wine_unmanaged_windows
wine_crashes_end_quietly
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
ctest --test-dir "$build" --output-on-failure "$@"
