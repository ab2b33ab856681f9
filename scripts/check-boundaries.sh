#!/usr/bin/env bash
# Checks the module boundaries and the layer order of the sources:
#
# - the headers of src/interfaces, which every module builds against, name
#   only what they declare themselves and the Windows and COM types: no
#   standard-library header or type, no tstring, no class of a library, and
#   only includes of Windows headers and of other interfaces headers;
# - each library of src includes only the headers of the libraries before it
#   in the README's layer order;
# - private window messages are declared in one table,
#   interfaces/window/AppMessages.h, and every one of them is in its list of
#   values that must each be used once; subject type numbers likewise in
#   interfaces/notify/SubjectTypes.h;
# - window longs, window classes, kernel and registry handles, critical
#   sections, the freeing of GDI objects and device contexts, and the binding
#   of objects to windows (subclasses, window properties) are touched only
#   through src/platform;
# - controls are spoken to through the typed control wrappers, not with raw
#   control messages (src/platform and src/ui/controls are the wrappers);
# - chunk ids are the names of the chunk table, never bare numbers.
#
#   check-boundaries.sh [<source folder>]
#
# Prints each breach with its file and line; fails when there is one.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
interfaces=$root/src/interfaces/include
status=0
breach() {
  echo "$1"
  status=1
}

headers=$(find "$interfaces" -name '*.h' | sort)

# Names the interfaces headers define: classes, structs (COM interfaces are
# declared with MIDL_INTERFACE), enums and type aliases.
defined=$(sed -n -E \
  -e 's/^[[:space:]]*(class|struct|enum( class)?)[[:space:]]+([A-Za-z_][A-Za-z0-9_]*)[[:space:]]*(final[[:space:]]*)?[:{].*/\3/p' \
  -e 's/^[[:space:]]*([A-Za-z_][A-Za-z0-9_]*)[[:space:]]*:[[:space:]]*public[[:space:]].*/\1/p' \
  -e 's/^[[:space:]]*using[[:space:]]+([A-Za-z_][A-Za-z0-9_]*)[[:space:]]*=.*/\1/p' \
  $headers | sort -u)
# The Windows and COM interfaces the boundary builds on.
windows_names="IUnknown IDispatch ITypeInfo ITypeLib IEnumVARIANT IStream"
declare -A known
for word in $defined $windows_names; do known[$word]=1; done

