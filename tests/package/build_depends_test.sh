#!/usr/bin/env bash
# debian/control's Build-Depends hold every package that scripts/deps.sh installs to build,
# needed in every build, and every package it installs for the tests, needed unless the
# nocheck profile is on; so that the package builds and tests where the scripts do.
# Usage: build_depends_test.sh SOURCE_DIR
set -uo pipefail
top=$1
failures=0
source "$top/scripts/deps.sh"

# The Build-Depends field, one relation a line, alternatives and all.
relations=$(awk '/^Build-Depends:/ { field = 1; sub(/^Build-Depends:/, ""); print; next }
                 field && /^[ \t]/ { print; next } { field = 0 }' "$top/debian/control" |
    tr ',' '\n' | sed 's/^[ \t]*//; s/[ \t]*$//' | grep -v '^$')

# The relation that names the package, or failure when none does.
relation() { awk -v name="$1" '$1 == name { print; found = 1 } END { exit !found }' <<<"$relations"; }

for pkg in "${build_packages[@]}"; do
    found=$(relation "$pkg") || { echo "FAIL: Build-Depends lacks $pkg (scripts/deps.sh build_packages)" >&2; failures=$((failures + 1)); continue; }
    [[ $found != *"<"* ]] || { echo "FAIL: Build-Depends has $pkg only for some profiles: $found" >&2; failures=$((failures + 1)); }
done
for pkg in "${test_packages[@]}"; do
    found=$(relation "$pkg") || { echo "FAIL: Build-Depends lacks $pkg (scripts/deps.sh test_packages)" >&2; failures=$((failures + 1)); continue; }
    [[ $found == *"<!nocheck>"* ]] || { echo "FAIL: Build-Depends has $pkg without <!nocheck>: $found" >&2; failures=$((failures + 1)); }
done

[ $failures -eq 0 ] && echo "Build-Depends hold the ${#build_packages[@]} build packages and the ${#test_packages[@]} test packages"
exit $((failures > 0))
