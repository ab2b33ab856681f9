#!/usr/bin/env bash
# Runs one Windows program of the build under Wine in this checkout's test
# prefix, on a virtual display when there is none. For quick runs by hand:
#   scripts/wine-run.sh build/tests/core/core_tests.exe --gtest_filter='TString.*'
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DISPLAY:-}" ]; then
  # Wine's desktop process binds to the display it first sees: give this run a
  # display and a wineserver of its own, both gone when it ends.
  export VEXLO_WINE_RUN_OWNS_SERVER=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
build=${VEXLO_BUILD:-$root/build}
export VEXLO_WINEPREFIX=${VEXLO_WINEPREFIX:-$build/wineprefix}
source "$root/scripts/wine-env.sh"
wine_start
wine_own_user_folders
wine_crashes_end_quietly
if [ -n "${VEXLO_WINE_RUN_OWNS_SERVER:-}" ]; then wine_unmanaged_windows; else wine_managed_windows; fi
# Wine's helper processes (services, explorer) outlive the program and would
# hold a pipe on our output open: give the program a file and print it after.
out=$(mktemp)
cleanup() {
  rm -f "$out"
  if [ -n "${VEXLO_WINE_RUN_OWNS_SERVER:-}" ]; then wineserver -k >/dev/null 2>&1 || true; fi
}
trap cleanup EXIT
status=0
wine "$@" >"$out" 2>&1 </dev/null || status=$?
cat "$out"
exit $status
