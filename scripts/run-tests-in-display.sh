#!/usr/bin/env bash
# Runs inside the virtual display: a fresh Wine prefix for the run, one
# persistent wineserver for every test process, then ctest. The test programs
# (and the shards of the long ones) run VEXLO_TEST_JOBS at a time, by default
# as many as the machine has cores, each in a copy of the prepared prefix with a
# display and a wineserver of its own (scripts/test-wine/wine).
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
jobs=${VEXLO_TEST_JOBS:-$(nproc)}
if [ "$jobs" -gt 1 ]; then
  # The prefix, complete and with no server running, is the template.
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  export VEXLO_TEST_TEMPLATE=$WINEPREFIX
  export PATH="$root/scripts/test-wine:$PATH"
  exec ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
fi
ctest --test-dir "$build" --output-on-failure "$@"
