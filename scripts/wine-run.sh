#!/usr/bin/env bash
# Runs one Windows program of the build under Wine in this checkout's test
# prefix, on a virtual display when there is none. For quick runs by hand:
#   scripts/wine-run.sh build/tests/core/core_tests.exe --gtest_filter='TString.*'
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VEXLO_BUILD:-$root/build}
export VEXLO_WINEPREFIX=${VEXLO_WINEPREFIX:-$build/wineprefix}
source "$root/scripts/wine-env.sh"
wine_start
# Wine's helper processes (services, explorer) outlive the program and would
# hold a pipe on our output open: give the program a file and print it after.
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" wine "$@" >"$out" 2>&1 </dev/null || status=$?
else
  wine "$@" >"$out" 2>&1 </dev/null || status=$?
fi
cat "$out"
exit $status
