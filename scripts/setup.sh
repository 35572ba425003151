#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, where missing. Safe to run again.
#   scripts/setup.sh          the packages of the native build
#   scripts/setup.sh --arm64  also the arm64 cross compiler, the arm64 libraries and qemu to run them
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  nlohmann-json3-dev libfmt-dev libutfcpp-dev libhowardhinnant-date-dev
  openjdk-17-jdk-headless libandroid-json-java
  fonts-noto-cjk
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev  # the fuzz preset's libFuzzer and sanitizer runtimes
  xvfb xauth xdotool  # windows under a virtual display, played by record_replay.sh
)
if [ "${1:-}" = "--arm64" ]; then
  PACKAGES+=(
    g++-aarch64-linux-gnu qemu-user
    libfmt-dev:arm64 libutfcpp-dev:arm64 libhowardhinnant-date-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
    libsdl2-dev:arm64 libsdl2-ttf-dev:arm64 libsdl2-mixer-dev:arm64 libsdl2-image-dev:arm64
    libjack-dev:arm64  # the mixer's synthesiser takes either JACK; apt must be told the one the amd64 side has
    openjdk-17-jdk-headless:arm64
  )
fi

missing=()
for package in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  if [ "${1:-}" = "--arm64" ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
    $SUDO dpkg --add-architecture arm64
  fi
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
