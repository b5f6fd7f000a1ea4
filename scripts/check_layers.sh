#!/bin/sh
# Include layering: core/ below moves/ and eval/, those below knowledge/
# (the book and the tablebases) and notation/, those below search/, that
# below protocol/ and console/, and tools/ on top. A file may include only
# what is at its own level or below; every upward include is printed and
# the status is 1. The tests and the benchmarks are not checked.
#   scripts/check_layers.sh [SOURCE_ROOT]
root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2

level() {
  case $1 in
    core) echo 0 ;;
    moves | eval) echo 1 ;;
    knowledge | notation) echo 2 ;;
    search) echo 3 ;;
    protocol | console) echo 4 ;;
    tools) echo 5 ;;
    *) echo -1 ;;
  esac
}

status=0
for dir in core moves eval knowledge notation search protocol console tools; do
  [ -d "$dir" ] || continue
  own=$(level "$dir")
  for file in "$dir"/*.h "$dir"/*.cpp; do
    [ -f "$file" ] || continue
    # Lines such as: #include "search/tt.h"
    out=$(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\)/.*|\1|p' "$file" | sort -u)
    for target in $out; do
      if [ "$(level "$target")" -gt "$own" ]; then
        grep -n "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$target/" "$file" |
          sed "s|^\([0-9]*\):\(.*\)|$file:\1: upward include: \2|"
        status=1
      fi
    done
  done
done
exit $status
