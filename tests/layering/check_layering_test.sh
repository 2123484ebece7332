#!/bin/sh
# The layering check over a small tree of its own: the clean tree passes, and each forbidden case
# planted into it alone fails with its own message. Usage: check_layering_test.sh <check-layering.sh>
set -eu
checker=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cd "$tree"
git init -q

mkdir -p tools runtime/include/runtime runtime/src app/include/app app/src \
    game/section03/include/game/section03 game/section03/src game/section03/pending/game/section03 \
    game/shared/include/game/shared game/shared/src tests \
    game/section00/include/game/section00 game/section00/src game/section04/include/game/section04 \
    game/section04/src game/section20/include/game/section20 game/section20/src \
    game/section21/include/game/section21 game/section21/src \
    native/include/native native/src native/sections/section03 native/sections/section44
cat >tools/library_edges.txt <<'EOF'
library velm_runtime      runtime/
headers velm_runtime      runtime/include
library velm_game_pending game/section*/pending/
headers velm_game_pending game/section*/pending
library velm_sections     game/section game/shared/
targets velm_sections     velm_game_section* velm_game_shared
headers velm_sections     game/section*/include
headers velm_sections     game/shared/include
generated velm_sections   game/section*/functions.h
allow   velm_sections     velm_runtime velm_game_pending
refuse  velm_sections     thread mutex
layers  velm_sections     game/section*/ game/shared/
declared game/section*/include/game/section*/addresses.h kLoadedOver
below   game/section00    game/section03-04 game/section20-21 game/shared
below   game/section03    game/shared
below   game/shared       game/section04
library velm_native       native/
headers velm_native       native/include
homes   velm_native       native/sections/section*/
allow   velm_native       velm_runtime
library velm_app          app/
headers velm_app          app/include
allow   velm_app          velm_runtime velm_sections sdl
unchecked tests/
system  sdl               SDL2/
EOF
printf 'velm_add_library(velm_runtime\n  SOURCES src/runtime.cpp)\n' >runtime/CMakeLists.txt
printf 'velm_add_library(velm_app SOURCES src/shell.cpp)\n' >app/CMakeLists.txt
printf 'add_library(velm_game_pending INTERFACE)\n' >game/CMakeLists.txt
printf 'velm_add_section(03\n  JOBS world)\n' >game/section03/CMakeLists.txt
printf 'velm_add_library(velm_game_shared SOURCES src/frame.cpp)\n' >game/shared/CMakeLists.txt
printf '#pragma once\n#include <cstdint>\n' >runtime/include/runtime/memory.h
printf '#include "runtime/memory.h"\n#include "local.h"\n#include <vector>\n' >runtime/src/runtime.cpp
printf '#pragma once\n' >runtime/src/local.h
printf '#pragma once\n#include "runtime/memory.h"\n' >app/include/app/shell.h
printf '#include "app/shell.h"\n#include "game/section03/world.h"\n#include <SDL2/SDL.h>\n' >app/src/shell.cpp
printf '#pragma once\n#include "game/section03/pending.h"\n' >game/section03/include/game/section03/world.h
printf '#pragma once\n' >game/section03/pending/game/section03/pending.h
printf '#pragma once\n' >game/shared/include/game/shared/frame.h
printf '#include "game/section03/world.h"\n#include "game/section03/functions.h"\n' >game/section03/src/world.cpp
# The layers: section 0 resident, the world (3) below its stage section (4) and the stage
# overlays' shared home, the minigame framework (20) below its minigame (21), each section above
# the ones its addresses.h says it is loaded over.
for section in 00 04 20 21; do
    printf 'velm_add_section(%s\n  JOBS frame)\n' $section >game/section$section/CMakeLists.txt
    printf '#pragma once\n#include <cstdint>\n' >game/section$section/include/game/section$section/frame.h
    printf '#pragma once\n' >game/section$section/src/steps.h
done
loaded_over() {
    printf '#pragma once\nconstexpr std::array<std::uint8_t, 2> kLoadedOver{%s};\n' "$2" \
        >game/section$1/include/game/section$1/addresses.h
}
loaded_over 00 ''
loaded_over 03 ''
loaded_over 04 '3'
loaded_over 20 ''
loaded_over 21 '20, 0'
printf '#include "game/section00/frame.h"\n#include "steps.h"\n#include <atomic>\n' >game/section00/src/frame.cpp
printf '#include "game/section04/frame.h"\n#include "game/section03/world.h"\n#include "game/shared/frame.h"\n#include "game/section00/frame.h"\n#include "game/section03/functions.h"\n' \
    >game/section04/src/frame.cpp
