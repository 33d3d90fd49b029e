#!/usr/bin/env bash
# The binary package holds what a user installs: the four programs, their man pages
# gzipped, the desktop entry and the AppStream metadata named by the application's id, the
# icon at each size and the copyright; everything below /usr; and it carries the version of
# debian/changelog.
# Usage: deb_contents_test.sh SOURCE_DIR DEB
set -uo pipefail
top=$1
deb=$2
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

metainfo=$(cd "$top/share" && echo *.metainfo.xml)
app_id=${metainfo%.metainfo.xml}
listing=$(dpkg-deb -c "$deb") || { echo "FAIL: dpkg-deb -c $deb" >&2; exit 1; }
# The paths of the regular files and links, without the leading "./".
files=$(awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' <<<"$listing")

expected=(usr/share/applications/$app_id.desktop usr/share/metainfo/$app_id.metainfo.xml
    usr/share/doc/hearthledger/copyright)
for program in hearthledger hearthledger-data hearthledger-shots hearthledger-new-workbook; do
    expected+=(usr/bin/$program usr/share/man/man1/$program.1.gz)
    grep -q "^-rwxr-xr-x .* \./usr/bin/$program$" <<<"$listing" || fail "usr/bin/$program is not an executable file"
done
# The accessibility module, in the library folder of the package's architecture.
grep -qE '^usr/lib/[^/]+/hearthledger/hearthledger-access\.so$' <<<"$files" ||
    fail "the package lacks usr/lib/TRIPLET/hearthledger/hearthledger-access.so"
for size in 16x16 32x32 48x48; do expected+=(usr/share/icons/hicolor/$size/apps/hearthledger.png); done
for path in "${expected[@]}"; do
    grep -qxF "$path" <<<"$files" || fail "the package lacks $path"
done
outside=$(grep -v '^usr/' <<<"$files")
[ -z "$outside" ] || fail "files outside /usr: $outside"

version=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"

[ $failures -eq 0 ] && echo "$(basename "$deb") holds the ${#expected[@]} files expected among its $(wc -l <<<"$files")"
exit $((failures > 0))
