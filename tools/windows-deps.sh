#!/bin/sh
# The libraries of the Windows cross build that Debian builds for Linux only. Each is built from the
# upstream sources of its Debian source package (the version its Linux -dev package has, so both
# builds link the same code; Debian's own patches are not applied), fetched with apt through lists
# of the build's own, leaving the system's apt sources alone, and cross-compiled with mingw-w64
# into <build>/deps/<name>. A library already there is skipped.
#
# What a build makes is kept in the user's cache too (VELM_DEPS_CACHE, by default
# ~/.cache/velmarch3/windows-deps; empty: none), under a key of everything that made it: this
# script, the toolchain file and its compiler's version, the optimisation and the Debian version of
# the sources. Another clone or a fresh build folder then copies it instead of fetching and
# building it again, as a machine keeps its installed packages; a new version of any of them makes
# a new key, and the old entry of that library is removed.
#
#   tools/windows-deps.sh <build> <name>...
#
# asmjit, which the code-mod JIT writes through its assembler (built without its compiler); and for
# the program: zlib, zstd, libzip (over that zlib, without the other codecs and the crypto it can
# take), SDL2, and Dear ImGui's sources, which its Debian build ships no form of but a Linux library
# (cmake/VelmWindowsLibraries.cmake compiles them into the build).
set -eu
cd "$(dirname "$0")/.."
build=$1
shift
deps="$PWD/$build/deps"
toolchain="$PWD/cmake/mingw-w64-x86_64.cmake"
apt_dir="$deps/apt"
apt_options="-o Dir::Etc::SourceList=$apt_dir/sources.list -o Dir::Etc::SourceParts=/dev/null
  -o Dir::State::Lists=$apt_dir/lists -o APT::Sandbox::User=root -o Debug::NoLocking=1 -qq"
jobs=${VELM_JOBS:-$(nproc)}
# Their optimisation (VELM_DEPS_OPTIMIZE, CMake's Release flags by default): the check build of
# tools/test-windows.sh, whose programs only run their tests over them, takes -O1.
optimize=${VELM_DEPS_OPTIMIZE:-}
cache=${VELM_DEPS_CACHE-${XDG_CACHE_HOME:-${HOME:-/root}/.cache}/velmarch3/windows-deps}

# The lists are fetched anew once in each run that builds something, so a -dev package upgraded
# since the last run finds its sources.
lists_fetched=
apt_lists() {
  [ -n "$lists_fetched" ] && return 0
  mkdir -p "$apt_dir/lists/partial"
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  # A -dev package updated since the release (zstd's) has its sources in the security or the
  # updates suite.
  {
    echo "deb-src http://deb.debian.org/debian $suite main"
    echo "deb-src http://deb.debian.org/debian $suite-updates main"
    echo "deb-src http://deb.debian.org/debian-security $suite-security main"
  } >"$apt_dir/sources.list"
  # shellcheck disable=SC2086
  apt-get $apt_options update
  lists_fetched=1
}

