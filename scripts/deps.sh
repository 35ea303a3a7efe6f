#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Torvel
# need (libicu-dev gives the Unicode character properties; librsvg2-bin renders the icon; desktop-file-utils, appstream,
# dpkg-dev, groff-base and lintian check and build the Debian package; manpages-ja is
# real UTF-8 Japanese text for the round-trip tests; weston, qt6-wayland,
# libweston-10-dev and wayland-protocols run the program on a headless
# Wayland compositor; libxtst-dev builds the benchmarks' key presser; time
# measures peak memory beside the peers). Uses sudo only when not already root; does nothing when all are there.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgtest-dev libbenchmark-dev
  fonts-ipafont-gothic fonts-noto-cjk xvfb xauth xdotool libxtst-dev poppler-utils ripgrep hyperfine
  clang libclang-rt-14-dev time libicu-dev
  librsvg2-bin desktop-file-utils appstream dpkg-dev groff-base manpages-ja
  qt6-translations-l10n lintian
  weston qt6-wayland libweston-10-dev libwayland-dev wayland-protocols)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q "${missing[@]}"
