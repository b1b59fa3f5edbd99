#!/usr/bin/env bash
# Installs the Debian packages the build needs; only what is missing, so a second run does nothing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libpugixml-dev zlib1g-dev libssl-dev libcurl4-openssl-dev
  libasio-dev libsqlite3-dev libpqxx-dev postgresql libmimalloc-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev
  libfreetype-dev fonts-open-sans fonts-liberation2 fonts-league-spartan fonts-dejavu-core
  clang libclang-rt-14-dev
  xvfb xauth xdotool
  espeak-ng sox
  python3
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
