#!/bin/sh
# Installs what is missing, builds the program and runs it.
set -eu
cd "$(dirname "$0")/.."
tools/setup-debian.sh
cmake -S . -B build -G Ninja -DVELM_BUILD_TESTS=OFF -DVELM_BUILD_BENCHMARKS=OFF -DVELM_SYNTHETIC_CARTRIDGE=OFF
cmake --build build --target velmarch3
exec build/app/velmarch3
