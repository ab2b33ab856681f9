#!/usr/bin/env bash
# Sets up a fresh machine, builds, and starts the installed program under
# Wine: build/install/Vexlo.exe with its plug-ins, profiles and units. The
# sample logs go where the Open Log File dialog looks first, C:\Vexlo\Logged
# Data of the program's Wine prefix, unless a log of that name is there that
# is newer than the build's (a rebuilt sample replaces an older copy); the
# installed spreadsheet substitute is registered for the setup sheets.
# VEXLO_RUN_AS_BUILT=1 starts the installation as it is, without setting up
# or building.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${VEXLO_RUN_AS_BUILT:-}" ]; then
  "$root/scripts/setup.sh"
  "$root/scripts/build.sh" vexlo_installation
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "No display: starting the program on a virtual display (xvfb-run)."
  # All that Wine does from here on runs on that display: a wineserver or a
  # desktop started without one has no display driver, and the program would
  # join it and end at once.
  VEXLO_RUN_AS_BUILT=1 VEXLO_RUN_OWN_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$root/scripts/run.sh" "$@"
fi
install="${VEXLO_BUILD:-$root/build}/install"
source "$root/scripts/wine-env.sh"
wine_start
logs="$WINEPREFIX/drive_c/Vexlo/Logged Data"
mkdir -p "$logs"
cp -u "$install/Sample Logs/"* "$logs/"
# The setup sheets' Edit opens the spreadsheet program registered as
# "Excel.Application": our own small one, unless the name belongs to another
# program (then registering refuses and that program is used).
if ! wine "$install/Vexlo.Sheet.exe" /RegServer </dev/null >/dev/null 2>&1; then
  echo "\"Excel.Application\" belongs to another program: the setup sheets open in it."
fi
if [ -n "${VEXLO_RUN_OWN_DISPLAY:-}" ]; then
  # No window manager runs on the display run.sh made.
  wine_unmanaged_windows
else
  wine_windows_for_display
fi
exec wine "$install/Vexlo.exe" "$@"
