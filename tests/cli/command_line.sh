#!/usr/bin/env bash
# The command line as a user meets it: each case's exit status and what it says, every line on
# standard error starting with the program's name, and nothing there for a plain new game.
#   command_line.sh GAME
set -uo pipefail
game="$1"
work="$(mktemp -d /tmp/gg-command-line-XXXXXX)"
trap 'rm -rf "$work"' EXIT
faults=0
fault() { echo "FAULT $*"; faults=$((faults + 1)); }
echo "not a folder" >"$work/file"

# NAME STATUS PATTERN ARGS...: PATTERN is what standard error must hold ("" for nothing at all).
check() {
    local name="$1" want="$2" pattern="$3"
    shift 3
    local err="$work/$name.err" status
    "$game" "$@" >/dev/null 2>"$err"
    status=$?
    if [ "$status" -ne "$want" ]; then
        fault "$name: exit status $status, expected $want: $(cat "$err")"
    elif [ -z "$pattern" ] && [ -s "$err" ]; then
        fault "$name: standard error is not empty: $(cat "$err")"
    elif [ -n "$pattern" ] && ! grep -Eq -- "$pattern" "$err"; then
        fault "$name: no '$pattern' in: $(cat "$err")"
    elif grep -vq '^goo-garrison: ' "$err"; then
        fault "$name: a line without the program's name: $(grep -v '^goo-garrison: ' "$err" | head -n 1)"
    else
        echo "ok $name${pattern:+: $(head -n 1 "$err")}"
    fi
}

play=(--headless --scene game --frames 30 --data-dir "$work/data")
check new-game 0 "" "${play[@]}"
check largest-seed 0 "" "${play[@]}" --seed 18446744073709551615
check negative-seed 2 "--seed: expected a whole number from 0 to 18446744073709551615, got '-1'" "${play[@]}" --seed -1
check seed-too-large 2 "got '18446744073709551616'" "${play[@]}" --seed 18446744073709551616
check seed-not-a-number 2 "got '12x'" "${play[@]}" --seed 12x
check unknown-option 2 "--bogus" --bogus
check unknown-language 2 "unknown language xx; known languages: de, en, es, fr, ja" "${play[@]}" --language xx
check german 0 "" "${play[@]}" --language de
check stats-from-a-file 1 "no statistics read: the settings folder $work/file is not a folder" --stats --config-dir "$work/file"
check data-folder-a-file 1 "cannot look for the save file $work/file/save.dat: a file stands where a folder should be" \
    --headless --scene game --frames 30 --data-dir "$work/file"

# Headless with nothing to end it runs until it is stopped, and says so at once.
"$game" --headless --data-dir "$work/forever" 2>"$work/forever.err" &
pid=$!
for _ in $(seq 100); do [ -s "$work/forever.err" ] && break; sleep 0.1; done
kill -TERM "$pid"
wait "$pid"
status=$?
if ! grep -q "^goo-garrison: headless without --frames, --autoplay or --replay: runs until Ctrl-C or SIGTERM$" "$work/forever.err"; then
    fault "runs-until-stopped: it does not say so: $(cat "$work/forever.err")"
elif [ "$status" -ne 0 ]; then
    fault "runs-until-stopped: exit status $status after SIGTERM"
else
    echo "ok runs-until-stopped: $(cat "$work/forever.err")"
fi

# The language is the player's, never the save's: one run in two languages leaves the same save.
for code in en de; do
    LANG=C "$game" --headless --autoplay 1 --seed 5 --language "$code" --data-dir "$work/lang-$code" --config-dir "$work/cfg-$code" >/dev/null 2>"$work/lang-$code.err"
done
if ! cmp -s "$work/lang-en/save.dat" "$work/lang-de/save.dat"; then
    fault "same-save-in-every-language: the saves differ"
elif [ ! -s "$work/lang-en/save.dat" ]; then
    fault "same-save-in-every-language: no save written: $(cat "$work/lang-en.err")"
else
    echo "ok same-save-in-every-language"
fi

exit $((faults > 0))
