#!/usr/bin/env bash
# --stats prints what a played battle left in stats.json, as JSON, and exits; a damaged file is
# kept aside and counts start again from 0.
#   stats.sh GAME DIR
set -uo pipefail
game="$1"
dir="$2"
rm -rf "$dir"
mkdir -p "$dir"
fail() { echo "FAULT: $*"; exit 1; }

"$game" --headless --autoplay 1 --seed 1 --data-dir "$dir/data" --config-dir "$dir/config" >/dev/null || fail "the battle did not run"
out="$("$game" --stats --config-dir "$dir/config")" || fail "--stats exit status $?"
echo "$out"
grep -q '"battles": 1,' <<<"$out" || fail "one battle is counted"
grep -q '"victories": 1,' <<<"$out" || fail "the won battle is counted"
grep -q '"enemiesDefeated": 10,' <<<"$out" || fail "stage 1's ten enemies are counted"
grep -Eq '"coinsEarned": [1-9][0-9]*,' <<<"$out" || fail "coins are counted"
[ "$(head -c 1 <<<"$out")" = "{" ] && [ "$(tail -n 1 <<<"$out")" = "}" ] || fail "the output is one JSON object"

echo "not json" >"$dir/config/stats.json"
out="$("$game" --stats --config-dir "$dir/config" 2>"$dir/err")" || fail "a damaged file is not a failure of --stats"
grep -q '"battles": 0,' <<<"$out" || fail "a damaged file counts from 0"
grep -q "is not a statistics file; kept as" "$dir/err" || fail "the damaged file is named: $(cat "$dir/err")"
ls "$dir/config"/stats.json.bad-* >/dev/null 2>&1 || fail "the damaged file is kept aside"
echo ok
