#!/usr/bin/env bash
# A final save that cannot be written ends the game with status 1 and one line naming the save
# file and the reason: an unwritable folder, and a full disk (a small tmpfs where this runs with
# the rights to mount one, otherwise a file-size limit).
#   failed_saves.sh GAME ASSETS
set -uo pipefail
game="$1"
assets="$2"
work="$(mktemp -d /tmp/gg-failed-saves-XXXXXX)"
chmod 755 "$work"
trap 'umount "$work/full" 2>/dev/null; rm -rf "$work"' EXIT
faults=0

# expect NAME DIR REASON-PATTERN COMMAND...: the command plays a few frames of the game scene.
expect() {
    local name="$1" dir="$2" reason="$3"
    shift 3
    local err="$work/$name.err" status
    "$@" >/dev/null 2>"$err"
    status=$?
    local last
    last="$(tail -n 1 "$err")"
    if [ "$status" -ne 1 ]; then
        echo "FAULT $name: exit status $status, expected 1"; faults=$((faults + 1))
    elif [[ "$last" != "goo-garrison: cannot save to $dir/save.dat: "* ]] || ! grep -Eq "$reason" <<<"$last"; then
        echo "FAULT $name: last line '$last'"; faults=$((faults + 1))
    elif [ "$(grep -c "cannot save" "$err")" -ne 1 ]; then
        echo "FAULT $name: the failure is not told on exactly one line"; cat "$err"; faults=$((faults + 1))
    else
        echo "ok $name: $last"
    fi
}

play=(--headless --scene game --frames 30)

# An unwritable folder. Root may write anywhere, so as root the game runs as nobody: from a copy
# of the program and its content, since a build in a private folder (root's home) is closed to
# nobody, and with a home of its own.
mkdir "$work/locked"
if [ "$(id -u)" -eq 0 ]; then
    if command -v setpriv >/dev/null; then
        mkdir -p "$work/game" "$work/home"
        cp "$game" "$work/game/goo-garrison" && cp -r "$assets" "$work/game/assets"
        chmod -R a+rX "$work/game"
        chown 65534:65534 "$work/home"
        expect unwritable "$work/locked" "no permission" \
            setpriv --reuid=65534 --regid=65534 --clear-groups \
            env HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_CACHE_HOME="$work/home/cache" XDG_DATA_HOME="$work/home/data" \
            "$work/game/goo-garrison" "${play[@]}" --data-dir "$work/locked"
    else
        echo "skip unwritable: running as root without setpriv"
    fi
else
    chmod 555 "$work/locked"
    expect unwritable "$work/locked" "no permission" "$game" "${play[@]}" --data-dir "$work/locked"
fi

# A full disk.
mkdir "$work/full"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=16k tmpfs "$work/full" 2>/dev/null; then
    head -c 1048576 /dev/zero >"$work/full/filler" 2>/dev/null
    expect full-disk "$work/full" "the disk is full" "$game" "${play[@]}" --data-dir "$work/full"
else
    expect file-size-limit "$work/full" "larger than this system allows" \
        bash -c 'ulimit -f 8; exec "$0" "$@"' "$game" "${play[@]}" --data-dir "$work/full"
fi
[ -z "$(ls "$work/full" | grep -v '^filler$')" ] || { echo "FAULT: files left on the full disk: $(ls "$work/full")"; faults=$((faults + 1)); }

exit $((faults > 0))
