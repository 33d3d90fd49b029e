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

# The one list of the packages the build, the tests, the benchmarks and the fuzz targets need.
# Each name is also written in debian/control's Build-Depends (build_packages, and
# test_packages for <!nocheck>) and in the README (its table of these lists, and
# build_packages in its install command); the build_depends test checks all of them.
# What building the viewer and its tools needs: Xlib with XTEST and RENDER, libpng for the
# pictures, libzip, zlib and Expat for the household's workbooks (the workbook rule needs only
# zlib and Expat), ATK and its AT-SPI bridge for the accessibility module, found through
# pkg-config (pkgconf).
build_packages=(g++ cmake make pkgconf libx11-dev libxtst-dev libxrender-dev libpng-dev libzip-dev zlib1g-dev libexpat1-dev
    libatk1.0-dev libatk-bridge2.0-dev)
# What the tests need besides: GoogleTest, Xvfb with its fonts, a window manager, the desktop's
# validators and launchers, weston with Xwayland, the spreadsheet that checks the workbooks, and
# Gnumeric, whose ssconvert made the CSV fixtures (tests/fixtures/csv/make.sh), GTK 3 for
# Python, whose drag source drops a workbook on the window and whose client pastes a copied
# page, LibreOffice's UNO for Python, which types into a new workbook and saves it, xclip,
# which pastes each target, the clipboard manager parcellite, XlsxWriter, odfpy and pandas,
# which wrote the data libraries' sources (tests/fixtures/writers/make.py), and a session bus
# (dbus-daemon's dbus-run-session) with the accessibility bus (at-spi2-core) and its Python
# client (python3-pyatspi), which reads the window as a screen reader does.
test_packages=(libgtest-dev xvfb xfonts-base xauth desktop-file-utils openbox
    weston xwayland libreoffice-calc-nogui gnumeric dex libgtk-3-bin appstream python3-gi
    gir1.2-gtk-3.0 python3-uno xclip parcellite python3-xlsxwriter python3-odf python3-pandas
    dbus-daemon at-spi2-core python3-pyatspi)
# What the benchmarks need besides: Google Benchmark.
bench_packages=(libbenchmark-dev)
# What the fuzz targets need besides: clang and its runtime libraries, libFuzzer among them.
fuzz_packages=(clang-14 libclang-rt-14-dev)
# The package that serves each library the CMake files find, "NAME PACKAGE": find_package's
# NAME, each part of X11 they use (X11_PART from X11_PART_FOUND or X11_PART_LIB, X11::TARGET)
# and pkg-config:MODULE for pkg_check_modules. The build_depends test wants a line for every
# one the CMake files name, none for what they do not, and each package in a list above.
cmake_packages=(
    "X11 libx11-dev"
    "X11_Xrender libxrender-dev"
    "X11::Xrender libxrender-dev"
    "X11_XTest libxtst-dev"
    "PNG libpng-dev"
    "PkgConfig pkgconf"
    "pkg-config:libzip libzip-dev"
    "pkg-config:zlib zlib1g-dev"
    "pkg-config:expat libexpat1-dev"
    "pkg-config:atk libatk1.0-dev"
    "pkg-config:atk-bridge-2.0 libatk-bridge2.0-dev"
    "GTest libgtest-dev"
    "benchmark libbenchmark-dev"
)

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
