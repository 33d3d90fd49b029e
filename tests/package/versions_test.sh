#!/usr/bin/env bash
# The one version of CMake's project() is the one of the first debian/changelog entry, of the
# viewer's --version, of every man page's .TH line and of the metainfo's newest release.
# Usage: versions_test.sh SOURCE_DIR VIEWER VERSION
set -uo pipefail
top=$1
viewer=$2
version=$3
failures=0

agree() {
    [ "$2" = "$version" ] || {
        echo "FAIL: $1 says '$2', CMake's project() says '$version'" >&2
        failures=$((failures + 1))
    }
}

agree "debian/changelog" "$(sed -n '1s/^hearthledger (\([^)]*\)).*/\1/p' "$top/debian/changelog")"
said=$(env -u DISPLAY "$viewer" --version)
agree "hearthledger --version" "${said#hearthledger }"
pages=$(cd "$top" && find share tools -name '*.1' | sort)
[ -n "$pages" ] || { echo "FAIL: no man pages found" >&2; failures=$((failures + 1)); }
for page in $pages; do
    # .TH NAME SECTION DATE SOURCE MANUAL, the source being "Hearthledger VERSION".
    th=$(grep -m1 '^\.TH ' "$top/$page")
    agree "$page's .TH line" "$(sed -n 's/^\.TH [^ ]* [0-9] "[^"]*" "Hearthledger \([^"]*\)".*/\1/p' <<<"$th")"
done
for metainfo in "$top"/share/*.metainfo.xml; do
    agree "${metainfo#"$top"/}'s first release" \
        "$(grep -m1 -o '<release version="[^"]*"' "$metainfo" | sed 's/.*version="\(.*\)"/\1/')"
done

[ $failures -eq 0 ] && echo "version $version agrees across CMake, debian/changelog, --version, $(wc -w <<<"$pages") man pages and the metainfo"
exit $((failures > 0))
