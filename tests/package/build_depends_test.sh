#!/usr/bin/env bash
# Every package scripts/deps.sh lists is written where it must be, so that the package, the
# README and CMake build with what the scripts install: debian/control's Build-Depends hold
# the build packages for every build and the test packages unless the nocheck profile is on;
# the README's table of the lists names each list's packages, and its install command the
# build packages; and every library the CMake files find has its package in deps.sh's
# cmake_packages, which is one of the lists'.
# Usage: build_depends_test.sh SOURCE_DIR
set -uo pipefail
top=$1
failures=0
source "$top/scripts/deps.sh"

# Set difference, one name a line: the words of $1 that $2 lacks.
missing_from() { LC_ALL=C comm -23 <(tr ' ' '\n' <<<"$1" | grep -v '^$' | LC_ALL=C sort -u) \
    <(tr ' ' '\n' <<<"$2" | grep -v '^$' | LC_ALL=C sort -u); }
# Fails unless the words of $2 and $3 are the same set, naming each side's extra words.
same_names() {
    local what=$1 listed=$2 written=$3 name
    for name in $(missing_from "$listed" "$written"); do fail "$what lacks $name"; done
    for name in $(missing_from "$written" "$listed"); do fail "$what names $name, which scripts/deps.sh does not list there"; done
}
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The Build-Depends field, one relation a line, alternatives and all.
relations=$(awk '/^Build-Depends:/ { field = 1; sub(/^Build-Depends:/, ""); print; next }
                 field && /^[ \t]/ { print; next } { field = 0 }' "$top/debian/control" |
    tr ',' '\n' | sed 's/^[ \t]*//; s/[ \t]*$//' | grep -v '^$')

# The relation that names the package, or failure when none does.
relation() { awk -v name="$1" '$1 == name { print; found = 1 } END { exit !found }' <<<"$relations"; }

for pkg in "${build_packages[@]}"; do
    found=$(relation "$pkg") || { fail "Build-Depends lacks $pkg (scripts/deps.sh build_packages)"; continue; }
    [[ $found != *"<"* ]] || fail "Build-Depends has $pkg only for some profiles: $found"
done
for pkg in "${test_packages[@]}"; do
    found=$(relation "$pkg") || { fail "Build-Depends lacks $pkg (scripts/deps.sh test_packages)"; continue; }
    [[ $found == *"<!nocheck>"* ]] || fail "Build-Depends has $pkg without <!nocheck>: $found"
done

# The README: a table row "| `LIST` | what it serves | `pkg` `pkg` ... |" for each list, and
# the install command's packages (the indented "sudo apt-get install" and its continuations).
readme=$top/README.md
readme_row() {
    local -n packages=$1
    local row written
    row=$(grep -F "| \`$1\` |" "$readme")
    [ -n "$row" ] || { fail "README.md has no table row for $1"; return; }
    written=$(awk -F'|' '{ print $4 }' <<<"$row" | grep -o '`[^`]*`' | tr -d '`' | tr '\n' ' ')
    same_names "README.md's row of $1" "${packages[*]}" "$written"
}
for list in build_packages test_packages bench_packages fuzz_packages; do readme_row $list; done
install=$(awk '/^    sudo apt-get install --no-install-recommends/ { take = 1 }
               take { line = $0; more = sub(/\\$/, "", line); print line; if (!more) exit }' "$readme" |
    sed 's/.*apt-get install --no-install-recommends//')
[ -n "$install" ] || fail "README.md has no install command (    sudo apt-get install --no-install-recommends ...)"
same_names "README.md's install command" "${build_packages[*]}" "$(tr '\n' ' ' <<<"$install")"

# The CMake files (those of the source tree, build folders left out), comments dropped and
# each file one line, so that a call may span lines.
cmake_text=$(bash "$top/scripts/source_files.sh" "$top" | tr '\0' '\n' |
    grep -E '(^|/)CMakeLists\.txt$|\.cmake$' | while IFS= read -r f; do
        sed 's/#.*//' "$top/$f" | tr '\n' ' '
        echo
    done)
[ -n "$cmake_text" ] || fail "no CMake files found"
cmake_names=$(
    grep -oE 'find_package *\( *[A-Za-z0-9_]+' <<<"$cmake_text" | sed 's/.*( *//'
    grep -oE 'X11_[A-Za-z0-9]+_(FOUND|LIB)\b' <<<"$cmake_text" | sed -E 's/_(FOUND|LIB)$//'
    grep -oE 'X11::[A-Za-z0-9_]+' <<<"$cmake_text"
    # pkg_check_modules(PREFIX [options] MODULE[>=VERSION]...), the modules alone.
    grep -oE 'pkg_(check_modules|search_module) *\([^)]*\)' <<<"$cmake_text" | sed 's/^[^(]*(//; s/)$//' |
        awk '{ for (i = 2; i <= NF; i++)
                   if ($i !~ /^(REQUIRED|QUIET|IMPORTED_TARGET|GLOBAL|NO_CMAKE_PATH|NO_CMAKE_ENVIRONMENT_PATH)$/) {
                       sub(/[<>=].*/, "", $i); print "pkg-config:" $i } }'
)
cmake_names=$(LC_ALL=C sort -u <<<"$cmake_names" | tr '\n' ' ')
tabled=$(printf '%s\n' "${cmake_packages[@]}" | awk '{ print $1 }' | tr '\n' ' ')
for name in $(missing_from "$cmake_names" "$tabled"); do
    fail "CMake finds $name, which has no line in scripts/deps.sh's cmake_packages"
done
for name in $(missing_from "$tabled" "$cmake_names"); do
    fail "scripts/deps.sh's cmake_packages has $name, which no CMake file finds"
done
all_lists=" ${build_packages[*]} ${test_packages[*]} ${bench_packages[*]} ${fuzz_packages[*]} "
for entry in "${cmake_packages[@]}"; do
    read -r name pkg <<<"$entry"
    [ -n "$pkg" ] || { fail "cmake_packages' line '$entry' names no package"; continue; }
    [[ $all_lists == *" $pkg "* ]] || fail "CMake's $name comes from $pkg, which no list of scripts/deps.sh holds"
done

[ $failures -eq 0 ] && echo "the ${#build_packages[@]} build, ${#test_packages[@]} test, ${#bench_packages[@]} benchmark and ${#fuzz_packages[@]} fuzz packages are where they must be, and CMake's $(wc -w <<<"$cmake_names") libraries come from them"
exit $((failures > 0))
