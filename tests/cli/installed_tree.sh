#!/usr/bin/env bash
# An installation into a fresh prefix holds what its desktop entry names (the program on Exec,
# the icon at every size), a well-formed AppStream entry for that desktop entry, and a program
# that reads its content from that prefix.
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

desktop="$prefix/share/applications/goo-garrison.desktop"
[ -f "$desktop" ] || { echo "FAULT no desktop entry at $desktop"; exit 1; }
exec_name="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
icon="$(sed -n 's/^Icon=//p' "$desktop")"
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

metainfo="$prefix/share/metainfo/goo-garrison.metainfo.xml"
if [ ! -f "$metainfo" ]; then fault "no AppStream entry at $metainfo"
elif ! xmllint --noout "$metainfo"; then fault "$metainfo is not well-formed XML"
else
    [ "$(xmllint --xpath 'string(/component/launchable[@type="desktop-id"])' "$metainfo")" = "$(basename "$desktop")" ] ||
        fault "the AppStream entry does not launch $(basename "$desktop")"
    [ "$(xmllint --xpath 'string(/component/provides/binary)' "$metainfo")" = "$exec_name" ] ||
        fault "the AppStream entry does not provide the program $exec_name"
fi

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
