#!/usr/bin/env bash
# Plants one breach at a time in a copy of the sources and expects the
# boundary check to fail with its line; the clean copy must pass. A check
# that stopped seeing a kind of breach would otherwise pass quietly.
#
#   boundaries-check-tests.sh <source folder>
set -euo pipefail
root=$(cd "$1" && pwd)
check=$root/scripts/check-boundaries.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fresh_copy() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree"
  cp -r "$root/src" "$root/tools" "$root/README.md" "$work/tree/"
}

# expect <name> <pattern the output must hold>; the tree is planted already.
expect() {
  local name=$1 pattern=$2 output
  if output=$(bash "$check" "$work/tree" 2>&1); then
    echo "FAIL $name: the check passed"
    failures=$((failures + 1))
  elif ! grep -q -E -- "$pattern" <<<"$output"; then
    echo "FAIL $name: no line matching '$pattern' in:"
    sed 's/^/  /' <<<"$output"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

fresh_copy
if bash "$check" "$work/tree" >/dev/null; then echo "ok   clean copy passes"; else
  echo "FAIL clean copy: the check fails on the sources as they are"
  failures=$((failures + 1))
fi

fresh_copy
echo '#include "gauges/GaugeBase.h"' >>"$work/tree/src/channels/planted.cpp"
expect "a library includes a later one" 'src/channels/planted.cpp:1: channels includes gauges, a later layer'

fresh_copy
mkdir "$work/tree/src/unlisted"
expect "a library missing from the order" 'src/unlisted: not in the layer order'

fresh_copy
# The README puts gauges before channels, which gauges include.
sed -i -e 's:`src/gauges`:`src/GAUGES`:' -e 's:`src/channels`:`src/gauges` and `src/channels`:' "$work/tree/README.md"
expect "the README's order is the one checked" 'gauges includes channels, a later layer'

fresh_copy
printf 'void Free(HGDIOBJ o) { ::DeleteObject(o); }\n' >>"$work/tree/src/ui/planted.cpp"
expect "a raw Win32 call outside the platform" 'src/ui/planted.cpp:1:.*a raw Win32 call outside src/platform'

fresh_copy
printf 'void Hook(HWND list) { SetWindowSubclass(list, &Proc, 1, 0); }\n' >>"$work/tree/src/dataselect/planted.cpp"
expect "a subclass of one's own" 'src/dataselect/planted.cpp:1:.*a raw Win32 call outside src/platform'

fresh_copy
printf 'CThing* Find(HWND w) { return static_cast<CThing*>(::GetPropW(w, L"Thing")); }\n' >>"$work/tree/src/display/planted.cpp"
expect "an object found through a window property" 'src/display/planted.cpp:1:.*a raw Win32 call outside src/platform'

fresh_copy
printf 'void Pick(HWND combo) { ::SendMessageW(combo, CB_SETCURSEL, 0, 0); }\n' >>"$work/tree/src/ui/dialogs/planted.cpp"
expect "a raw control message" 'src/ui/dialogs/planted.cpp:1:.*a raw control message outside the typed wrappers'

fresh_copy
printf 'void Pick(CVxlEdit* edit) { edit->SendMessage(EM_SETSEL, 0, -1); }\n' >>"$work/tree/src/host/planted.cpp"
expect "a raw control message through a member" 'src/host/planted.cpp:1:.*a raw control message outside the typed wrappers'

fresh_copy
printf 'void Pick(HWND list) { ::SendMessageW(list, LVM_DELETECOLUMN, 0, 0); }\n' >>"$work/tree/src/dataselect/values/planted.cpp"
expect "a raw control message in the data selection" 'src/dataselect/values/planted.cpp:1:.*a raw control message outside the typed wrappers'

# A scroll code as an argument is no control message; the framework's own
# controls are wrappers themselves.
fresh_copy
printf 'void Left(CVxlTree* tree) { tree->SendMessage(WM_HSCROLL, SB_LEFT, 0); }\n' >>"$work/tree/src/display/planted.cpp"
printf 'void Sel(HWND edit) { ::SendMessageW(edit, EM_SETSEL, 0, -1); }\n' >>"$work/tree/src/ui/controls/planted.cpp"
if output=$(bash "$check" "$work/tree" 2>&1); then echo "ok   a scroll code and the framework's controls pass"; else
  echo "FAIL a scroll code or the framework's controls: the check failed:"
  sed 's/^/  /' <<<"$output"
  failures=$((failures + 1))
fi

[ $failures -eq 0 ]
