#!/usr/bin/env bash
# scripts/check-layers passes on the tree, and fails on a copy of it in which the engine layer
# includes a battle header, naming the file and the include.
#   check_layers.sh SOURCE_DIR WORK_DIR
set -uo pipefail
src="$1"
work="$2"
fail() { echo "FAULT: $*"; exit 1; }

"$src/scripts/check-layers" "$src" >/dev/null || fail "the tree itself breaks a layer"

rm -rf "$work"
mkdir -p "$work"
(cd "$src" && find . \( -path ./build -o -path ./.git -o -path ./third_party \) -prune -o \
   -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 cp --parents -t "$work") || fail "copying the tree"
printf '#include "battle/StageCurrent.h"\n' >> "$work/platform/util/Math.h"
out="$("$src/scripts/check-layers" "$work" 2>&1)"
status=$?
[ $status -eq 1 ] || fail "a platform file including battle/ passed (status $status)"
grep -q 'platform/util/Math.h:[0-9]*: includes "battle/StageCurrent.h"' <<<"$out" || fail "the report does not name the file and the include: $out"
[ "$(grep -c 'may not include' <<<"$out")" -eq 1 ] || fail "more than the one bad include reported: $out"
rm -rf "$work"
echo "ok"
