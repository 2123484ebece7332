# The libraries of the Windows build that have more than headers: SDL2, zlib, zstd and libzip,
# which tools/windows-deps.sh cross-builds from Debian's source packages into <build>/deps, and Dear
# ImGui, whose sources that script unpacks there and which is compiled here as Debian's Linux build
# compiles it (its core, the demo window's code and the SDL2 back end the shell feeds it through).
# Each takes the target name the Linux build's find_package or pkg-config gives it, so the
# libraries' own CMake files name one target on both systems.
set(VELM_WINDOWS_DEPS ${CMAKE_BINARY_DIR}/deps CACHE PATH "Libraries built for the cross build")
foreach(library sdl2/lib/libSDL2.a zlib/lib/libz.a zstd/lib/libzstd.a libzip/lib/libzip.a imgui/imgui.cpp)
  if(NOT EXISTS ${VELM_WINDOWS_DEPS}/${library})
    message(FATAL_ERROR "${VELM_WINDOWS_DEPS}/${library} is missing: run tools/windows-deps.sh")
  endif()
endforeach()

# SDL's headers are included both as <SDL2/SDL.h> (the program) and as <SDL.h> (ImGui's back end),
# as the Linux build's pkg-config flags allow; linked statically, it takes the system libraries its
# Windows drivers call.
add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION ${VELM_WINDOWS_DEPS}/sdl2/lib/libSDL2.a)
target_include_directories(SDL2::SDL2 SYSTEM INTERFACE ${VELM_WINDOWS_DEPS}/sdl2/include
                           ${VELM_WINDOWS_DEPS}/sdl2/include/SDL2)
target_link_libraries(SDL2::SDL2 INTERFACE user32 gdi32 winmm imm32 ole32 oleaut32 version uuid advapi32
                      setupapi shell32)
add_library(PkgConfig::SDL2 ALIAS SDL2::SDL2)

add_library(ZLIB::ZLIB STATIC IMPORTED)
set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION ${VELM_WINDOWS_DEPS}/zlib/lib/libz.a)
target_include_directories(ZLIB::ZLIB SYSTEM INTERFACE ${VELM_WINDOWS_DEPS}/zlib/include)

add_library(PkgConfig::ZSTD STATIC IMPORTED)
set_target_properties(PkgConfig::ZSTD PROPERTIES IMPORTED_LOCATION ${VELM_WINDOWS_DEPS}/zstd/lib/libzstd.a)
target_include_directories(PkgConfig::ZSTD SYSTEM INTERFACE ${VELM_WINDOWS_DEPS}/zstd/include)

# libzip's own archive needs the static form of its header's declarations, and zlib under it.
add_library(PkgConfig::LIBZIP STATIC IMPORTED)
set_target_properties(PkgConfig::LIBZIP PROPERTIES IMPORTED_LOCATION ${VELM_WINDOWS_DEPS}/libzip/lib/libzip.a)
target_include_directories(PkgConfig::LIBZIP SYSTEM INTERFACE ${VELM_WINDOWS_DEPS}/libzip/include)
target_compile_definitions(PkgConfig::LIBZIP INTERFACE ZIP_STATIC)
target_link_libraries(PkgConfig::LIBZIP INTERFACE ZLIB::ZLIB advapi32 bcrypt)

set(imgui_dir ${VELM_WINDOWS_DEPS}/imgui)
add_library(velm_imgui STATIC
  ${imgui_dir}/imgui.cpp ${imgui_dir}/imgui_demo.cpp ${imgui_dir}/imgui_draw.cpp ${imgui_dir}/imgui_tables.cpp
  ${imgui_dir}/imgui_widgets.cpp ${imgui_dir}/misc/cpp/imgui_stdlib.cpp ${imgui_dir}/backends/imgui_impl_sdl.cpp)
target_include_directories(velm_imgui SYSTEM PUBLIC ${imgui_dir})
target_link_libraries(velm_imgui PRIVATE SDL2::SDL2)
target_compile_options(velm_imgui PRIVATE -w)
add_library(PkgConfig::IMGUI ALIAS velm_imgui)
