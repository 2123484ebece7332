#!/bin/sh
# Fails when a CMake file asks pkg-config (pkg_check_modules, pkg_search_module) without finding
# PkgConfig itself first. CMake's FindPkgConfig defines those commands in the scope that includes
# it, so a folder that relies on another find module having pulled it in (FindX11 does, through
# FindFontconfig, where the FreeType headers are installed) configures on a developer's machine
# and fails on a bare one. Reads only the tree: no build needed.
#
# Usage: tools/check-cmake-packages.sh [tree]   (the checkout this script is in by default)
set -eu
if [ $# -gt 0 ]; then
    cd "$1"
else
    cd "$(dirname "$0")/.."
fi
find . \( -path './build*' -o -path './.git' \) -prune -o \
     \( -name CMakeLists.txt -o -name '*.cmake' \) -type f -print | sort |
while read -r file; do
    awk -v file="$file" '
        { line = tolower($0); sub(/#.*/, "", line) }
        line ~ /find_package *\( *pkgconfig[ )]/ { found = 1 }
        line ~ /pkg_(check_modules|search_module) *\(/ && !found {
            printf "%s:%d: asks pkg-config before find_package(PkgConfig REQUIRED) in this file\n", file, NR
            bad = 1
        }
        END { exit bad }
    ' "$file" || echo fail
done | awk '/^fail$/ { failed = 1; next } { print > "/dev/stderr" } END { exit failed }'
