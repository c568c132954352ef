#!/usr/bin/env bash
# Checks the desktop files and the Debian package of a release build (build/,
# made by scripts/build.sh release): the desktop entry and the AppStream
# metadata validate, `cpack -G DEB` builds the package, its files and control
# fields are the expected ones, and the program unpacked from it, run as a user
# who cannot write beside it, stores a solved board and finds it again.
# Exits non-zero on the first problem.
set -euo pipefail
cd "$(dirname "$0")/.."

id=org.vexilo.sudoku
fail() { echo "FAIL: $*" >&2; exit 1; }

echo "-- desktop entry and AppStream metadata"
desktop-file-validate "dist/$id.desktop"
appstreamcli validate --no-net "dist/$id.metainfo.xml"
python3 -c 'import sys, xml.etree.ElementTree as t; t.parse(sys.argv[1])' "dist/$id.svg" || fail "dist/$id.svg is not well-formed XML"

echo "-- cpack -G DEB"
rm -f build/vexilo_*.deb
(cd build && cpack -G DEB >/dev/null)
debs=(build/vexilo_*.deb)
((${#debs[@]} == 1)) && [[ -f ${debs[0]} ]] || fail "cpack made no single package: ${debs[*]}"
deb=${debs[0]}
echo "$deb"

files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
expected=$(printf '%s\n' ./usr/bin/vexilo "./usr/share/applications/$id.desktop" \
  "./usr/share/icons/hicolor/scalable/apps/$id.svg" "./usr/share/metainfo/$id.metainfo.xml" | sort)
[[ $files == "$expected" ]] || fail "the package holds"$'\n'"$files"$'\n'"instead of"$'\n'"$expected"

field() { dpkg-deb -f "$deb" "$1"; }
version=$(sed -n 's/^project(vexilo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[[ $(field Package) == vexilo ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version), not $version"
[[ $(field Architecture) == "$(dpkg --print-architecture)" ]] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
for package in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6 qt6-qpa-plugins fonts-liberation \
  qt6-translations-l10n; do
  [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
    fail "Depends lacks $package: $depends"
done
echo "Depends: $depends"

echo "-- the unpacked package"
tree=$(mktemp -d "${TMPDIR:-/tmp}/vexilo-deb.XXXXXX")
trap 'rm -rf "$tree"' EXIT
chmod 755 "$tree"  # the program runs as another user
dpkg-deb -x "$deb" "$tree"
appstreamcli validate-tree --no-net "$tree"
desktop-file-validate "$tree/usr/share/applications/$id.desktop"
mkdir -p "$tree/out"
bash tests/x11/installed_store.sh cmake build "$tree/out" "$tree"
