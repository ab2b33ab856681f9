#!/usr/bin/env bash
# scripts/run.sh as a newcomer runs it on a machine without a display
# (env -u DISPLAY ./scripts/run.sh), on the installation as built and in a
# Wine prefix of its own, made afresh: no Wine desktop of the prefix runs
# without a display meanwhile; the watch program, run on the display run.sh
# made, finds the program with its plug-in loaded and the wizard of its first
# start in front of the frame, and closes it; run.sh then ends with the
# program's status, 0. A second run follows in the same prefix, whose Wine
# server outlived the first run's display.
#
#   run-without-display-tests.sh <source folder> <build folder> <watch program>
set -euo pipefail
root=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
watch=$3
work=$(mktemp -d /tmp/vexlo-run-test.XXXXXX)
prefix=$work/prefix
run=""
cleanup() {
  [ -n "$run" ] && kill -- "-$run" 2>/dev/null || true
  WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX="$prefix" wineserver -w >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# The test run's stand-in for wine and its prefix are not the newcomer's.
PATH=${PATH//"$root/scripts/test-wine:"/}
unset VEXLO_TEST_TEMPLATE WINEPREFIX

# The environment of each process of the run's prefix whose command line
# matches, one variable a line.
environments() {
  local pid
  for pid in $(pgrep -f "$1" || true); do
    local environment
    environment=$({ tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null || true)
    if grep -qx "WINEPREFIX=$prefix" <<<"$environment"; then printf '%s\n\n' "$environment"; fi
  done
}

# The display run.sh made, read from the environment of the program it
# started (run.sh ending first is a failure). Meanwhile no Wine desktop of
# the prefix may run without a display: the program would join it and end.
run_once() {
  setsid env -u DISPLAY VEXLO_RUN_AS_BUILT=1 VEXLO_BUILD="$build" VEXLO_WINEPREFIX="$prefix" \
    "$root/scripts/run.sh" </dev/null >"$work/run.log" 2>&1 &
  run=$!
  local display="" authority="" driverless=0 failed=0
  for _ in $(seq 1800); do
    local desktops program
    desktops=$(environments 'explorer\.exe')
    if [ -n "$desktops" ] && awk -v RS= '!/(^|\n)DISPLAY=/ { found = 1 } END { exit !found }' <<<"$desktops"; then
      driverless=1
    fi
    program=$(environments 'Vexlo\.exe')
    display=$(sed -n 's/^DISPLAY=//p' <<<"$program" | head -n 1)
    authority=$(sed -n 's/^XAUTHORITY=//p' <<<"$program" | head -n 1)
    [ -n "$display" ] && break
    kill -0 "$run" 2>/dev/null || break
    sleep 0.1
  done

  if [ "$driverless" -ne 0 ]; then
    echo "FAIL a Wine desktop of the run's prefix ran without a display"
    failed=1
  fi
  if [ -z "$display" ]; then
    echo "FAIL the program did not start on a display of run.sh's"
    failed=1
  elif ! (VEXLO_WINEPREFIX=$prefix && source "$root/scripts/wine-env.sh" &&
          DISPLAY=$display XAUTHORITY=$authority wine "$watch" </dev/null); then
    echo "FAIL the program, watched on run.sh's display"
    failed=1
  fi
  if [ "$failed" -ne 0 ]; then
    # A program left running is no answer.
    kill -- "-$run" 2>/dev/null || true
    wait "$run" || true
  else
    local status=0
    wait "$run" || status=$?
    if [ "$status" -ne 0 ]; then
      echo "FAIL run.sh ended with status $status"
      failed=1
    fi
  fi
  run=""
  if [ "$failed" -ne 0 ]; then
    echo "run.sh said:"
    sed 's/^/  /' "$work/run.log"
    return 1
  fi
}

for round in first second; do
  run_once || { echo "FAIL in the $round run"; exit 1; }
done
echo "run.sh without a display, twice: the program started, showed and ended"
