#!/bin/sh
# scripts/check_layers.sh on a small tree: every kind of upward include is
# reported with its file and line, includes at a file's own level or below
# pass, and the tests are never looked at.
#   tests/check_layers_fixture.sh [CHECK_SCRIPT]
check=${1:-$(dirname "$0")/../scripts/check_layers.sh}
check=$(cd "$(dirname "$check")" && pwd)/$(basename "$check")  # the fixture runs elsewhere
tmp=$(mktemp -d) || exit 2
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 2
mkdir core moves eval knowledge notation search protocol console tools tests
inc() { printf '#include "%s"\n' "$2" >> "$1"; }

# Allowed: each level over itself and everything below.
inc core/a.h core/b.h
inc moves/a.cpp core/a.h; inc moves/a.cpp eval/a.h; inc moves/a.cpp moves/a.h
inc eval/a.cpp moves/a.h; inc eval/a.cpp core/a.h
inc knowledge/a.cpp moves/a.h; inc knowledge/a.cpp eval/a.h; inc knowledge/a.cpp knowledge/b.h
inc search/a.cpp knowledge/a.h; inc search/a.cpp eval/a.h; inc search/a.cpp moves/a.h; inc search/a.cpp core/a.h
inc notation/a.cpp moves/a.h; inc notation/a.cpp knowledge/a.h
inc protocol/a.cpp search/a.h; inc protocol/a.cpp notation/a.h; inc protocol/a.cpp console/a.h
inc console/a.cpp protocol/a.h; inc console/a.cpp core/a.h
inc tools/a.cpp console/a.h; inc tools/a.cpp protocol/a.h; inc tools/a.cpp search/a.h
inc tests/t.cpp tools/a.h
printf '#include <cstdio>\n#include "a.h"\n' >> core/a.h
sh "$check" . > out.txt
[ $? -eq 0 ] || { echo "a clean tree was refused:"; cat out.txt; exit 1; }
[ -s out.txt ] && { echo "a clean tree printed:"; cat out.txt; exit 1; }

# Forbidden: every upward step, the tests still ignored.
inc core/bad.cpp moves/a.h; inc core/bad.cpp eval/a.h; inc core/bad.cpp search/a.h; inc core/bad.cpp tools/a.h
inc moves/bad.h search/a.h; inc moves/bad.h protocol/a.h; inc moves/bad.h knowledge/a.h
inc knowledge/bad.cpp search/a.h
inc notation/bad.cpp search/a.h
inc eval/bad.cpp search/a.h
printf '  #  include "console/a.h"\n' >> eval/bad.cpp
inc search/bad.cpp protocol/a.h
inc protocol/bad.cpp tools/a.h
inc console/bad.cpp tools/a.h
sh "$check" . > out.txt
[ $? -eq 1 ] || { echo "upward includes were not refused"; exit 1; }
cat > want.txt <<'WANT'
console/bad.cpp:1: upward include: #include "tools/a.h"
core/bad.cpp:1: upward include: #include "moves/a.h"
core/bad.cpp:2: upward include: #include "eval/a.h"
core/bad.cpp:3: upward include: #include "search/a.h"
core/bad.cpp:4: upward include: #include "tools/a.h"
eval/bad.cpp:1: upward include: #include "search/a.h"
eval/bad.cpp:2: upward include:   #  include "console/a.h"
knowledge/bad.cpp:1: upward include: #include "search/a.h"
moves/bad.h:1: upward include: #include "search/a.h"
moves/bad.h:2: upward include: #include "protocol/a.h"
moves/bad.h:3: upward include: #include "knowledge/a.h"
notation/bad.cpp:1: upward include: #include "search/a.h"
protocol/bad.cpp:1: upward include: #include "tools/a.h"
search/bad.cpp:1: upward include: #include "protocol/a.h"
WANT
sort out.txt > got.txt
diff want.txt got.txt || exit 1
echo "check_layers fixture: ok"
