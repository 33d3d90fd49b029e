#!/usr/bin/env bash
# Installs what the tests need, then builds and runs every test twice: a Release build (as
# the README's install builds) with warnings as errors, and an AddressSanitizer +
# UndefinedBehaviorSanitizer build; then runs every fuzz target briefly, so that a regression
# they find fails the tests.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/deps.sh"

need_packages "${build_packages[@]}" "${test_packages[@]}" "${bench_packages[@]}" "${fuzz_packages[@]}"

run_suite() {
    local dir=$1
    shift
    echo "== $(basename "$dir")"
    build_into "$dir" -DHL_WERROR=ON -DBUILD_TESTING=ON "$@"
    ctest --test-dir "$dir" --output-on-failure -j 4
}

run_suite "$top/build" -DCMAKE_BUILD_TYPE=Release -DHL_BENCHMARKS=ON
run_suite "$top/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DHL_SANITIZE=ON
bash "$top/scripts/fuzz.sh" 10
