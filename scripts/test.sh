#!/usr/bin/env bash
# Sets up a fresh machine, builds, and runs every test executable under Wine
# on a virtual X display. Extra arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
"$root/scripts/build-telvane-i686.sh"
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$root/scripts/run-tests-in-display.sh" "$@"
