#!/usr/bin/env bash
# Installs what the tests need, then builds and runs every test twice: a Release build (as
# the README's install builds) with warnings as errors, and an AddressSanitizer +
# UndefinedBehaviorSanitizer build; then builds the Debian package (its tests skipped, as they
# have just run), which lintian must pass without an error or a warning, and checks what the
# .deb holds; then runs every fuzz target briefly, so that a regression they find fails the
# tests.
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

echo "== package"
started=$SECONDS
PACKAGE_CHECK=0 bash "$top/scripts/package.sh"
bash "$top/tests/package/deb_contents_test.sh" "$top" \
    "$top/dist/hearthledger_$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)_$(dpkg-architecture -q DEB_HOST_ARCH).deb"
echo "== package: $((SECONDS - started)) s"
bash "$top/scripts/fuzz.sh" 10