printf '#include "game/section20/frame.h"\n#include "game/section00/frame.h"\n' >game/section20/src/frame.cpp
printf '#include "game/section21/frame.h"\n#include "game/section20/frame.h"\n#include "game/section03/pending.h"\n' \
    >game/section21/src/frame.cpp
printf '#include "game/shared/frame.h"\n#include "game/section03/world.h"\n' >game/shared/src/frame.cpp
# The natives: a shared core, the world's home and a stage section's home, each home building on
# the core's public and private headers, the core reaching neither.
printf 'velm_add_library(velm_native SOURCES src/core.cpp)\n' >native/CMakeLists.txt
printf '#pragma once\n#include "runtime/memory.h"\n' >native/include/native/world.h
printf '#pragma once\n' >native/src/steps.h
printf '#include "native/world.h"\n#include "steps.h"\n' >native/src/core.cpp
printf '#pragma once\n#include "native/world.h"\n' >native/sections/section03/kinds.h
printf '#include "kinds.h"\n#include "../../src/steps.h"\n' >native/sections/section03/terms.cpp
printf '#include "native/world.h"\n#include "../../src/steps.h"\n' >native/sections/section44/terms.cpp
printf '#include <gtest/gtest.h>\n#include "app/shell.h"\n#include "anything.h"\n' >tests/shell_test.cpp

failures=0
check_clean() {
    if ! output=$(sh "$checker" "$tree" 2>&1); then
        echo "FAIL: the clean tree fails:"
        echo "$output"
        failures=$((failures + 1))
    fi
}
# expect_failure_edit <case> <file> <sed expression> <expected message>: the file edited so fails
# the check with the message; the file is put back as it was afterwards.
expect_failure_edit() {
    cp "$2" "$tree/.saved"
    sed -i "$3" "$2"
    if output=$(sh "$checker" "$tree" 2>&1); then
        echo "FAIL: $1 passes the check"
        failures=$((failures + 1))
    elif ! printf '%s\n' "$output" | grep -qF -- "$4"; then
        echo "FAIL: $1 fails without saying \"$4\":"
        echo "$output"
        failures=$((failures + 1))
    fi
    mv "$tree/.saved" "$2"
}
# expect_failure <case> <file> <line> <expected message>: the line added to the file fails the
# check with the message; the file is put back as it was afterwards.
expect_failure() {
    cp "$2" "$tree/.saved" 2>/dev/null || rm -f "$tree/.saved"
    mkdir -p "$(dirname "$2")"
    printf '%s\n' "$3" >>"$2"
    if output=$(sh "$checker" "$tree" 2>&1); then
        echo "FAIL: $1 passes the check"
        failures=$((failures + 1))
    elif ! printf '%s\n' "$output" | grep -qF -- "$4"; then
        echo "FAIL: $1 fails without saying \"$4\":"
        echo "$output"
        failures=$((failures + 1))
    fi
    if [ -f "$tree/.saved" ]; then mv "$tree/.saved" "$2"; else rm -f "$2"; fi
}

check_clean
expect_failure "a library target with no line" game/shared/CMakeLists.txt \
    'velm_add_library(velm_game_minigames SOURCES src/a.cpp)' \
    "the library target velm_game_minigames has no line"
expect_failure "a line for a target the CMake files do not have" tools/library_edges.txt \
    'library velm_formats formats/ runtime/src/local.h' "velm_formats is no library target"
expect_failure "a source in a folder of no library" game/stage/src/enemy.cpp \
    '#include "runtime/memory.h"' "game/stage/src/enemy.cpp: belongs to no library"
expect_failure "an include no library offers" runtime/src/runtime.cpp \
    '#include "native/enemy.h"' "includes native/enemy.h, which no library offers"
expect_failure "an include against the edges" runtime/src/runtime.cpp \
    '#include "app/shell.h"' "velm_runtime may not include velm_app"
expect_failure "shared stage code including the shell" game/shared/include/game/shared/frame.h \
    '#include "app/shell.h"' "velm_sections may not include velm_app"
expect_failure "a relative include across libraries" game/shared/include/game/shared/frame.h \
    '#include "../../../../../runtime/include/runtime/memory.h"' "by its path from beside the file, into velm_runtime"
expect_failure "a relative include of no file" game/section03/src/world.cpp \
    '#include "../../../native/src/enemy.h"' "which is not there"
expect_failure "a pending list below the game" runtime/src/runtime.cpp \
    '#include "game/section03/pending.h"' "velm_runtime may not include velm_game_pending"
