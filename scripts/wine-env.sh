# Sourced by the scripts that run Windows programs: a dedicated Wine prefix
# for this checkout, 64-bit only, quiet, without the Mono and Gecko prompts.
export WINEPREFIX=${VEXLO_WINEPREFIX:-$HOME/.cache/vexlo-wine/$(echo "$root" | md5sum | cut -c1-12)}
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# mapi32: a program's own mail library beside it comes first (the host's
# tests place a stand-in there); without one Wine's is used.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;mapi32=n,b"

# Starts a persistent wineserver for the prefix (each Wine process then
# starts in a fraction of a second) and creates the prefix on first use.
wine_start() {
  mkdir -p "$WINEPREFIX"
  wineserver -p </dev/null >/dev/null 2>&1 || true   # fails when one already runs
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i </dev/null >/dev/null 2>&1 || true
    # The services the prefix's creation started stay beside those the next
    # program starts (two service managers), and COM's first start of a
    # local server then waits minutes for its RPC service. A new server
    # starts them once.
    wineserver -k </dev/null >/dev/null 2>&1 || true
    wineserver -w </dev/null >/dev/null 2>&1 || true
    wineserver -p </dev/null >/dev/null 2>&1 || true
  fi
}

# A new prefix links the user's Desktop, Documents and the other shell
# folders to the Unix home, so every prefix of the machine, and the user's
# own home, would share the projects a run makes there. Test runs give their
# prefix folders of its own instead.
wine_own_user_folders() {
  local user_dir
  for user_dir in "$WINEPREFIX/drive_c/users/"*; do
    [ "$(basename "$user_dir")" = Public ] && continue
    local link
    for link in "$user_dir"/*; do
      if [ -L "$link" ]; then rm -f "$link" && mkdir -p "$link"; fi
    done
  done
}

# On a display without a window manager (the tests' virtual display), Wine
# waits up to two seconds for one each time a top-level window is hidden or
# destroyed. Windows that Wine does not hand to a window manager skip the
# wait. wine_managed_windows puts the default back for a real desktop.
wine_unmanaged_windows() {
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1 || true
}
wine_managed_windows() {
  wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f </dev/null >/dev/null 2>&1 || true
}
# The one that suits $DISPLAY: windows go to the window manager only when one
# runs there (it names its check window on the root window), so that closing
# a dialog on a bare X server does not freeze the program for two seconds.
# Without xprop to ask, Wine's default stays.
wine_windows_for_display() {
  if ! command -v xprop >/dev/null 2>&1 || xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    wine_managed_windows
  else
    wine_unmanaged_windows
  fi
}

# A program that crashes would otherwise wait on Wine's crash dialog, which
# nobody answers on a virtual display: the debugger prints its backtrace and
# the program ends with a failure code instead.
wine_crashes_end_quietly() {
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1 || true
}
