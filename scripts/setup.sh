#!/usr/bin/env bash
# Installs every Debian package that building, testing and running need; does nothing when all are present.
set -euo pipefail
pkgs=(build-essential cmake ninja-build ccache pkg-config clang lld
      qtbase5-dev qtbase5-dev-tools libqt5sql5 libqt5webkit5-dev qtmultimedia5-dev libqt5svg5-dev
      qttools5-dev qttools5-dev-tools qttranslations5-l10n
      protobuf-compiler libprotobuf-dev libsqlcipher-dev libssl-dev libxss-dev libx11-dev
      libcpp-httplib-dev xvfb xauth fonts-wqy-microhei unicode-data ffmpeg bzip2 tzdata)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
echo "Installing: ${missing[*]}"
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