expect_failure "a generated header below the game" runtime/include/runtime/memory.h \
    '#include "game/section03/functions.h"' "velm_runtime may not include velm_sections"
expect_failure "SDL in translated code" game/section03/src/world.cpp \
    '#include <SDL2/SDL.h>' "velm_sections may not include sdl"
expect_failure "a system header of no package" app/src/shell.cpp \
    '#include <nlohmann/json.hpp>' "includes <nlohmann/json.hpp>, which no system package"
expect_failure "another section's private header by its path" game/section21/src/frame.cpp \
    '#include "../../section20/src/steps.h"' "includes ../../section20/src/steps.h by its path, a file of game/section20"
expect_failure "a lower section's header by its path" game/section21/src/frame.cpp \
    '#include "../../section20/include/game/section20/frame.h"' "by its path, a file of game/section20"
expect_failure "section 0 including an overlay's header" game/section00/src/frame.cpp \
    '#include "game/section04/frame.h"' "game/section04 is not below game/section00"
expect_failure "section 0 including an overlay's generated table" game/section00/include/game/section00/frame.h \
    '#include "game/section21/functions.h"' "game/section21 is not below game/section00"
expect_failure "a stage section including a minigame's header" game/section04/src/frame.cpp \
    '#include "game/section21/frame.h"' "game/section21 is not below game/section04"
expect_failure "a minigame including the world" game/section21/src/frame.cpp \
    '#include "game/section03/world.h"' "game/section03 is not below game/section21"
expect_failure "the framework including its minigame" game/section20/include/game/section20/frame.h \
    '#include "game/section21/frame.h"' "game/section21 is not below game/section20"
expect_failure "a shared home including the stage section above it" game/shared/src/frame.cpp \
    '#include "game/section04/frame.h"' "game/section04 is not below game/shared"
expect_failure "<thread> in translated code" game/section04/src/frame.cpp \
    '#include <thread>' "includes <thread>, which the table refuses velm_sections"
expect_failure "<mutex> in a shared home's header" game/shared/include/game/shared/frame.h \
    '#include <mutex>' "includes <mutex>, which the table refuses velm_sections"
expect_failure "a layer line naming no folder of files" tools/library_edges.txt \
    'below game/section00 game/section05-06' "below names game/section05, a layer of no file"
expect_failure_edit "a stage section no longer loaded over the world it includes" \
    game/section04/include/game/section04/addresses.h 's/{3}/{0}/' "game/section03 is not below game/section04"
expect_failure_edit "a minigame loaded over the world instead of its framework" \
    game/section21/include/game/section21/addresses.h 's/{20, 0}/{3}/' "game/section20 is not below game/section21"
expect_failure_edit "a section loaded over a section of no folder" \
    game/section04/include/game/section04/addresses.h 's/{3}/{3, 7}/' "addresses.h:2: below names game/section07, a layer of no file"
expect_failure_edit "a section that does not say what it is loaded over" \
    game/section20/include/game/section20/addresses.h '/kLoadedOver/d' "declares no kLoadedOver"
expect_failure_edit "layers of a library the table does not have" tools/library_edges.txt \
    's/^layers  velm_sections/layers  velm_section/' "layers names no library velm_section"
expect_failure_edit "threading headers refused a library the table does not have" tools/library_edges.txt \
    's/^refuse  velm_sections/refuse  velm_section/' "refuse names no library velm_section"
expect_failure "the shared core including a home by its path" native/src/core.cpp \
    '#include "../sections/section03/kinds.h"' \
    "includes ../sections/section03/kinds.h, a file of the section home native/sections/section03/: the shared core"
expect_failure "a public header of the core including a home" native/include/native/world.h \
    '#include "../../sections/section03/kinds.h"' "a file of the section home native/sections/section03/: the shared core"
expect_failure "the core including a home through a folder" native/src/core.cpp \
    '#include "native/sections/section03/kinds.h"' "includes native/sections/section03/kinds.h, which no library offers"
expect_failure "a home including another home" native/sections/section44/terms.cpp \
    '#include "../section03/kinds.h"' "a file of the section home native/sections/section03/: a home builds on the shared core"
expect_failure "homes of a library the table does not have" tools/library_edges.txt \
    'homes   velm_natives      native/sections/section*/' "homes names no library velm_natives"
# Every planted line is gone again.
check_clean

if [ "$failures" -ne 0 ]; then
    echo "$failures layering check cases failed"
    exit 1
fi
