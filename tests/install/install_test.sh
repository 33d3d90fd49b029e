#!/usr/bin/env bash
# Installs a build into a fresh prefix and checks the installed tree: the three programs, their
# man pages, the icon in the hicolor theme, the AppStream metadata, which appstreamcli must
# accept without a warning, and the desktop entry, which desktop-file-validate must accept,
# which must name the icon and the window's class and offer the viewer for workbooks, and whose
# plain command must start the viewer on the user's data folder, and with a workbook for its
# file (%f) on that workbook's own folder in the cache.
# Usage: install_test.sh CMAKE BUILD_DIR VERSION APP_ID
set -uo pipefail
cmake=$1
build=$2
version=$3
app_id=$4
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

for program in hearthledger hearthledger-data hearthledger-shots; do
    [ -f "$prefix/bin/$program" ] && [ -x "$prefix/bin/$program" ] ||
        fail "bin/$program is not an installed program"
    page=$prefix/share/man/man1/$program.1
    [ -s "$page" ] || fail "share/man/man1/$program.1 is missing"
    [ -s "$page" ] && ! grep -q '^\.TH ' "$page" && fail "share/man/man1/$program.1 has no .TH line"
done
desktop=$prefix/share/applications/$app_id.desktop
[ -s "$desktop" ] || fail "share/applications/$app_id.desktop is missing"
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
if [ ! -s "$metainfo" ]; then
    fail "share/metainfo/$app_id.metainfo.xml is missing"
elif ! command -v appstreamcli >/dev/null; then
    fail "appstreamcli (Debian's appstream) is needed"
elif ! verdict=$(appstreamcli validate --no-net --strict "$metainfo" 2>&1); then
    fail "appstreamcli rejects the metainfo: $verdict"
else
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
        fail "the metainfo does not launch $app_id.desktop"
    grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
fi

# The width and height in a PNG file's header, or nothing when it is not a PNG.
png_size() {
    [ "$(od -An -tx1 -N8 "$1" | tr -d ' \n')" = 89504e470d0a1a0a ] || return 1
    [ "$(od -An -c -j12 -N4 "$1" | tr -d ' \n')" = IHDR ] || return 1
    echo "$(od -An -tu4 --endian=big -j16 -N4 "$1" | tr -d ' ')x$(od -An -tu4 --endian=big -j20 -N4 "$1" | tr -d ' ')"
}

for size in 16x16 32x32 48x48; do
    icon=$prefix/share/icons/hicolor/$size/apps/hearthledger.png
    if [ ! -s "$icon" ]; then
        fail "share/icons/hicolor/$size/apps/hearthledger.png is missing"
    elif ! got=$(png_size "$icon") || [ "$got" != "$size" ]; then
        fail "share/icons/hicolor/$size/apps/hearthledger.png is not a $size PNG (${got:-not a PNG})"
    fi
done

outside=$(cd "$prefix" && find . -type f ! -path './bin/*' ! -path './share/*')
[ -z "$outside" ] || fail "installed outside bin/ and share/: $outside"

# The installed programs run: the viewer says it has no display, the tool gives its help.
said=$(env -u DISPLAY "$prefix/bin/hearthledger" 2>&1 >/dev/null)
status=$?
[ $status -eq 1 ] && [ "$said" = "Cannot open display" ] ||
    fail "the installed viewer without a display: status $status, said '$said'"
said=$(env -u DISPLAY "$prefix/bin/hearthledger" --version 2>&1)
status=$?
[ $status -eq 0 ] && [ "$said" = "hearthledger $version" ] ||
    fail "the installed viewer's --version: status $status, said '$said', not 'hearthledger $version'"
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

    for key in Icon=hearthledger StartupWMClass=Hearthledger; do
        value=$(entry_value "$desktop" "${key%%=*}")
        [ "$value" = "${key#*=}" ] || fail "the desktop entry's ${key%%=*} is '$value', not '${key#*=}'"
    done

    mime_types=$(entry_value "$desktop" MimeType)
    [ "$mime_types" = "application/vnd.oasis.opendocument.spreadsheet;application/vnd.openxmlformats-officedocument.spreadsheetml.sheet;" ] ||
        fail "the desktop entry does not offer the viewer for workbooks: MimeType '$mime_types'"

    # The entry's command is one plain command line, with no quoting that a launcher could
    # read otherwise, and the file given last (%f): run as the desktop runs it, with the
    # installed viewer first in PATH and no display, without a file it makes the user's data
    # folder, and with a workbook the workbook's folder in the cache, and gets as far as the
    # display.
    if exec_line=$(entry_value "$desktop" Exec); then
        [[ $exec_line =~ ^[A-Za-z0-9./_-]+( [A-Za-z0-9./_-]+)*\ %f$ ]] ||
            fail "the desktop entry's Exec is not a plain command and %f: '$exec_line'"
        read -ra command <<<"${exec_line% %f}"
        book=$(cd "$(dirname "$0")/../../sample" && pwd)/household.ods
        said=$(env -u DISPLAY -u XDG_CACHE_HOME HOME="$work/home" PATH="$prefix/bin:$PATH" \
            "${command[@]}" "$book" 2>&1)
        status=$?
        [ $status -eq 1 ] && [ "$said" = "Cannot open display" ] ||
            fail "the desktop entry with a workbook did not reach the viewer: status $status, said '$said'"
        cached=("$work"/home/.cache/hearthledger/household.ods-*)
        [ -d "${cached[0]}" ] ||
            fail "the desktop entry with a workbook did not make its folder in the cache"
        for home in "" "$work/data home"; do
            folder=${home:-$work/home/.local/share}/hearthledger
            data_home=(-u XDG_DATA_HOME)
            [ -z "$home" ] || data_home=(XDG_DATA_HOME="$home")
            said=$(env -u DISPLAY "${data_home[@]}" HOME="$work/home" PATH="$prefix/bin:$PATH" \
                "${command[@]}" 2>&1)
            status=$?
            [ $status -eq 1 ] && [ "$said" = "Cannot open display" ] ||
                fail "the desktop entry did not reach the installed viewer: status $status, said '$said'"
            [ -d "$folder" ] && [ -z "$(ls -A "$folder")" ] ||
                fail "the desktop entry did not make the empty folder $folder"
        done
    else
        fail "the desktop entry has no Exec line"
    fi
fi

[ $failures -eq 0 ] && echo "installed tree in order: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
exit $((failures > 0))
