#!/usr/bin/env bash
# Input records and save transfers through the game's command line:
# - a recorded autoplayed run, replayed twice on fresh data directories, ends with the recorded
#   run's save file, byte for byte;
# - a replay on another start save, or of another version, is refused and changes nothing; one
#   with another seed says that its run did not end as recorded;
# - the hand-written replay of a new game's first win places a slime and wins stage 1;
# - --export-save then --import-save on another data directory brings the same progress, and a
#   truncated file is refused and changes nothing.
#   replays.sh GAME SOURCE_DIR
set -uo pipefail
game="$1"
src="$2"
work="$(mktemp -d /tmp/gg-replays-XXXXXX)"
trap 'rm -rf "$work"' EXIT
faults=0
fault() { echo "FAULT $*"; faults=$((faults + 1)); }
run() { "$game" --headless "$@" >"$work/out" 2>"$work/err"; }

# Record, replay twice.
run --autoplay 2 --seed 3 --data-dir "$work/rec" --record "$work/run.jsonl" || fault "recording: $(cat "$work/err")"
for n in 1 2; do
    run --data-dir "$work/play$n" --replay "$work/run.jsonl" || fault "replay $n: $(cat "$work/err")"
    cmp -s "$work/rec/save.dat" "$work/play$n/save.dat" || fault "replay $n does not end with the recorded run's save"
done
[ "$(head -c 1 "$work/run.jsonl")" = "{" ] && grep -q '"event":"end"' "$work/run.jsonl" || fault "the record has no start or end line"

# Refusals: the wrong start save (the recorded run's data directory now holds its end), another version.
cp "$work/rec/save.dat" "$work/kept.dat"
expect_refusal() {
    local name="$1" pattern="$2"
    shift 2
    if run "$@"; then
        fault "$name: played"
    elif ! grep -q "$pattern" "$work/err"; then
        fault "$name: the message does not say why: $(cat "$work/err")"
    else
        echo "ok $name: $(cat "$work/err")"
    fi
}
expect_refusal "another start save" "starts from a new game" --data-dir "$work/rec" --replay "$work/run.jsonl"
cmp -s "$work/rec/save.dat" "$work/kept.dat" || fault "a refused replay changed the save"
sed '1s/"version":"[^"]*"/"version":"0.0.0-other"/' "$work/run.jsonl" >"$work/other.jsonl"
expect_refusal "another version" "version 0.0.0-other" --data-dir "$work/fresh" --replay "$work/other.jsonl"
[ ! -e "$work/fresh" ] || fault "a refused replay made a data directory"
# Another seed plays, but the run goes another way: it says so instead of ending as if it matched.
sed '1s/"seed":3,/"seed":4,/' "$work/run.jsonl" >"$work/seed.jsonl"
grep -q '"seed":4,' "$work/seed.jsonl" || fault "the seed was not changed"
expect_refusal "another seed" "did not end as recorded" --data-dir "$work/seed" --replay "$work/seed.jsonl"

# The hand-written first win, under this build's version.
sed "s/\"version\": \"[^\"]*\"/\"version\": \"$("$game" --version)\"/" "$src/tests/data/replays/first-win.jsonl" >"$work/first-win.jsonl"
run --data-dir "$work/hand" --replay "$work/first-win.jsonl" || fault "hand-written replay: $(cat "$work/err")"
"$game" --dump-save "$work/hand/save.dat" >"$work/hand.json" 2>&1
grep -q '"StageLevel": 2,' "$work/hand.json" || fault "the hand-written replay did not win stage 1: $(grep -m1 StageLevel "$work/hand.json")"
grep -q '"SlimePlaceIndex": [0-9]' "$work/hand.json" || fault "the hand-written replay placed no slime"

# Export, import elsewhere, the same progress; a truncated file changes nothing.
"$game" --export-save "$work/copy.dat" --data-dir "$work/rec" >/dev/null 2>"$work/err" || fault "export: $(cat "$work/err")"
"$game" --import-save "$work/copy.dat" --data-dir "$work/hand" >/dev/null 2>"$work/err" || fault "import: $(cat "$work/err")"
! grep -q mended "$work/err" || fault "a save the game wrote was mended on import: $(cat "$work/err")"
cmp -s "$work/copy.dat" "$work/hand/save.dat" || fault "the imported save is not the exported one, byte for byte"
"$game" --dump-save "$work/rec/save.dat" >"$work/a.json"
"$game" --dump-save "$work/hand/save.dat" >"$work/b.json"
cmp -s "$work/a.json" "$work/b.json" || fault "the imported save differs from the exported one"
ls "$work/hand" | grep -q '^save.dat.before-import-' || fault "the replaced save was not kept"
head -c 2000 "$work/copy.dat" >"$work/cut.dat"
cp "$work/hand/save.dat" "$work/before.dat"
before="$(ls "$work/hand")"
if "$game" --import-save "$work/cut.dat" --data-dir "$work/hand" >/dev/null 2>"$work/err"; then
    fault "a truncated file was imported"
else
    echo "ok truncated import: $(cat "$work/err")"
fi
cmp -s "$work/hand/save.dat" "$work/before.dat" && [ "$(ls "$work/hand")" = "$before" ] || fault "a refused import changed the data directory"

exit $((faults > 0))
