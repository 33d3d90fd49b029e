#!/usr/bin/env bash
# Builds the Debian source and binary packages into dist/ and checks them with lintian.
# Installs what it needs when missing: dpkg-dev, debhelper, fakeroot, lintian and the
# Build-Depends of debian/control. The build runs in a scratch copy of the source files (those
# git tracks, or in a tree without git all but the build's by-products), so nothing it makes
# lands in the tree but dist/. PACKAGE_CHECK=0 skips the tests inside the build
# (DEB_BUILD_OPTIONS=nocheck); PACKAGE_JOBS=N builds (and tests) with N jobs, all the
# processors when not given. Exits non-zero when the build or lintian fails; lintian's
# informational and pedantic notes are shown but are not fatal.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/deps.sh"

need_packages dpkg-dev debhelper fakeroot lintian

profiles=()
if [ "${PACKAGE_CHECK:-1}" = 0 ]; then
    export DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}"
    export DEB_BUILD_PROFILES="nocheck ${DEB_BUILD_PROFILES:-}"
    profiles=(-Pnocheck)
fi
# The Build-Depends still missing, by name, as dpkg-checkbuilddeps lists them.
if ! unmet=$(cd "$top" && dpkg-checkbuilddeps "${profiles[@]}" 2>&1); then
    # Versions and architecture qualifiers dropped, and of alternatives the first.
    names=$(sed -n 's/.*Unmet build dependencies: //p' <<<"$unmet" |
        sed 's/([^)]*)//g; s/:[a-z0-9]*//g; s/ *| *[^ ]*//g')
    [ -n "$names" ] || { echo "$unmet" >&2; exit 1; }
    read -ra missing <<<"$names"
    need_packages "${missing[@]}"
fi

version=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/hearthledger-package-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
tree=$scratch/hearthledger-$version
mkdir "$tree"
# The source files as they are in the tree: those git tracks in a checkout (uncommitted
# changes included), else all but the build's by-products (scripts/source_files.sh).
bash "$top/scripts/source_files.sh" "$top" | (cd "$top" && tar --null --no-recursion -T - -cf -) |
    tar -xf - -C "$tree"

echo "== dpkg-buildpackage ($version, $arch${profiles:+, tests skipped})"
(cd "$tree" && dpkg-buildpackage -us -uc -j"${PACKAGE_JOBS:-$(nproc)}")

changes=hearthledger_${version}_${arch}.changes
mkdir -p "$top/dist"
rm -f "$top/dist"/hearthledger[_-]*
# The .changes and every file it lists: the .dsc, the .tar.xz, the .buildinfo and the .debs.
for f in "$changes" $(sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]\{32\} [0-9]* [^ ]* [^ ]* //p' "$scratch/$changes"); do
    cp "$scratch/$f" "$top/dist/"
done

echo "== lintian"
lintian --fail-on error,warning --display-info --pedantic "$top/dist/$changes"
echo "== dist/: $(cd "$top/dist" && ls | tr '\n' ' ')"
