#!/usr/bin/env bash
# Installs what building, running and testing need, from Debian's packages.
set -euo pipefail
PKGS=(cmake g++ pkg-config ninja-build qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-charts-dev
      libgl-dev libglu1-mesa-dev libgl1-mesa-dri libxlsxwriter-dev zlib1g-dev libgtest-dev libbenchmark-dev
      xvfb xauth fonts-dejavu-core fonts-liberation clang libclang-rt-14-dev python3-openpyxl ccache
      qt6-translations-l10n)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
