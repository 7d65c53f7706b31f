#!/bin/sh
# Builds Zelvane (Release) into build-run/ and starts Zelva there, beside its core catalogue:
# the program finds BaseRingCores.txt and Zelvane.ini in the folder it is started in.
# Installs what the build needs with apt-get first, as root or through sudo.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-run"

packages="cmake make g++ pkg-config qt6-base-dev qt6-translations-l10n libgtest-dev googletest libbenchmark-dev
nlohmann-json3-dev libcli11-dev fonts-dejavu-core fonts-liberation2"
missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
if [ -n "$missing" ]; then
    if [ "$(id -u)" -eq 0 ]; then
        as_root=""
    elif command -v sudo >/dev/null 2>&1; then
        as_root="sudo"
    else
        echo "run.sh: these packages are missing and neither root nor sudo is at hand:$missing" >&2
        exit 1
    fi
    echo "run.sh: installing$missing"
    $as_root apt-get update
    $as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZELVA_BUILD_TESTS=OFF -DZELVA_BUILD_BENCH=OFF
cmake --build "$build" -j"$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run.sh: built $build/Zelva, but there is no display (DISPLAY or WAYLAND_DISPLAY) to show it on." >&2
    exit 1
fi
cd "$build"
exec ./Zelva
