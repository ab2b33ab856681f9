#!/usr/bin/env bash
# Counts, per program and DLL, the objects of our own code that register a
# destructor to run at exit (a namespace-scope or function-local static with
# a destructor: the compiler registers it with atexit). In a DLL those run
# under the loader lock when it unloads, so there must be none: each library
# owns what it holds through its initialise/finalise scope instead.
#
#   check-static-destructors.sh <build folder> <objdump> <module.map>...
#
# Each map is the linker's map of one module (-Wl,-Map); the objects it lists
# from the build folder are our own, and each call that registers an exit
# handler is a relocation against one of the names below. Prints the count of
# every module, and the objects of any module that has some; fails then.
set -euo pipefail
build=$(cd "$1" && pwd)
objdump=$2
shift 2

# Thread-local buffers are left out: theirs run as their own thread ends,
# not as the module unloads.
exit_handlers='^(atexit|_onexit|__cxa_atexit)$'

# "<count> <object>" for every object of the module that registers handlers.
count_module() {
  local map=$1 input archive member
  # Inputs as the linker names them: "lib.a(member)" or a plain object file,
  # relative to the build folder (where the link runs) unless absolute.
  grep -oE '[^ ()]+\.(a\([^)]+\)|obj|o)' "$map" | sort -u | while read -r input; do
    case $input in /*) ;; *) input=$build/$input ;; esac
    case $input in "$build"/*) ;; *) continue ;; esac
    if [[ $input =~ ^(.*\.a)\((.*)\)$ ]]; then
      archive=${BASH_REMATCH[1]}
      member=${BASH_REMATCH[2]}
      echo "$archive $member"
    else
      echo "$input"
    fi
  done | awk '
    NF == 2 { members[$1] = members[$1] " " $2; next }
    { print "OBJECT " $1 }
    END { for (a in members) print "ARCHIVE " a members[a] }' |
  while read -r kind file rest; do
    if [ "$kind" = OBJECT ]; then
      "$objdump" -r "$file" | awk -v name="$file" -v pattern="$exit_handlers" '
        $2 ~ /^IMAGE_REL_/ && $3 ~ pattern { n++ }
        END { if (n) print n, name }'
    else
      # objdump names each member of an archive on a line of its own.
      "$objdump" -r "$file" | awk -v archive="$file" -v wanted="$rest" -v pattern="$exit_handlers" '
        BEGIN { split(wanted, list, " "); for (i in list) keep[list[i]] = 1 }
        /:     file format / { current = $1; sub(/:$/, "", current); next }
        $2 ~ /^IMAGE_REL_/ && $3 ~ pattern && (current in keep) { n[current]++ }
        END { for (m in n) print n[m], archive "(" m ")" }'
    fi
  done
}

status=0
for map in "$@"; do
  module=$(basename "$map" .map)
  found=$(count_module "$map")
  total=$(awk '{ s += $1 } END { print s + 0 }' <<<"$found")
  echo "$module: $total static destructors"
  if [ "$total" -ne 0 ]; then
    sed 's/^/  /' <<<"$found"
    status=1
  fi
done
exit $status
