#!/bin/sh
# The pkg-config check against trees of its own: a folder that asks pkg-config without finding it
# fails, one that finds it first (or only mentions it in a comment) passes, and so does the project.
# Usage: check_cmake_packages_test.sh <check script> <project tree>
set -u
check=$1
project=$2
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0
expect() {  # expect pass|fail <name> <CMakeLists.txt text>
    rm -rf "$tree/case" && mkdir -p "$tree/case/sub"
    printf '%s\n' "$3" >"$tree/case/sub/CMakeLists.txt"
    if sh "$check" "$tree/case" 2>/dev/null; then got=pass; else got=fail; fi
    if [ "$got" != "$1" ]; then
        echo "FAILED: $2: the check said $got, expected $1"
        failures=$((failures + 1))
    fi
}
expect fail "asked without finding" 'pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)'
expect fail "found only after asking" 'pkg_search_module(ZIP REQUIRED libzip)
find_package(PkgConfig REQUIRED)'
expect fail "found only in a comment" '# find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)'
expect pass "found first" 'find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)'
expect pass "indented, inside a condition" 'if(NOT WIN32)
  find_package( PkgConfig REQUIRED )
  PKG_CHECK_MODULES(SDL2 REQUIRED IMPORTED_TARGET sdl2)
endif()'
expect pass "only mentioned in a comment" '# pkg_check_modules(X) is not called here'
if ! sh "$check" "$project"; then
    echo "FAILED: the project's own CMake files"
    failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "the pkg-config check: every case as expected"
exit "$failures"
