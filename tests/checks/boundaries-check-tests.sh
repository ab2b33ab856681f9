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

[ $failures -eq 0 ]
