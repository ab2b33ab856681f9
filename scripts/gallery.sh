#!/usr/bin/env bash
# Opens the control gallery (built with the tests) under Wine. It is a window
# to look at, so it needs a desktop; without one, --screenshot <prefix>
# captures its pages and dialogs into <prefix>-*.bmp on a virtual display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
gallery="${VEXLO_BUILD:-$root/build}/devtools/gallery/vexlo_gallery.exe"
if [ ! -f "$gallery" ]; then
  echo "The gallery is not built: run scripts/build.sh first." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [[ " $* " != *" --screenshot "* ]]; then
  echo "The gallery needs a desktop (an X display). Without one, capture it:" >&2
  echo "  scripts/gallery.sh --screenshot /tmp/gallery" >&2
  exit 1
fi
exec "$root/scripts/wine-run.sh" "$gallery" "$@"
