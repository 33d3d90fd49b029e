#!/usr/bin/env bash
# Counts the instructions the viewer runs from exec to its first frame, under callgrind on a
# private Xvfb, in the sample household's data folder. Callgrind dumps its counts when the
# first whole-window draw (drawWindow) returns, so the figure covers the loader, libX11's
# connection, the colours, the window with its hints and icon, and the first page drawn.
# Then the viewer is ended; nothing in the viewer serves the measurement.
#
#     scripts/first_frame.sh [VIEWER]     (default build/hearthledger)
#
# FIRST_FRAME_KEEP=FILE copies callgrind's dump of the first frame to FILE.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/deps.sh"
need_packages valgrind xvfb xfonts-base
[ $# -gt 0 ] || build_targets hearthledger hearthledger-data
viewer=$(realpath "${1:-$top/build/hearthledger}")
tool="$top/build/hearthledger-data"

work=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

"$tool" import "$top/sample" "$work/data" >/dev/null

Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp >"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
display=":$(head -n1 "$work/display")"

cd "$work/data"
DISPLAY=$display valgrind --tool=callgrind --callgrind-out-file="$work/out.%p" \
    --dump-after='hl::drawWindow*' "$viewer" >/dev/null 2>"$work/valgrind" &
run=$!
for _ in $(seq 600); do
    compgen -G "$work/out.*.1" >/dev/null && break
    sleep 0.1
done
kill "$run"
wait "$run" 2>/dev/null || true
first=$(compgen -G "$work/out.*.1" | head -n1)
[ -n "$first" ] || { cat "$work/valgrind" >&2; echo "no dump after the first frame" >&2; exit 1; }
[ -z "${FIRST_FRAME_KEEP:-}" ] || cp "$first" "$FIRST_FRAME_KEEP"
echo "instructions from exec to the first frame: $(sed -n 's/^totals: //p' "$first")"
