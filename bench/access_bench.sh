#!/usr/bin/env bash
# What the accessible tree costs the viewer: the instructions from exec to the first frame
# (scripts/first_frame.sh) and the resident memory once the window has settled, in the sample
# household's folder, without an accessibility bus and with one (a session bus of its own and
# the bus launcher, found through AT_SPI_BUS_ADDRESS). Without a bus the viewer loads nothing of
# it, and both figures stay where they were before the tree.
#
#     bench/access_bench.sh [VIEWER]     (default build/hearthledger)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
viewer=$(realpath "${1:-$top/build/hearthledger}")
tool="$(dirname "$viewer")/hearthledger-data"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" import "$top/sample" "$work/data" >/dev/null

# The peak resident set of the viewer after three seconds on a private Xvfb, in kB.
resident() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    local xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    (cd "$work/data" && DISPLAY=":$(head -n1 "$work/display")" exec "$viewer" 2>/dev/null) &
    local run=$!
    sleep 3
    awk '/^VmHWM/ { print $2 }' "/proc/$run/status"
    kill "$run" "$xvfb"
    wait "$run" "$xvfb" 2>/dev/null || true
    rm -f "$work/display"
}

measure() {
    echo "$1: $(bash "$top/scripts/first_frame.sh" "$viewer" | sed 's/.*: //') instructions to the first frame, $(resident) kB resident at most"
}

if [ "${ACCESS_BENCH_BUS:-}" = 1 ]; then
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    launcher=$!
    for _ in $(seq 100); do
        AT_SPI_BUS_ADDRESS=$(dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress 2>/dev/null | sed -n 's/.*string "\(.*\)"/\1/p') && break
        sleep 0.1
    done
    export AT_SPI_BUS_ADDRESS
    measure "with an accessibility bus"
    kill "$launcher"
    exit 0
fi
unset AT_SPI_BUS_ADDRESS
measure "without an accessibility bus"
ACCESS_BENCH_BUS=1 dbus-run-session -- bash "$0" "$viewer" 2> >(grep -v 'fd limit' >&2)
