#!/bin/sh
# asmjit for the Windows cross build. Debian builds it for Linux only, so its Debian source package
# (the version libasmjit-dev has) is fetched with apt into a list of the build's own, leaving the
# system's apt sources alone, and cross-compiled with mingw-w64 into <build>/deps/asmjit, without
# its compiler, which the code-mod JIT does not use (it writes through the assembler). Does nothing
# when that is already there.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build-windows}
deps="$PWD/$build/deps"
prefix="$deps/asmjit"
if [ -f "$prefix/lib/libasmjit.a" ]; then
  exit 0
fi
version=$(dpkg-query -W -f='${source:Version}' libasmjit-dev)
apt_dir="$deps/apt"
mkdir -p "$apt_dir/lists/partial" "$deps/source"
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
echo "deb-src http://deb.debian.org/debian $suite main" >"$apt_dir/sources.list"
apt_options="-o Dir::Etc::SourceList=$apt_dir/sources.list -o Dir::Etc::SourceParts=/dev/null
  -o Dir::State::Lists=$apt_dir/lists -o APT::Sandbox::User=root -o Debug::NoLocking=1 -qq"
# shellcheck disable=SC2086
apt-get $apt_options update
rm -rf "$deps/source"/*
# shellcheck disable=SC2086
(cd "$deps/source" && apt-get $apt_options source --download-only "asmjit=$version" >/dev/null)
tar -xf "$deps/source"/asmjit_*.orig.tar.xz -C "$deps/source"
source_dir=$(find "$deps/source" -mindepth 1 -maxdepth 1 -type d -name 'asmjit-*')
cmake -S "$source_dir" -B "$deps/asmjit-build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DASMJIT_STATIC=ON -DASMJIT_NO_FOREIGN=ON -DASMJIT_NO_COMPILER=ON \
  -DASMJIT_TEST=OFF >/dev/null 2>&1
# Its progress lines are kept out of the stage's log unless the build fails.
if ! cmake --build "$deps/asmjit-build" -j "${VELM_JOBS:-$(nproc)}" >"$deps/asmjit-build.log" 2>&1; then
  cat "$deps/asmjit-build.log"
  exit 1
fi
cmake --install "$deps/asmjit-build" >/dev/null
rm -rf "$deps/asmjit-build" "$deps/asmjit-build.log" "$deps/source"
