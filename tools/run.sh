#!/bin/sh
# Builds Zelvane (Release) into build-run/ and starts Zelva there, beside its core catalogue:
# the program finds BaseRingCores.txt and Zelvane.ini in the folder it is started in.
# Installs what the build needs with apt-get first (tools/install-deps.sh --run), as root or
# through sudo.
set -eu

root=$(CDPATH= cd -- "$(dirname -- "$0")/.." && pwd)
build="$root/build-run"

"$root/tools/install-deps.sh" --run

cd "$root"
cmake --preset run
cmake --build --preset run -j"$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run.sh: built $build/Zelva, but there is no display (DISPLAY or WAYLAND_DISPLAY) to show it on." >&2
    exit 1
fi
cd "$build"
exec ./Zelva
