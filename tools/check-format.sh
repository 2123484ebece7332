#!/bin/sh
# Fails when a C++ file of the project differs from what clang-format makes of it (.clang-format).
# The files are checked in batches on every core: the check is a step of CI's critical path.
set -eu
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 -n 200 -P "$(nproc)" clang-format --dry-run --Werror
