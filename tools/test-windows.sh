#!/bin/sh
# The Windows build: the whole program, velmarch3.exe, and the tests written for Windows so far
# (the host layer, the render interface's Direct3D 12 and Vulkan back ends, the renderer's shader
# compiler and the window's Windows side, the texture packs' file mapping, the mod recompiler with
# its JIT, and the program started without a cartridge image and on the synthetic one),
# cross-compiled with mingw-w64 into build-windows/ over the libraries tools/windows-deps.sh
# cross-builds from Debian's source packages, and run under Wine (tools/windows-wine-tests.sh). It
# is a check build, optimised least (VELM_OPTIMIZE), whose program accepts the tests' synthetic
# game image alone (VELM_SYNTHETIC_CARTRIDGE), so that its run into the game under Wine needs no
# second build: its programs only have to run their tests; a Windows program to play is the same
# configuration without those two settings. Set-up, the libraries, configuring, building, the
# first Wine start and testing each print their time. With --build-only it stops before Wine, for
# a caller that runs tools/windows-wine-tests.sh itself (CI, beside another stage).
set -eu
cd "$(dirname "$0")/.."
. tools/stage.sh
stage setup tools/setup-debian.sh
build=build-windows
# Its libraries take the same least optimisation as the build over them.
stage "windows libraries" env VELM_DEPS_OPTIMIZE=-O1 tools/windows-deps.sh "$build" asmjit zlib zstd libzip sdl2 imgui
stage "windows configure" cmake -S . -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DVELM_SANITIZE=OFF -DVELM_BUILD_TESTS=ON -DVELM_BUILD_BENCHMARKS=OFF -DVELM_OPTIMIZE="-O1 -g0" \
  -DVELM_SYNTHETIC_CARTRIDGE=ON
stage "windows build" cmake --build "$build" --target velmarch3 platform_tests rhi_d3d12_tests \
  rhi_d3d12_device_tests rhi_vulkan_tests prism_shader_compiler_tests prism_com_file_dialog_tests \
  prism_graphics_api_tests prism_win32_window_tests texture_packs_mapping_tests recompiler_tests \
  mod_symbols_corpus_tests app_windows_program_tests
[ "${1:-}" = --build-only ] || tools/windows-wine-tests.sh "$build"
