#!/usr/bin/env bash
# Lists the files of a source tree, relative to it, each ended by a NUL: in a git checkout the
# files git tracks that are present (uncommitted changes included); in a tree without git (a
# source package's tarball, `git archive` output) every file and link of the tree as it stands
# but the build's by-products and the paths .gitignore names.
# Usage: source_files.sh [TOP]   (TOP: the tree, this script's own when left out)
#        source_files.sh --by-products   (the by-products' patterns, one a line)
set -euo pipefail
# What the builds leave in the tree, in .gitignore's form. .gitignore says the same (a test
# keeps the two alike), but a Debian source package leaves .gitignore out.
by_products() {
    printf '%s\n' '/build*/' /out/ /fuzz-findings/ /dist/ '/obj-*/' /debian/.debhelper/ /debian/hearthledger/ \
        /debian/tmp/ /debian/files '/debian/*.substvars' '/debian/*.debhelper.log' /debian/debhelper-build-stamp
}
[ "${1:-}" != --by-products ] || { by_products; exit 0; }
top=$(cd "${1:-$(dirname "$0")/..}" && pwd -P)
cd "$top"

# A checkout of its own: a tree unpacked inside some other repository is not one.
if command -v git >/dev/null && [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$top" ]; then
    git ls-files -z | while IFS= read -rd '' f; do
        if [ -e "$f" ] || [ -L "$f" ]; then printf '%s\0' "$f"; fi
    done
    exit 0
fi

# The by-products' patterns and .gitignore's as find's tests: "/a/b*" anchored at the top,
# "name" anywhere, a trailing "/" for folders only. .gitignore uses no other form, and a "!"
# is refused rather than misread.
prune=(-path ./.git)
while IFS= read -r pattern || [ -n "$pattern" ]; do
    pattern=${pattern%"${pattern##*[![:space:]]}"}
    case $pattern in '' | '#'*) continue ;; '!'*)
        echo "source_files.sh: .gitignore's negation '$pattern' is not understood" >&2
        exit 1
        ;;
    esac
    test=()
    folder=
    [[ $pattern == */ ]] && folder=1 && pattern=${pattern%/}
    if [[ $pattern == */* ]]; then test=(-path "./${pattern#/}"); else test=(-name "$pattern"); fi
    [ -z "$folder" ] || test+=(-type d)
    prune+=(-o '(' "${test[@]}" ')')
done < <(by_products; [ ! -f .gitignore ] || cat .gitignore)
find . '(' "${prune[@]}" ')' -prune -o '(' -type f -o -type l ')' -printf '%P\0' | LC_ALL=C sort -z
