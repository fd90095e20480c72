#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build, the tests and the window need;
# with the Makefile targets as arguments (make.sh passes them), lintian and
# clang-format too for the test targets, whose tests run them, and the
# session and accessibility buses that the screen-reader tests start, with
# Python's AT-SPI client that reads the running window and xdotool that
# presses its keys.
# Does nothing when all of them are present; safe to run again.
set -euo pipefail

# libxkbcommon-dev (a few headers): Qt's Gui module looks for it on every
# configure, and says so at each look when it is missing. qt6-l10n-tools:
# lrelease, which compiles the window's translation at build time.
# libxcb1-dev: the window reads the X11 notification area's events itself.
packages=(qt6-base-dev cmake g++ make libgtest-dev libbenchmark-dev
          xvfb xauth x11-utils fonts-liberation2 hicolor-icon-theme
          desktop-file-utils dpkg-dev file appstream man-db
          libxkbcommon-dev qt6-l10n-tools libxcb1-dev)
for target in "$@"; do
  case $target in
    test|test-*) packages+=(lintian clang-format dbus-daemon dbus-bin at-spi2-core python3-pyatspi xdotool); break ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
