#!/usr/bin/env bash
# The viewer read as a screen reader reads it. On a private Xvfb, in a folder holding one
# balances file: first without an accessibility bus, where the viewer loads nothing of it and
# says nothing; then in a session bus of its own with the accessibility bus launched, where
# tree_test.py walks the tree and follows the events of the keys, a click and an import.
# Usage: tree_test.sh VIEWER DATA_TOOL SAMPLE_DIR
set -uo pipefail
viewer=$(realpath "$1")
tool=$(realpath "$2")
sample=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# 1992's first three days, husband's and wife's balances in cents, big-endian.
mkdir -p "$work/data" "$work/home" "$work/run" "$work/bin"
chmod 700 "$work/run"
/usr/bin/python3 -c '
import struct, sys
days = [(100000, 50000), (200000, -25000), (150000, 0)]
open(sys.argv[1], "wb").write(b"".join(struct.pack(">ii", h, w) for h, w in days))' \
    "$work/data/sav1992.dat"
# The household's sources with another 1992, for an import while the viewer shows that year.
mkdir -p "$work/sources"
cp "$sample"/*.csv "$work/sources/"
printf 'date,husband,wife\n1992-01-01,3000.00,0.00\n1992-01-02,500.00,500.00\n' \
    >"$work/sources/balances-1992.csv"
# The desktop's URL opener, recording the address it is given.
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\n' "$work/opened" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")" LANG=C HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
export PATH="$work/bin:$PATH"
unset AT_SPI_BUS_ADDRESS NO_AT_BRIDGE DBUS_SESSION_BUS_ADDRESS

# Without a bus: neither the module nor ATK nor GLib in the viewer, and no word on stderr.
(cd "$work/data" && exec "$viewer" 2>"$work/stderr") &
run=$!
sleep 2
maps=$(grep -E 'hearthledger-access|libatk|libglib' "/proc/$run/maps")
[ -z "$maps" ] || fail "without an accessibility bus the viewer mapped: $(awk '{print $6}' <<<"$maps" | sort -u)"
kill "$run"
wait "$run" 2>/dev/null
[ ! -s "$work/stderr" ] || fail "without an accessibility bus the viewer said: $(cat "$work/stderr")"

# With one: the launcher's bus, then the viewer, then the reader.
cat >"$work/session.sh" <<EOF
/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=\$!
for _ in \$(seq 100); do
    [ -S "$work/run/at-spi/bus_${DISPLAY#:}" ] && break
    sleep 0.1
done
(cd "$work/data" && exec "$viewer" 2>"$work/stderr") &
viewer=\$!
/usr/bin/python3 "$here/tree_test.py" \$viewer "$work/opened" \
    "'$tool' import '$work/sources' '$work/data'"
status=\$?
kill \$viewer \$launcher
wait \$viewer
exit \$status
EOF
timeout 120 dbus-run-session -- bash "$work/session.sh" 2> >(grep -v 'fd limit' >&2) || fail "the tree's checks"
[ ! -s "$work/stderr" ] || fail "with an accessibility bus the viewer said: $(cat "$work/stderr")"
exit $((failures > 0))
