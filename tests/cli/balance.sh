#!/usr/bin/env bash
# scripts/balance on 2 seeds x 5 battles: a CSV row for every battle of every model, with
# adverts and without, and a PNG picture; a bad argument is refused with status 2.
# Usage: balance.sh GAME SOURCE_DIR WORK_DIR
set -euo pipefail
game=$1 src=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
fail() { echo "balance: $*" >&2; exit 1; }

"$src/scripts/balance" --seeds 2 --battles 5 --bin "$game" --out "$work" --jobs 4 >"$work/out" 2>"$work/err" ||
  fail "the report failed: $(cat "$work/err")"
csv="$work/balance.csv"
[ -s "$csv" ] || fail "no CSV"
[ "$(head -1 "$csv")" = "model,ads,seed,battle,kind,level,result,stage_after,money" ] || fail "CSV header: $(head -1 "$csv")"
for m in novice casual expert; do
  for a in on off; do
    for s in 1 2; do
      rows=$(awk -F, -v m=$m -v a=$a -v s=$s '$1 == m && $2 == a && $3 == s' "$csv" | wc -l)
      [ "$rows" -eq 5 ] || fail "$m, adverts $a, seed $s: $rows rows, not 5"
    done
  done
done
awk -F, 'NR > 1 && ($7 != "won" && $7 != "lost" && $7 != "gave up" || $8 < 1)' "$csv" | grep -q . && fail "a row without a result or a stage"
png="$work/balance.png"
[ -s "$png" ] || fail "no PNG"
[ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$png is not a PNG"
grep -q "expert ads on .*won" "$work/out" || fail "no summary line: $(cat "$work/out")"

for bad in "--seeds 0" "--models beginner" "--ads maybe" "--battles"; do
  status=0
  "$src/scripts/balance" $bad --bin "$game" --out "$work/bad" >/dev/null 2>&1 || status=$?
  [ "$status" -eq 2 ] || fail "\"$bad\" gave status $status, not 2"
done
echo "balance: CSV and PNG written, bad arguments refused"