for header in $headers; do
  name=${header#"$root"/}
  # Comments say what they like; the code is what is checked.
  code=$(sed -e 's://.*$::' "$header")
  while IFS= read -r line; do
    number=${line%%:*}
    text=${line#*:}
    if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^>]+)\> ]]; then
      case ${BASH_REMATCH[1]} in
        windows.h | objbase.h | unknwn.h | oaidl.h | oleauto.h | ole2.h | commctrl.h) ;;
        *) breach "$name:$number: includes <${BASH_REMATCH[1]}>, not a Windows header" ;;
      esac
    elif [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      [[ ${BASH_REMATCH[1]} == interfaces/* ]] || breach "$name:$number: includes \"${BASH_REMATCH[1]}\" from outside interfaces"
    fi
    [[ $text =~ std:: ]] && breach "$name:$number: names a standard-library type"
    [[ $text =~ (^|[^A-Za-z0-9_])tstring([^A-Za-z0-9_]|$) ]] && breach "$name:$number: names tstring"
    # The system's own classes and interfaces are C- and I-prefixed names in
    # mixed case; each must be one the interfaces headers declare.
    rest=$text
    while [[ $rest =~ (^|[^A-Za-z0-9_])([CI][A-Z][a-z][A-Za-z0-9_]*)(.*)$ ]]; do
      word=${BASH_REMATCH[2]}
      rest=${BASH_REMATCH[3]}
      [[ -n ${known[$word]:-} ]] && continue
      breach "$name:$number: names $word, which is not declared in interfaces"
    done
  done < <(grep -n '' <<<"$code")
done

# The layer order: a library includes only those before it.
# The order is read from the README's layout, the list a reader follows, so
# that the two cannot part.
readme=$root/README.md
mapfile -t order < <(sed -n '/^## Layout/,/^- `tools\//p' "$readme" | grep -oE '`src/[a-z]+`' | tr -d '`' | sed 's:^src/::' | awk '!seen[$0]++')
[ ${#order[@]} -gt 0 ] || breach "README.md: no layer order under its Layout heading"
# Every library of src has its place: one left out would go unchecked.
for folder in "$root"/src/*/; do
  library=$(basename "$folder")
  [[ " ${order[*]} " == *" $library "* ]] || breach "src/$library: not in the layer order"
done
# One pass over every include of a library's header: the including file's
# library must come after the included one.
while IFS= read -r found; do
  [ -n "$found" ] && breach "$found"
done < <(grep -rn -E --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' "$root/src" |
  awk -v root="$root/src/" -v order="${order[*]}" '
    BEGIN { n = split(order, list, " "); for (i = 1; i <= n; ++i) rank[list[i]] = i }
    {
      split($0, parts, ":")
      file = substr(parts[1], length(root) + 1)
      split(file, path, "/")
      library = path[1]
      match($0, /#[[:space:]]*include[[:space:]]*"[a-z]+\//)
      included = substr($0, RSTART, RLENGTH - 1)
      sub(/.*"/, "", included)
      if ((library in rank) && (included in rank) && rank[included] > rank[library])
        print "src/" file ":" parts[2] ": " library " includes " included ", a later layer"
    }')

# A table of values that each have one meaning: nothing matching the pattern
# outside the table, and every value the table declares (its lines matching
# the declaration pattern) in the list its uniqueness is checked over.
#   check_table <table> <what> <pattern elsewhere> <list name> <declaration sed pattern>
check_table() {
  local table=$1 what=$2 pattern=$3 list=$4 declaration=$5
  local name listed
  while IFS= read -r found; do
    [ -n "$found" ] && breach "${found#"$root"/}: $what outside ${table#"$interfaces"/}"
  done < <(grep -rn -E --include='*.h' --include='*.cpp' "$pattern" "$root/src" "$root/tools" | grep -v "^$table:")
  listed=$(sed -n "/$list\\[\\] *=/,/};/p" "$table")
  while IFS= read -r name; do
    [[ $listed =~ (^|[^A-Za-z0-9_])$name([^A-Za-z0-9_]|$) ]] || breach "${table#"$root"/}: $name is not in $list"
  done < <(sed -n -E "s/$declaration/\\1/p" "$table")
}

# Private messages: no value of the WM_APP or WM_USER range outside the table.
check_table "$interfaces/interfaces/window/AppMessages.h" "a private message" \
  '^[^/]*(WM_APP|WM_USER)[[:space:]]*[+]|^[^/]*constexpr[[:space:]]+UINT[[:space:]]+[A-Za-z_0-9]+[[:space:]]*=[[:space:]]*0x8[0-9A-Fa-f]{3}[[:space:]]*;' \
  kAll '^constexpr UINT ([A-Za-z_0-9]+) = WM_APP.*'
# Subject type numbers: declared in their table only, never compared as bare
# numbers.
check_table "$interfaces/interfaces/notify/SubjectTypes.h" "a subject type number" \
  'constexpr[[:space:]]+int[[:space:]]+k[A-Za-z]*(SubjectType|TypeId)[[:space:]]*=[[:space:]]*[0-9]|GetTypeId\(\)[[:space:]]*[!=]=[[:space:]]*[0-9]' \
  kNamed '^constexpr int ([A-Za-z_0-9]+) = [0-9]+;.*'

# Chunk ids: the chunk table's names, not numbers of a file's own.
while IFS= read -r found; do
  [ -n "$found" ] && breach "${found#"$root"/}: a chunk id outside core/chunks/ChunkNameTable.h"
done < <(grep -rn -E --include='*.h' --include='*.cpp' \
  'constexpr[[:space:]]+int[[:space:]]+k[A-Za-z]*ChunkId[[:space:]]*=|GetChunkId\(\)[^{]*\{[[:space:]]*return[[:space:]]+[0-9]' \
  "$root/src" "$root/tools")

# Raw kernel, registry and window-class work belongs to the platform layer,
# whose owners free each handle once and bind each window once: an object is
# bound to a window only by the window router (no subclass of one's own, no
# window property, no user data).
while IFS= read -r found; do
  [ -n "$found" ] && breach "${found#"$root"/}: a raw Win32 call outside src/platform"
done < <(grep -rn -E --include='*.h' --include='*.cpp' \
  '(^|[^A-Za-z0-9_.>])(::)?(SetWindowLongPtr[AW]?|SetClassLongPtr[AW]?|RegisterClass(Ex)?[AW]|RegCloseKey|CloseHandle|EnterCriticalSection|DeleteObject|DeleteDC|ReleaseDC|(Set|Get|Remove)WindowSubclass|DefSubclassProc|(Set|Get|Remove)Prop[AW]?|CallWindowProc[AW]?)[[:space:]]*\(|(^|[^A-Za-z0-9_.>])(::)?GetDC[[:space:]]*\([^)]|(^|[^A-Za-z0-9_])(GWLP_USERDATA|DWLP_USER)([^A-Za-z0-9_]|$)' \
  "$root/src" "$root/tools" | grep -v "^$root/src/platform/" | grep -v -E '^[^:]+:[0-9]+:[[:space:]]*//')

# Controls are spoken to through the typed wrappers of src/platform (and the
# framework's own controls in src/ui/controls), not with raw control
# messages: a member SendMessage whose first argument, or a SendMessageW or
# SendDlgItemMessage whose message argument, is a control's message.
control_messages='(LVM|TVM|HDM|TCM|TB|TBM|TTM|SB|RB|PBM|UDM|DTM|MCM|CBEM|ACM|IPM|STM|EM|BM|CB|LB)_[A-Z]'
exempt="^$root/src/platform/|^$root/src/ui/controls/"
while IFS= read -r found; do
  [ -n "$found" ] && breach "${found#"$root"/}: a raw control message outside the typed wrappers"
done < <(grep -rn -E --include='*.h' --include='*.cpp' \
  "(^|[^A-Za-z0-9_:])SendMessage[[:space:]]*\\([[:space:]]*$control_messages|(::SendMessage|SendMessage[AW])[[:space:]]*\\([^;]*,[[:space:]]*$control_messages|SendDlgItemMessage[AW]?[[:space:]]*\\([^,]*,[^,]*,[[:space:]]*$control_messages" \
  "$root/src" "$root/tools" | grep -v -E "$exempt" | grep -v -E '^[^:]+:[0-9]+:[[:space:]]*//')

[ $status -eq 0 ] && echo "module boundaries, layer order, private messages, subject types, chunk ids, raw Win32 calls and raw control messages: no breach"
exit $status
