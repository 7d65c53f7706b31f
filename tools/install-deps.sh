#!/usr/bin/env bash
# Installs the Debian packages that Zelvane needs, when missing: with --run those that building
# and running the program need (tools/run.sh), without it also those of the tests, the fuzzers,
# the sanitizers and the package (tools/test.sh). This is the one list of them.
set -euo pipefail

run_packages=(
  cmake make g++ pkg-config
  qt6-base-dev libgl-dev qt6-translations-l10n
  qt6-charts-dev libqt6opengl6-dev qt6-svg-dev
  nlohmann-json3-dev libcli11-dev
  fonts-dejavu-core fonts-liberation2
)
test_packages=(
  clang-14 libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  locales
  dpkg-dev file help2man lintian desktop-file-utils appstream
  poppler-utils
)

packages=("${run_packages[@]}")
if [ "${1:-}" != "--run" ]; then
  packages+=("${test_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "install-deps.sh: neither root nor sudo is at hand to run: $*" >&2
    exit 1
  fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[ "${1:-}" = "--run" ] && exit 0

# A decimal-comma locale, so the tests can check that no figure depends on the user's locale.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  if [ -f /etc/locale.gen ] && grep -q 'ru_RU.UTF-8 UTF-8' /etc/locale.gen; then
    as_root sed -i 's/^# *ru_RU.UTF-8 UTF-8/ru_RU.UTF-8 UTF-8/' /etc/locale.gen
    as_root locale-gen >/dev/null
  else
    as_root localedef -i ru_RU -f UTF-8 ru_RU.UTF-8 || true
  fi
fi
