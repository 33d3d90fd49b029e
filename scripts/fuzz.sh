#!/usr/bin/env bash
# Builds the libFuzzer targets into build-fuzz/ with clang, writes their seed corpus (from the
# sample household and small fixtures) and runs each target for SECONDS (default 60).
#   bash scripts/fuzz.sh [SECONDS]
# FUZZ_FORKS=N runs N fuzzing processes per target. What a target finds (a crash, a broken
# invariant, a timeout, running out of memory) is kept in fuzz-findings/TARGET/, and the exit
# status is then 1. The corpus grows in build-fuzz/corpus/TARGET/ from run to run. A target
# with a dictionary (tests/fuzz/workbook.dict for fuzz_workbook) is run with it. FUZZ_TARGETS
# names the targets to run (default all).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/deps.sh"

seconds=${1:-60}
forks=${FUZZ_FORKS:-1}
build="$top/build-fuzz"
findings="$top/fuzz-findings"
read -r -a targets <<<"${FUZZ_TARGETS:-fuzz_viewer fuzz_source fuzz_export fuzz_workbook fuzz_xdnd fuzz_title}"

need_packages "${build_packages[@]}" "${fuzz_packages[@]}"
cmake -S "$top" -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DHL_FUZZ=ON -DBUILD_TESTING=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" fuzz_seeds

# The targets write their data files into scratch folders under TMPDIR, here a folder of this
# run's own (in memory where it can be), removed at the end with what a crash left there.
tmp=${TMPDIR:-/tmp}
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then tmp=/dev/shm; fi
TMPDIR=$(mktemp -d "$tmp/hearthledger-fuzz.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

rm -rf "$build/seeds"
"$build/tests/fuzz/fuzz_seeds" "$top/sample" "$build/seeds" >/dev/null

# "TARGET: N executions, cov C, ft F, corpus K" from the last status line of a log.
summary() {
    local t=$1 log=$2
    grep -E '^#[0-9]+.*cov: ' "$log" | tail -n 1 |
        sed -E "s/^#([0-9]+).*cov: ([0-9]+) ft: ([0-9]+) corp: ([0-9]+).*/$t: \1 executions, cov \2, ft \3, corpus \4/"
}

# The longest input of target $1: a workbook is a zip of some kilobytes, the sample's 90 KB.
max_len() { [ "$1" = fuzz_workbook ] && echo 131072 || echo 4096; }

# Runs target $1 for the time asked; false on a finding.
fuzz_one() {
    local t=$1 log="$build/$1.log"
    mkdir -p "$findings/$t" "$build/corpus/$t"
    local args=(-max_total_time="$seconds" -max_len="$(max_len "$t")" -timeout=10 -rss_limit_mb=2048
        -print_final_stats=1 -artifact_prefix="$findings/$t/")
    [ "$forks" -gt 1 ] && args+=(-fork="$forks")
    [ -f "$top/tests/fuzz/${t#fuzz_}.dict" ] && args+=(-dict="$top/tests/fuzz/${t#fuzz_}.dict")
    if "$build/tests/fuzz/$t" "${args[@]}" "$build/corpus/$t" "$build/seeds/$t" >"$log" 2>&1; then
        summary "$t" "$log"
        return 0
    fi
    echo "$t: FINDING, kept in fuzz-findings/$t/ (log: $log)"
    grep -E 'INVARIANT BROKEN|ERROR: |SUMMARY: |runtime error|Test unit written' "$log" | head -n 20
    return 1
}

failed=0
for t in "${targets[@]}"; do
    fuzz_one "$t" || failed=$((failed + 1))
done
echo "fuzz: $((${#targets[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]

