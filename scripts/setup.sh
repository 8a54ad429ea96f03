#!/usr/bin/env bash
# Installs every Debian package that building, testing and running need; does nothing when all are present.
set -euo pipefail
pkgs=(build-essential cmake ninja-build ccache pkg-config clang lld
      qtbase5-dev qtbase5-dev-tools libqt5sql5 libqt5webkit5-dev qtmultimedia5-dev libqt5svg5-dev
      qttools5-dev qttools5-dev-tools qttranslations5-l10n
      protobuf-compiler libprotobuf-dev libsqlcipher-dev libssl-dev libxss-dev libx11-dev
      libcpp-httplib-dev xvfb xauth fonts-wqy-microhei unicode-data ffmpeg bzip2 tzdata
      libqt5x11extras5-dev libxcb-keysyms1-dev xdotool libgumbo-dev
      nftables libudt-dev libarchive-dev python3 clang-format)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Debian's npm only when no npm is on the path (a node installation may bring its own).
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Web assets (icons, emoticons) from the npm registry, installed exactly as package-lock.json
# pins them into a cache folder outside the tree. The folder is named after the lock file's
# hash (the same key CMake computes), so a changed lock installs afresh; ".complete" marks a
# finished install, so a broken one is never taken for a good one.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
key="$(sha256sum "$root/package-lock.json" | cut -c1-16)"
dest="${XDG_CACHE_HOME:-$HOME/.cache}/quorvane/npm/$key"
if [ ! -f "$dest/.complete" ]; then
  echo "Installing the web assets into $dest"
  rm -rf "$dest"
  mkdir -p "$dest"
  cp "$root/package.json" "$root/package-lock.json" "$dest/"
  (cd "$dest" && npm ci --ignore-scripts --no-audit --no-fund --no-update-notifier --loglevel=error)
  touch "$dest/.complete"
fi
