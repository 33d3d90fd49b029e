#!/usr/bin/env bash
# Builds Hearthledger if needed, makes the sample household's data files and starts the
# viewer on them, on the display that DISPLAY names.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/deps.sh"

need_packages "${build_packages[@]}" xdg-utils
build_targets hearthledger hearthledger-data

data="$top/build/sample-data"
mkdir -p "$data"
"$top/build/hearthledger-data" import "$top/sample" "$data"

cd "$data"
status=0
"$top/build/hearthledger" || status=$?
if [ $status -eq 1 ] && [ -z "${DISPLAY:-}" ]; then
    echo "No X display is set: run this from a desktop session, or start a virtual one with" >&2
    echo "  apt-get install xvfb; Xvfb :1 -screen 0 1024x768x24 & DISPLAY=:1 bash scripts/run.sh" >&2
fi
exit $status
