#!/usr/bin/env bash
# An installation into a fresh prefix holds one desktop entry, named by the game's reverse-DNS id,
# and what it names (the program on Exec, the icon of that id at every size); an AppStream entry
# of the same id that appstreamcli accepts; the copyright file; and a program that reads its
# content from that prefix.
#   installed_tree.sh BUILD_DIR [CMAKE]
set -uo pipefail
build="$1"
cmake="${2:-cmake}"
prefix="$(mktemp -d /tmp/gg-installed-XXXXXX)"
trap 'rm -rf "$prefix"' EXIT
faults=0
fault() { echo "FAULT $*"; faults=$((faults + 1)); }

if ! "$cmake" --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1; then
    cat "$prefix.log"; rm -f "$prefix.log"; echo "FAULT cmake --install failed"; exit 1
fi
rm -f "$prefix.log"

entries=("$prefix"/share/applications/*.desktop)
[ "${#entries[@]}" -eq 1 ] && [ -f "${entries[0]}" ] || { echo "FAULT not one desktop entry: ${entries[*]}"; exit 1; }
desktop="${entries[0]}"
id="$(basename "$desktop" .desktop)"
[[ "$id" =~ ^[a-z][a-z0-9]*(\.[A-Za-z][A-Za-z0-9_]*){2,}$ ]] || fault "the desktop entry's name $id is not a reverse-DNS id"
exec_name="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
icon="$(sed -n 's/^Icon=//p' "$desktop")"
[ "$icon" = "$id" ] || fault "the icon '$icon' is not named by the id $id"
[ -n "$exec_name" ] && [ -x "$prefix/bin/$exec_name" ] || fault "Exec '$exec_name' is not a program in $prefix/bin"
for n in 48 128 256; do
    png="$prefix/share/icons/hicolor/${n}x${n}/apps/$icon.png"
    if [ ! -s "$png" ]; then fault "no ${n}px icon '$icon' at $png"
    elif [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then fault "$png is not a PNG"
    else
        # The PNG header's width and height (big-endian, bytes 16-23) are the size its folder names.
        size="$(od -An -tu1 -j16 -N8 "$png" | awk '{print (($1*256+$2)*256+$3)*256+$4 "x" (($5*256+$6)*256+$7)*256+$8}')"
        [ "$size" = "${n}x${n}" ] || fault "$png is $size"
    fi
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fault "desktop-file-validate refuses $desktop"
fi

metainfo="$prefix/share/metainfo/$id.metainfo.xml"
if [ ! -f "$metainfo" ]; then fault "no AppStream entry at $metainfo"
elif ! xmllint --noout "$metainfo"; then fault "$metainfo is not well-formed XML"
else
    [ "$(xmllint --xpath 'string(/component/id)' "$metainfo")" = "$id" ] || fault "the AppStream entry's id is not $id"
    if ! command -v appstreamcli >/dev/null; then fault "no appstreamcli (scripts/setup installs appstream)"
    elif ! appstreamcli validate --no-net "$metainfo"; then fault "appstreamcli refuses $metainfo"
    fi
    [ "$(xmllint --xpath 'string(/component/launchable[@type="desktop-id"])' "$metainfo")" = "$(basename "$desktop")" ] ||
        fault "the AppStream entry does not launch $(basename "$desktop")"
    [ "$(xmllint --xpath 'string(/component/provides/binary)' "$metainfo")" = "$exec_name" ] ||
        fault "the AppStream entry does not provide the program $exec_name"
fi

copyright="$prefix/share/doc/goo-garrison/copyright"
[ "$(head -n 1 "$copyright" 2>/dev/null)" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    fault "no machine-readable copyright file at $copyright"

# The installed program plays from the prefix's content: it starts, and a broken content file
# there is the one it complains about.
game="$prefix/bin/$exec_name"
if ! "$game" --headless --scene game --frames 30 --data-dir "$prefix/data" >/dev/null 2>"$prefix/err"; then
    fault "the installed game does not start:"; cat "$prefix/err"
fi
content="$prefix/share/goo-garrison/shots.json"
echo '{ broken' >"$content"
"$game" --headless --scene game --frames 5 --data-dir "$prefix/data" >/dev/null 2>"$prefix/err" && fault "a broken $content goes unnoticed"
grep -q "$content" "$prefix/err" || { fault "the installed game did not read $content:"; cat "$prefix/err"; }

[ "$faults" -eq 0 ] && echo "ok: the installed tree at $prefix holds what its desktop entry names"
exit $((faults > 0))
