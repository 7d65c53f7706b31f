#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Zelvane need, when missing.
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  clang-14 libclang-rt-14-dev
  qt6-base-dev libgl-dev qt6-translations-l10n
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  nlohmann-json3-dev libcli11-dev
  locales fonts-dejavu-core fonts-liberation2
  dpkg-dev file help2man lintian desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A decimal-comma locale, so the tests can check that no figure depends on the user's locale.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  if [ -f /etc/locale.gen ] && grep -q 'ru_RU.UTF-8 UTF-8' /etc/locale.gen; then
    as_root sed -i 's/^# *ru_RU.UTF-8 UTF-8/ru_RU.UTF-8 UTF-8/' /etc/locale.gen
    as_root locale-gen >/dev/null
  else
    as_root localedef -i ru_RU -f UTF-8 ru_RU.UTF-8 || true
  fi
fi
