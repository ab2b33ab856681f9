#!/usr/bin/env bash
# Sets up a fresh machine, builds, and starts the program under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
program="${VEXLO_BUILD:-$root/build}/tools/console/Vexlo.exe"
if [ ! -f "$program" ]; then
  echo "Vexlo.exe is not built yet. Meanwhile: scripts/gallery.sh shows the controls, scripts/test.sh runs the tests."
  exit 0
fi
source "$root/scripts/wine-env.sh"
wine_start
if [ -z "${DISPLAY:-}" ]; then
  echo "No display: starting the program on a virtual display (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1280x1024x24" wine "$program" "$@"
fi
exec wine "$program" "$@"
