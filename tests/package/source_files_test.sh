#!/usr/bin/env bash
# scripts/source_files.sh lists the same files in a tree without git as git does in the
# checkout: the commit unpacked by `git archive` into a scratch folder, with the by-products
# that builds leave added to it and one new source file, lists as the commit's files plus
# that new one; and so does that tree without .gitignore, as a Debian source package has it.
# The script's own patterns of the by-products are .gitignore's. Skipped (exit 77) where the
# source tree is no git checkout or git is missing.
# Usage: source_files_test.sh SOURCE_DIR
set -uo pipefail
top=$1
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! command -v git >/dev/null || ! git -C "$top" rev-parse --verify -q HEAD >/dev/null; then
    echo "skipped: $top is no git checkout (or git is missing), so there is no git list to compare"
    exit 77
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/source-files-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
tree=$scratch/tree
mkdir "$tree"
git -C "$top" archive HEAD | tar -x -C "$tree" || { echo "FAIL: git archive HEAD" >&2; exit 1; }
[ ! -e "$tree/.git" ] || { echo "FAIL: the unpacked tree has a .git" >&2; exit 1; }

# What the scripts' builds, a package build in the tree and the fuzzer leave behind.
by_products=(build/CMakeCache.txt build-sanitize/tests/unit/unit_tests build-fuzz/seeds/fuzz_viewer/1
    dist/hearthledger_1.0_amd64.deb out/balances.png fuzz-findings/fuzz_viewer/crash-1
    obj-x86_64-linux-gnu/CMakeCache.txt debian/.debhelper/generated/hearthledger/installed-by-dh_install
    debian/hearthledger/usr/bin/hearthledger debian/tmp/usr/bin/hearthledger debian/files
    debian/hearthledger.substvars debian/hearthledger.debhelper.log debian/debhelper-build-stamp)
for path in "${by_products[@]}"; do
    mkdir -p "$tree/$(dirname "$path")" && : >"$tree/$path"
done
# A source file the commit does not have yet is part of the tree as it stands.
added=sample/added-source.csv
: >"$tree/$added"

expected=$( (git -C "$top" ls-tree -r -z --name-only HEAD && printf '%s\0' "$added") | LC_ALL=C sort -z | tr '\0' '\n')
[ -n "$expected" ] || fail "git lists no files"
for case in "with .gitignore" "without .gitignore"; do
    if [ "$case" = "without .gitignore" ]; then
        rm "$tree/.gitignore"
        expected=$(grep -vx '.gitignore' <<<"$expected")
    fi
    listed=$(bash "$top/scripts/source_files.sh" "$tree" | LC_ALL=C sort -z | tr '\0' '\n') ||
        fail "source_files.sh failed in the tree without git, $case"
    difference=$(diff <(echo "$expected") <(echo "$listed")) ||
        fail "the tree without git, $case, lists other files than git (< git only, > tree only):
$difference"
done

ignored=$(git -C "$top" show HEAD:.gitignore | grep -v '^#' | grep -v '^$' | LC_ALL=C sort)
patterns=$(bash "$top/scripts/source_files.sh" --by-products | LC_ALL=C sort)
difference=$(diff <(echo "$ignored") <(echo "$patterns")) ||
    fail ".gitignore and source_files.sh --by-products differ (< .gitignore only, > the script's only):
$difference"

[ $failures -eq 0 ] && echo "a tree without git lists the commit's files, with .gitignore and without, by-products left out"
exit $((failures > 0))
