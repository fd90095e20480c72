#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence line "SPDX-License-Identifier: GPL-3.0-or-later" at the
# head of every source file that has none, in the file's own comment form:
# C++ (// ...), CMake, make and shell (# ..., after a #! line), desktop
# entries (# ...), manual pages (.\" ...), and the AppStream metadata
# (<!-- ... --> after the XML declaration), which is CC0-1.0 as AppStream
# asks. A file that has such a comment line in its first three lines is
# left as it is, so the script can run again at any time.
# Usage: tools/spdx-headers.sh [DIR]   (default: this repository)
# In a git work tree only the files git tracks are looked at.
set -euo pipefail

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

licence=GPL-3.0-or-later
metadata_licence=CC0-1.0

list_files() {
  if command -v git >/dev/null && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files
  else
    find . -path ./.git -prune -o -path './build*' -prune -o -type f -print | sed 's|^\./||'
  fi
}

# Prints "LINE COMMENT" for a file that takes a licence line: the line
# number after which it goes (0: at the very top) and the comment, or
# nothing for a file that takes none.
header_for() {
  local file=$1 name first
  name=$(basename -- "$file")
  first=$(head -n 1 -- "$file" 2>/dev/null || true)
  case $name in
    *.cpp|*.cc|*.h|*.hpp)
      echo "0 // SPDX-License-Identifier: $licence" ;;
    *.metainfo.xml|*.metainfo.xml.in)
      if [[ $first == '<?xml'* ]]; then
        echo "1 <!-- SPDX-License-Identifier: $metadata_licence -->"
      else
        echo "0 <!-- SPDX-License-Identifier: $metadata_licence -->"
      fi ;;
    *.1)
      echo "0 .\\\" SPDX-License-Identifier: $licence" ;;
    CMakeLists.txt|*.cmake|Makefile|*.desktop|*.sh)
      if [[ $first == '#!'* ]]; then
        echo "1 # SPDX-License-Identifier: $licence"
      else
        echo "0 # SPDX-License-Identifier: $licence"
      fi ;;
    *)
      if [[ $first == '#!'* ]]; then echo "1 # SPDX-License-Identifier: $licence"; fi ;;
  esac
}

# The whole work is one function, read before it runs: the script may be
# among the files it changes, and bash reads a script as it goes.
main() {
  local changed=0 file header after comment scratch
  while IFS= read -r file; do
    [ -f "$file" ] && [ ! -L "$file" ] || continue
    header=$(header_for "$file")
    [ -n "$header" ] || continue
    if head -n 3 -- "$file" | grep -Eq '^(//|#|\.\\"|<!--) SPDX-License-Identifier: '; then continue; fi
    after=${header%% *}
    comment=${header#* }
    scratch=$(mktemp)
    {
      if [ "$after" -gt 0 ]; then head -n "$after" -- "$file" | sed '$a\'; fi
      printf '%s\n' "$comment"
      tail -n "+$((after + 1))" -- "$file"
    } > "$scratch"
    # Written through the file itself, so that its mode stays.
    cat "$scratch" > "$file"
    rm -f "$scratch"
    echo "$file"
    changed=$((changed + 1))
  done < <(list_files)
  echo "licence line added to $changed file(s)" >&2
}

main "$@"; exit $?
