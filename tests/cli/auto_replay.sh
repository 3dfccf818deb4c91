#!/usr/bin/env bash
# A replay that only places a slime, starts the first battle and taps "Auto" wins it: Auto's own
# aiming is not in the record, the tap makes it again. Played twice, it ends with the same save.
#   auto_replay.sh GAME SOURCE_DIR
set -uo pipefail
game="$1"
src="$2"
work="$(mktemp -d /tmp/gg-auto-replay-XXXXXX)"
trap 'rm -rf "$work"' EXIT
faults=0
fault() { echo "FAULT $*"; faults=$((faults + 1)); }

sed "s/\"version\": \"[^\"]*\"/\"version\": \"$("$game" --version)\"/" "$src/tests/data/replays/auto-first-win.jsonl" >"$work/auto.jsonl"
for n in 1 2; do
    "$game" --headless --data-dir "$work/play$n" --replay "$work/auto.jsonl" >/dev/null 2>"$work/err" || fault "replay $n: $(cat "$work/err")"
done
cmp -s "$work/play1/save.dat" "$work/play2/save.dat" || fault "two plays of the same replay end with different saves"
"$game" --dump-save "$work/play1/save.dat" >"$work/save.json" 2>&1
grep -q '"StageLevel": 2,' "$work/save.json" || fault "Auto did not win stage 1: $(grep -m1 StageLevel "$work/save.json")"
# Without the tap on "Auto" nothing fires, and the battle is not won.
grep -v '"x": 1000, "y": 220' "$work/auto.jsonl" >"$work/none.jsonl"
"$game" --headless --data-dir "$work/none" --replay "$work/none.jsonl" >/dev/null 2>&1
"$game" --dump-save "$work/none/save.dat" >"$work/none.json" 2>&1
grep -q '"StageLevel": 1,' "$work/none.json" || fault "the battle was won without Auto"

[ "$faults" -eq 0 ] && echo "ok: a tap on Auto, replayed, wins stage 1 the same way twice"
exit $((faults > 0))
