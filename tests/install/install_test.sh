#!/usr/bin/env bash
# Installs a build into a fresh prefix and checks the installed tree: the three programs, their
# man pages, the accessibility module below lib, the icon in the hicolor theme, the AppStream metadata, which appstreamcli must
# accept without a warning, and the desktop entry, which desktop-file-validate must accept,
# which must name the icon and the window's class and offer the viewer for workbooks, and whose
# plain command must start the viewer on the user's data folder, and with a workbook for its
# file (%f) on that workbook's own folder in the cache; and whose action "New household
# workbook", run as the desktop runs it, must make a new workbook in the documents folder,
# never over one that is there, and open it in the spreadsheet and in the viewer.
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

# The accessibility module, where the viewer looks for it from its own folder.
compgen -G "$prefix/lib*/hearthledger/hearthledger-access.so" >/dev/null ||
    compgen -G "$prefix/lib/*/hearthledger/hearthledger-access.so" >/dev/null ||
    fail "the accessibility module is not installed below lib"

for program in hearthledger hearthledger-data hearthledger-shots hearthledger-new-workbook; do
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

outside=$(cd "$prefix" && find . -type f ! -path './bin/*' ! -path './share/*' \
    ! -path './lib*/hearthledger/hearthledger-access.so' ! -path './lib/*/hearthledger/hearthledger-access.so')
[ -z "$outside" ] || fail "installed outside bin/, share/ and the accessibility module: $outside"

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

    # The action's Exec line, from its own group, one plain command with no field code:
    # run as the desktop runs it, with a spreadsheet opener that notes what it was given,
    # three times in one documents folder, the user's own named one with a space in it.
    action=$(awk '/^\[/ { group = $0 } group == "[Desktop Action new-workbook]"' "$desktop")
    actions=$(entry_value "$desktop" Actions)
    [ "$actions" = "new-workbook;" ] || fail "the desktop entry's Actions is '$actions', not 'new-workbook;'"
    [ "$(entry_value <(echo "$action") Name)" = "New household workbook" ] ||
        fail "the desktop entry has no action named 'New household workbook'"
    if action_exec=$(entry_value <(echo "$action") Exec); then
        [[ $action_exec =~ ^[A-Za-z0-9./_-]+( [A-Za-z0-9./_-]+)*$ ]] ||
            fail "the action's Exec is not a plain command: '$action_exec'"
        read -ra command <<<"$action_exec"
        user=$work/user
        mkdir -p "$user/.config" "$work/opener"
        printf 'XDG_DOCUMENTS_DIR="$HOME/My papers"\n' >"$user/.config/user-dirs.dirs"
        printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' "$work/opened" >"$work/opener/xdg-open"
        chmod +x "$work/opener/xdg-open"
        mkdir -p "$user/My papers"
        echo "the household's own figures" >"$user/My papers/Household 2.ods"
        for run in 1 2 3; do
            said=$(env -u DISPLAY -u XDG_CACHE_HOME -u XDG_CONFIG_HOME HOME="$user" \
                PATH="$work/opener:$prefix/bin:$PATH" "${command[@]}" 2>&1)
            status=$?
            [ $status -eq 1 ] && [ "$said" = "Cannot open display" ] ||
                fail "the action, run $run, did not reach the viewer: status $status, said '$said'"
        done
        # The opener runs in the background: wait a moment for its three lines.
        for _ in $(seq 50); do [ "$(wc -l <"$work/opened" 2>/dev/null)" = 3 ] && break; sleep 0.1; done
        papers=$user/My\ papers
        [ "$(cat "$work/opened" 2>/dev/null)" = "$papers/Household.ods"$'\n'"$papers/Household 3.ods"$'\n'"$papers/Household 4.ods" ] ||
            fail "the action opened in the spreadsheet: '$(cat "$work/opened" 2>/dev/null)'"
        [ "$(cat "$papers/Household 2.ods")" = "the household's own figures" ] ||
            fail "the action wrote over Household 2.ods"
        for name in Household.ods "Household 3.ods" "Household 4.ods"; do
            data=$work/imported-${name// /-}
            "$prefix/bin/hearthledger-data" import "$papers/$name" "$data" >/dev/null 2>&1 ||
                fail "the action's $name does not import"
            cached=("$user"/.cache/hearthledger/"$name"-*)
            [ -d "${cached[0]}" ] || fail "the viewer did not follow the action's $name"
        done
        # A user whose desktop names no documents folder: ~/Documents.
        env -u DISPLAY -u XDG_CACHE_HOME -u XDG_CONFIG_HOME HOME="$work/plain" \
            PATH="$work/opener:$prefix/bin:$PATH" "${command[@]}" >/dev/null 2>&1
        [ -s "$work/plain/Documents/Household.ods" ] ||
            fail "the action without a documents folder of the desktop's made no ~/Documents/Household.ods"
    else
        fail "the desktop entry's action has no Exec line"
    fi
fi

[ $failures -eq 0 ] && echo "installed tree in order: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
exit $((failures > 0))