# fetch <Linux package>: unpacks the upstream sources of its Debian source package into
# $deps/source/<source package> and sets source_dir to it.
fetch() {
  apt_lists
  name=$(dpkg-query -W -f='${source:Package}' "$1")
  version=$(dpkg-query -W -f='${source:Version}' "$1")
  download="$deps/download/$name"
  rm -rf "$download" "$deps/source/$name"
  mkdir -p "$download" "$deps/source/$name"
  # The upstream sources are what is built (Debian's patches are not applied), so where the mirror
  # serves the exact version's files no more (zstd's security update here), another Debian
  # revision of the same upstream version gives the same sources.
  upstream=${version#*:}
  upstream=${upstream%-*}
  # shellcheck disable=SC2086
  for candidate in "$version" $(apt-cache $apt_options showsrc "$name" | sed -n 's/^Version: //p'); do
    [ "$candidate" = "$version" ] || [ "$(echo "${candidate#*:}" | sed 's/-[^-]*$//')" = "$upstream" ] || continue
    # shellcheck disable=SC2086
    (cd "$download" && apt-get $apt_options source --download-only "$name=$candidate" >/dev/null 2>&1) && break
    rm -rf "${download:?}"/*
  done
  if ! find "$download" -name "*.orig.tar.*" ! -name '*.asc' | grep -q .; then
    echo "windows-deps: no sources of $name $version" >&2
    exit 1
  fi
  tar -xf "$(find "$download" -name "*.orig.tar.*" ! -name '*.asc' | head -n 1)" -C "$deps/source/$name"
  rm -rf "$download"
  source_dir=$(find "$deps/source/$name" -mindepth 1 -maxdepth 1 -type d | head -n 1)
}

# cmake_build <name> <folder of the CMake project> <options>...: configures, builds and installs it
# into $deps/<name>; with $only set, builds that target alone and leaves the installing to the
# caller. Its progress lines are kept out of the stage's log unless the build fails.
cmake_build() {
  name=$1
  project=$2
  shift 2
  log="$deps/$name-build.log"
  if ! { cmake -S "$project" -B "$deps/$name-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps/$name" -DCMAKE_PREFIX_PATH="$deps/zlib" \
    -DBUILD_SHARED_LIBS=OFF ${optimize:+"-DCMAKE_C_FLAGS_RELEASE=$optimize -DNDEBUG"} \
    ${optimize:+"-DCMAKE_CXX_FLAGS_RELEASE=$optimize -DNDEBUG"} "$@" && cmake --build "$deps/$name-build" -j "$jobs" ${only:+--target "$only"} &&
    { [ -n "${only:-}" ] || cmake --install "$deps/$name-build"; }; } >"$log" 2>&1; then
    cat "$log"
    exit 1
  fi
  rm -f "$log"
}

# built <name>: whether a library is there already (its archive, Dear ImGui's sources).
built() {
  case $1 in
  asmjit) [ -f "$deps/asmjit/lib/libasmjit.a" ] ;;
  zlib) [ -f "$deps/zlib/lib/libz.a" ] ;;
  zstd) [ -f "$deps/zstd/lib/libzstd.a" ] ;;
  libzip) [ -f "$deps/libzip/lib/libzip.a" ] ;;
  sdl2) [ -f "$deps/sdl2/lib/libSDL2.a" ] ;;
  imgui) [ -f "$deps/imgui/imgui.cpp" ] ;;
  *)
    echo "windows-deps: no such library: $1" >&2
    exit 2
    ;;
  esac
}

# package_of <name>: the Linux -dev package whose sources a library is built from.
package_of() {
  case $1 in
  asmjit) echo libasmjit-dev ;;
  zlib) echo zlib1g-dev ;;
  zstd) echo libzstd-dev ;;
  libzip) echo libzip-dev ;;
  sdl2) echo libsdl2-dev ;;
  imgui) echo libimgui-dev ;;
  esac
}

# cache_key <name>: what a kept build of the library was made from; libzip is built over zlib.
cache_key() {
  {
    cat tools/windows-deps.sh "$toolchain"
    x86_64-w64-mingw32-g++-posix --version 2>/dev/null | head -n 1
    echo "optimize $optimize"
    dpkg-query -W -f='${source:Package} ${source:Version}\n' "$(package_of "$1")"
    [ "$1" != libzip ] || dpkg-query -W -f='${source:Version}\n' zlib1g-dev
  } | sha256sum | cut -c1-16
}

# restore <name>: copies a kept build of the library into the build folder, if there is one.
restore() {
  [ -n "$cache" ] || return 1
  kept="$cache/$1-$(cache_key "$1")"
  [ -d "$kept" ] || return 1
  rm -rf "${deps:?}/$1"
  mkdir -p "$deps"
  cp -a "$kept" "$deps/$1" && built "$1"
}

# keep <name>: copies a library just built into the cache, in place of older builds of it. The
# copy is made beside its final name and renamed, so a run beside this one finds all or nothing.
keep() {
  [ -n "$cache" ] || return 0
  key=$(cache_key "$1")
  mkdir -p "$cache"
  for old in "$cache/$1"-*; do
    [ -d "$old" ] && [ "$old" != "$cache/$1-$key" ] && rm -rf "$old"
  done
  partial=$(mktemp -d "$cache/.partial-$1-XXXXXX")
  if cp -a "$deps/$1/." "$partial" && mv -T "$partial" "$cache/$1-$key" 2>/dev/null; then
    return 0
  fi
  rm -rf "$partial"
}

# build_library <name>: fetches and builds one of them.
build_library() {
  library=$1
  case $library in
  asmjit)
    fetch libasmjit-dev
    cmake_build asmjit "$source_dir" -DASMJIT_STATIC=ON -DASMJIT_NO_FOREIGN=ON -DASMJIT_NO_COMPILER=ON \
      -DASMJIT_TEST=OFF
    ;;
  zlib)
    fetch zlib1g-dev
    # Debian's sources leave out the DLL's resource script, so the static library alone is built,
    # under the name the Linux build links.
    only=zlibstatic cmake_build zlib "$source_dir"
    mkdir -p "$deps/zlib/lib" "$deps/zlib/include"
    cp "$deps/zlib-build/libzlibstatic.a" "$deps/zlib/lib/libz.a"
    cp "$source_dir/zlib.h" "$deps/zlib-build/zconf.h" "$deps/zlib/include/"
    ;;
  zstd)
    fetch libzstd-dev
    cmake_build zstd "$source_dir/build/cmake" -DZSTD_BUILD_PROGRAMS=OFF -DZSTD_BUILD_TESTS=OFF \
      -DZSTD_BUILD_SHARED=OFF -DZSTD_BUILD_STATIC=ON -DZSTD_MULTITHREAD_SUPPORT=ON
    ;;
  libzip)
    fetch libzip-dev
    cmake_build libzip "$source_dir" -DZLIB_LIBRARY="$deps/zlib/lib/libz.a" -DZLIB_INCLUDE_DIR="$deps/zlib/include" \
      -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
      -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
      -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
      -DBUILD_DOC=OFF
    ;;
  sdl2)
    fetch libsdl2-dev
    # Without what the program never calls, a third of SDL's sources: its 2D renderers, OpenGL, its
    # Vulkan loading (the render interface makes its surfaces itself), haptics, power and sensors.
    cmake_build sdl2 "$source_dir" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_RENDER=OFF \
      -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF -DSDL_HAPTIC=OFF -DSDL_POWER=OFF -DSDL_SENSOR=OFF
    ;;
  imgui)
    fetch libimgui-dev
    rm -rf "$deps/imgui"
    mv "$source_dir" "$deps/imgui"
    ;;
  esac
}

# zlib first, since libzip builds over it; the others then all at once: one after another, a
# library's configure step (SDL's hundreds of compiler checks) and the last large files of its
# build (asmjit's) left a core idle (asmjit kept 0.9 of two cores busy, SDL 1.5), and beside each
# other they keep both busy. The lists are fetched before, once.
missing=
for library in "$@"; do
  built "$library" || restore "$library" || missing="$missing $library"
done
[ -n "$missing" ] || exit 0
apt_lists
case " $missing " in
*" zlib "*) build_library zlib ;;
esac
pids=
for library in $missing; do
  if [ "$library" != zlib ]; then
    build_library "$library" &
    pids="$pids $!"
  fi
done
failed=0
for pid in $pids; do
  wait "$pid" || failed=1
done
[ "$failed" = 0 ] || exit 1
rm -rf "$deps/source" "$deps"/*-build
for library in $missing; do
  keep "$library"
done
