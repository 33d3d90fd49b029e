#!/usr/bin/env bash
# Draws the pages of a data folder into PNG files on a private X server, with no display
# needed: builds Hearthledger if needed, then runs build/hearthledger-shots.
# Usage: bash scripts/pictures.sh [--scale N] DATA OUT [VIEW...]   (bash scripts/pictures.sh --help)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/deps.sh"

if [ $# -lt 2 ] && [ "${1:-}" != --help ] && [ "${1:-}" != -h ]; then
    echo "usage: bash scripts/pictures.sh [--scale N] DATA OUT [VIEW...]   (--help for the views)" >&2
    exit 2
fi

need_packages "${build_packages[@]}" xvfb xfonts-base
build_targets hearthledger hearthledger-shots >/dev/null
exec "$top/build/hearthledger-shots" "$@"
