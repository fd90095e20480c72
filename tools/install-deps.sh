#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need.
# Does nothing when all of them are present; safe to run again.
set -euo pipefail

packages=(qt6-base-dev cmake g++ make libgtest-dev libbenchmark-dev
          xvfb xauth fonts-liberation2
          desktop-file-utils dpkg-dev file appstream man-db)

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
