# Installs the Debian packages named in "$@" that are missing, with one apt-get update.
# Sourced by run.sh, test.sh and fuzz.sh; works as root or through sudo.
need_packages() {
    local missing=()
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The Build-Depends of debian/control hold build_packages and test_packages too (the latter
# for <!nocheck>), as the build_depends test checks.
# What building the viewer and its tools needs: Xlib with XTEST and RENDER, libpng for the
# pictures, libzip and Expat for the household's workbooks, found through
# pkg-config (pkgconf).
build_packages=(g++ cmake make pkgconf libx11-dev libxtst-dev libxrender-dev libpng-dev libzip-dev libexpat1-dev)
# What the tests need besides: GoogleTest, Xvfb with its fonts, a window manager, the desktop's
# validators and launchers, weston with Xwayland, the spreadsheet that checks the workbooks, and
# Gnumeric, whose ssconvert made the CSV fixtures (tests/fixtures/csv/make.sh).
test_packages=(libgtest-dev xvfb xfonts-base xauth desktop-file-utils openbox
    weston xwayland libreoffice-calc-nogui gnumeric dex libgtk-3-bin appstream)
# What the benchmarks need besides: Google Benchmark.
bench_packages=(libbenchmark-dev)
# What the fuzz targets need besides: clang and its runtime libraries, libFuzzer among them.
fuzz_packages=(clang-14 libclang-rt-14-dev)

# Configures and builds into the folder $1 with the extra CMake options that follow.
build_into() {
    local dir=$1
    shift
    cmake -S "$top" -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}

# Builds the named targets into build/, configuring it first when it is new: without the
# tests, whose packages only test.sh installs (it turns them on in the same folder).
build_targets() {
    [ -f "$top/build/CMakeCache.txt" ] || cmake -S "$top" -B "$top/build" -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$top/build" -j "$(nproc)" --target "$@"
}
