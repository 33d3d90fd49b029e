#!/usr/bin/env bash
# Installs a build into a fresh prefix and checks the installed tree: the two programs, their
# man pages, and the desktop entry, which desktop-file-validate must accept and which must
# start the viewer in the user's data folder.
# Usage: install_test.sh CMAKE BUILD_DIR
set -uo pipefail
cmake=$1
build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/hearthledger-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The value of a desktop entry's key with the escapes of its string type undone.
entry_value() {
    local line value out="" i c
    line=$(grep -m1 "^$2=" "$1") || return 1
    value=${line#*=}
    for ((i = 0; i < ${#value}; i++)); do
        c=${value:i:1}
        if [ "$c" = '\' ] && [ $((i + 1)) -lt ${#value} ]; then
            i=$((i + 1))
            case ${value:i:1} in
            s) c=' ' ;;
            n) c=$'\n' ;;
            t) c=$'\t' ;;
            r) c=$'\r' ;;
            *) c=${value:i:1} ;;
            esac
        fi
        out+=$c
    done
    printf '%s' "$out"
}

if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    echo "FAIL: cmake --install $build did not succeed" >&2
    exit 1
fi

for program in hearthledger hearthledger-data; do
    [ -f "$prefix/bin/$program" ] && [ -x "$prefix/bin/$program" ] ||
        fail "bin/$program is not an installed program"
    page=$prefix/share/man/man1/$program.1
    [ -s "$page" ] || fail "share/man/man1/$program.1 is missing"
    [ -s "$page" ] && ! grep -q '^\.TH ' "$page" && fail "share/man/man1/$program.1 has no .TH line"
done
desktop=$prefix/share/applications/hearthledger.desktop
[ -s "$desktop" ] || fail "share/applications/hearthledger.desktop is missing"

outside=$(cd "$prefix" && find . -type f ! -path './bin/*' ! -path './share/*')
[ -z "$outside" ] || fail "installed outside bin/ and share/: $outside"

# The installed programs run: the viewer says it has no display, the tool gives its help.
said=$(env -u DISPLAY "$prefix/bin/hearthledger" 2>&1 >/dev/null)
status=$?
[ $status -eq 1 ] && [ "$said" = "Cannot open display" ] ||
    fail "the installed viewer without a display: status $status, said '$said'"
help=$("$prefix/bin/hearthledger-data" --help 2>&1)
status=$?
[ $status -eq 0 ] && [[ $help == "usage: hearthledger-data"* ]] ||
    fail "the installed hearthledger-data --help: status $status, said '$help'"

if [ -s "$desktop" ]; then
    if ! command -v desktop-file-validate >/dev/null; then
        fail "desktop-file-validate (Debian's desktop-file-utils) is needed"
    elif ! verdict=$(desktop-file-validate "$desktop" 2>&1); then
        fail "desktop-file-validate rejects the desktop entry: $verdict"
    fi

    # The entry's command, run as the desktop would run it, with a stand-in viewer first in
    # PATH that tells where it was started; then with the installed viewer itself.
    if exec_line=$(entry_value "$desktop" Exec); then
        eval "set -- $exec_line"
        mkdir -p "$work/stand-in" "$work/home"
        printf '#!/bin/sh\npwd\n' >"$work/stand-in/hearthledger"
        chmod +x "$work/stand-in/hearthledger"
        where=$(env -u XDG_DATA_HOME -u DISPLAY HOME="$work/home" PATH="$work/stand-in:$PATH" "$@")
        [ "$where" = "$work/home/.local/share/hearthledger" ] ||
            fail "the desktop entry started the viewer in '$where', not ~/.local/share/hearthledger"
        where=$(env -u DISPLAY HOME="$work/home" XDG_DATA_HOME="$work/data home" \
            PATH="$work/stand-in:$PATH" "$@")
        [ "$where" = "$work/data home/hearthledger" ] ||
            fail "the desktop entry started the viewer in '$where', not \$XDG_DATA_HOME/hearthledger"
        said=$(env -u XDG_DATA_HOME -u DISPLAY HOME="$work/home" PATH="$prefix/bin:$PATH" "$@" 2>&1)
        status=$?
        [ $status -eq 1 ] && [ "$said" = "Cannot open display" ] ||
            fail "the desktop entry did not reach the installed viewer: status $status, said '$said'"
    else
        fail "the desktop entry has no Exec line"
    fi
fi

[ $failures -eq 0 ] && echo "installed tree in order: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
exit $((failures > 0))
