#!/bin/sh
# The libFuzzer build's toolchain, as the fuzzing notes (tests/*/FUZZING.md) use it: clang and its
# fuzzer run-time link a fuzz target, and the project configures with them (build-fuzz/). Building
# the targets themselves is a developer's step; this proves a new machine has what it takes.
set -eu
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/target.cpp" <<'CPP'
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
CPP
clang++ -fsanitize=fuzzer,address "$work/target.cpp" -o "$work/target"
"$work/target" -runs=10 2>/dev/null
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVELM_BUILD_FUZZERS=ON -DVELM_SANITIZE=ON \
    -DVELM_BUILD_TESTS=ON -DVELM_BUILD_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log"; exit 1; }
echo "the fuzz build's toolchain links a fuzz target and configures the project"
