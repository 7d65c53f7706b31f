#!/bin/sh
# Builds the Debian package of Zelvane in a fresh build folder, build-package/ (Release, without
# tests and benchmarks, with Debian's hardening flags), and prints the package's path. Installs
# what the build needs with apt-get first, as root or through sudo. The build's messages go to
# standard error, so that `deb=$(tools/package.sh)` takes the path alone.
set -eu

root=$(CDPATH= cd -- "$(dirname -- "$0")/.." && pwd)
build="$root/build-package"

"$root/tools/install-deps.sh" >&2

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

rm -rf -- "$build"
{
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
        -DZELVA_BUILD_TESTS=OFF -DZELVA_BUILD_BENCH=OFF \
        -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
    cmake --build "$build" -j"$(nproc)"
    (cd "$build" && cpack -G DEB)
} >&2

set -- "$build"/zelvane_*.deb
if [ "$#" -ne 1 ] || [ ! -f "$1" ]; then
    echo "package.sh: cpack made no single zelvane_*.deb in $build" >&2
    exit 1
fi
printf '%s\n' "$1"
