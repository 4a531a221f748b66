#!/usr/bin/env bash
# Builds the Debian package of this build folder, unpacks it into an empty folder as dpkg would
# install it, and runs the unpacked programs from there: what a user of the package gets.
# Usage: package-test.sh BUILD_FOLDER
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/out/lumorra_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package was made"
# Each output is read whole before it is searched: grep -q ends early, and the writer's broken
# pipe would fail the pipeline under pipefail.
info=$(dpkg-deb --info "$deb")
grep -q "Depends:.*libqt6" <<<"$info" || fail "the package names no Qt library it needs"

root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/Lumorra usr/bin/lumorra-render \
         usr/share/lumorra/Lumorra.txt usr/share/lumorra/eLumorra.txt usr/share/lumorra/presets.ini \
         usr/share/lumorra/LumorraHilfe.txt usr/share/lumorra/eLumorraHelp.txt \
         usr/share/applications/lumorra.desktop usr/share/icons/hicolor/scalable/apps/lumorra.svg \
         usr/share/metainfo/org.lumorra.Lumorra.metainfo.xml \
         usr/share/man/man1/Lumorra.1 usr/share/man/man1/lumorra-render.1; do
    [ -e "$root/$f" ] || [ -e "$root/$f.gz" ] || fail "missing in the package: $f"
done
man_page=$(ls "$root"/usr/share/man/man1/lumorra-render.1* | head -n 1)
if [[ $man_page == *.gz ]]; then page=$(zcat "$man_page"); else page=$(cat "$man_page"); fi
grep -q "animation.* FILE" <<<"$page" || fail "the man page of lumorra-render does not hold its options"

# The unpacked renderer draws a run, and finds nothing of the build folder it came from.
frames="$work/frames"
QT_QPA_PLATFORM=offscreen "$root/usr/bin/lumorra-render" --size 320x240 --pictures 5 --only-last \
    --out "$frames" >"$work/render.log" 2>&1 || { cat "$work/render.log" >&2; fail "lumorra-render failed"; }
ls "$frames"/frame-*.png >/dev/null 2>&1 || fail "lumorra-render wrote no frame"
usage=$("$root/usr/bin/Lumorra" --help) || fail "Lumorra --help from the package failed"
grep -q -- "--preset" <<<"$usage" || fail "Lumorra --help from the package names no --preset"
echo "package test passed: $(basename "$deb")"
