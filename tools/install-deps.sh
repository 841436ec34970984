#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Does nothing when they are all present.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libqt6opengl6-dev qt6-charts-dev libgl-dev qt6-multimedia-dev
  libqt6sql6-sqlite libqt6sql6-psql libpq-dev libsqlite3-dev
  libjpeg62-turbo-dev libssl-dev libxlsxwriter-dev libzip-dev
  libgtest-dev libbenchmark-dev fonts-wqy-microhei poppler-utils qt6-translations-l10n
  postgresql postgresql-client
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
