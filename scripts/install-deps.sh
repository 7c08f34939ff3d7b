#!/usr/bin/env bash
# Installs what building, running and testing need, from Debian's packages.
set -euo pipefail
PKGS=(cmake g++ pkg-config ninja-build qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-charts-dev
      libgl-dev libglu1-mesa-dev libgl1-mesa-dri libxlsxwriter-dev zlib1g-dev libgtest-dev libbenchmark-dev
      xvfb xauth fonts-dejavu-core fonts-liberation clang libclang-rt-14-dev python3-openpyxl ccache
      qt6-translations-l10n locales x11-utils libxxhash-dev
      # The printed report of long notes is checked in LibreOffice's PDF, read by pdftotext.
      libreoffice-calc-nogui poppler-utils
      # The keys are tested under real keyboard layouts with real key presses.
      x11-xkb-utils libxtst-dev)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The users' locale, in which the suite runs a second time (scripts/test.sh).
if ! locale -a 2>/dev/null | grep -qx 'cs_CZ\.utf8'; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  if grep -q '^# *cs_CZ\.UTF-8 UTF-8' /etc/locale.gen; then
    $SUDO sed -i 's/^# *\(cs_CZ\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^cs_CZ\.UTF-8 UTF-8' /etc/locale.gen; then
    echo 'cs_CZ.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen >/dev/null
fi
