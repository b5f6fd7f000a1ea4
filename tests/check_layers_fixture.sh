#!/bin/sh
# tools/check_layers.sh on a small tree: every kind of upward include is
# reported with its file and line, includes at a file's own level or below
# pass, and the tests are never looked at.
#   tests/check_layers_fixture.sh [CHECK_SCRIPT]
check=${1:-$(dirname "$0")/../tools/check_layers.sh}
check=$(cd "$(dirname "$check")" && pwd)/$(basename "$check")  # the fixture runs elsewhere
tmp=$(mktemp -d) || exit 2
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 2
mkdir core moves eval knowledge search ui tests
inc() { printf '#include "%s"\n' "$2" >> "$1"; }

# Allowed: each level over itself and everything below.
inc core/a.h core/b.h
inc moves/a.cpp core/a.h; inc moves/a.cpp eval/a.h; inc moves/a.cpp moves/a.h
inc eval/a.cpp moves/a.h; inc eval/a.cpp core/a.h
inc knowledge/a.cpp moves/a.h; inc knowledge/a.cpp eval/a.h; inc knowledge/a.cpp knowledge/b.h
inc search/a.cpp knowledge/a.h; inc search/a.cpp eval/a.h; inc search/a.cpp moves/a.h; inc search/a.cpp core/a.h
inc ui/a.cpp search/a.h; inc ui/a.cpp core/a.h
inc tests/t.cpp ui/a.h
printf '#include <cstdio>\n#include "a.h"\n' >> core/a.h
sh "$check" . > out.txt
[ $? -eq 0 ] || { echo "a clean tree was refused:"; cat out.txt; exit 1; }
[ -s out.txt ] && { echo "a clean tree printed:"; cat out.txt; exit 1; }

# Forbidden: every upward step, the tests still ignored.
inc core/bad.cpp moves/a.h; inc core/bad.cpp eval/a.h; inc core/bad.cpp search/a.h; inc core/bad.cpp ui/a.h
inc moves/bad.h search/a.h; inc moves/bad.h ui/a.h; inc moves/bad.h knowledge/a.h
inc knowledge/bad.cpp search/a.h
inc eval/bad.cpp search/a.h
printf '  #  include "ui/a.h"\n' >> eval/bad.cpp
inc search/bad.cpp ui/a.h
sh "$check" . > out.txt
[ $? -eq 1 ] || { echo "upward includes were not refused"; exit 1; }
cat > want.txt <<'WANT'
core/bad.cpp:1: upward include: #include "moves/a.h"
core/bad.cpp:2: upward include: #include "eval/a.h"
core/bad.cpp:3: upward include: #include "search/a.h"
core/bad.cpp:4: upward include: #include "ui/a.h"
eval/bad.cpp:1: upward include: #include "search/a.h"
eval/bad.cpp:2: upward include:   #  include "ui/a.h"
knowledge/bad.cpp:1: upward include: #include "search/a.h"
moves/bad.h:1: upward include: #include "search/a.h"
moves/bad.h:2: upward include: #include "ui/a.h"
moves/bad.h:3: upward include: #include "knowledge/a.h"
search/bad.cpp:1: upward include: #include "ui/a.h"
WANT
sort out.txt > got.txt
diff want.txt got.txt || exit 1
echo "check_layers fixture: ok"
