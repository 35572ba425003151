#!/usr/bin/env bash
# Builds Ombrix and Velmora as shared libraries alone (BUILD_SHARED_LIBS=ON, in build/shared), installs
# them, moves the prefix (installed libraries must find each other wherever it lies, and name no path of
# this build), builds the example game of another studio (examples/consumer) against it and runs it.
# Then the pkg-config files: a one-file program built with nothing but `pkg-config --cflags --libs
# velmora`, against the moved prefix and against the Debian package (cpack -G DEB) unpacked into a
# scratch root. Ends with what libvelmora.so needs and how many symbols it exports.
#   scripts/check_shared_build.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/shared
work="$PWD/$build/check"
rm -rf "$work"
mkdir -p "$work"

cmake -S . -B "$build" -G Ninja -DBUILD_SHARED_LIBS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDREAMWEAVE_WERROR=ON >/dev/null
cmake --build "$build"
cmake --install "$build" --prefix "$work/staging" >/dev/null
mv "$work/staging" "$work/prefix"
if grep -rlF -e "$PWD" -e "$work/staging" "$work/prefix"; then
  echo "check_shared_build: the files above name a path of this machine's build" >&2
  exit 1
fi

cmake -S examples/consumer -B "$work/consumer" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/consumer"
"$work/consumer/consumer_game"
OMBRIX_JAVA_PATH="$work/prefix/share/java" "$work/consumer/consumer_desktop"

# A build without CMake: only what pkg-config says, the run path from the module's libdir.
cat > "$work/pkg_config_consumer.cpp" <<'CPP'
#include <cstdio>
#include <string>

#include "velmora/velmora_error.h"
#include "velmora/velmora_error_codes.h"
#include "velmora/velmora_version.h"

int main() {
  velmora::VelmoraError error(std::string(velmora::error_codes::kNoFill), "No ad available");
  std::printf("pkg-config consumer: Velmora %s, %s\n", velmora::VelmoraLayerVersion(), error.ToString().c_str());
  return error.Code() == "no_fill" ? 0 : 1;
}
CPP
pkg_config_consumer() {  # PKG_CONFIG_PATH OUTPUT
  local flags libdir
  flags="$(PKG_CONFIG_PATH="$1" pkg-config --cflags --libs velmora)"
  libdir="$(PKG_CONFIG_PATH="$1" pkg-config --variable=libdir velmora)"
  echo "pkg-config --cflags --libs velmora: $flags"
  # shellcheck disable=SC2086
  g++ -std=c++20 "$work/pkg_config_consumer.cpp" -o "$2" $flags -Wl,-rpath,"$libdir"
  "$2"
}
pkg_config_consumer "$work/prefix/lib/pkgconfig" "$work/pkg_config_consumer"

# The Debian package of the same build: its files, unpacked (not installed) into a scratch root.
(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null)
deb="$(ls "$work"/deb/libombrix-velmora-dev_*.deb)"
dpkg-deb -f "$deb" Package Version Architecture Depends
contents="$(dpkg-deb -c "$deb")"
for file in lib/libvelmora.so lib/libombrix_core.so lib/pkgconfig/velmora.pc lib/pkgconfig/ombrix-core.pc \
            lib/cmake/Velmora/VelmoraConfig.cmake include/velmora/velmora_error_codes.h share/java/ombrix.jar \
            share/doc/libombrix-velmora-dev/CHANGELOG.md share/doc/libombrix-velmora-dev/velmora/README.md; do
  if ! grep -q " \./usr/$file" <<<"$contents"; then
    echo "check_shared_build: $(basename "$deb") lacks /usr/$file" >&2
    exit 1
  fi
done
echo "$(basename "$deb"): $(grep -c '^-' <<<"$contents") files"
dpkg -x "$deb" "$work/root"
pkg_config_consumer "$work/root/usr/lib/pkgconfig" "$work/pkg_config_consumer_deb"

velmora="$work/prefix/lib/libvelmora.so"
readelf -d "$velmora" | grep -E 'NEEDED|SONAME'
echo "libvelmora.so exports $(nm -D --defined-only "$velmora" | wc -l) dynamic symbols"
