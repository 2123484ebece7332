# The Windows cross build's share of Debian's header-only packages. Debian builds nlohmann-json,
# xxHash, fmt, the Vulkan headers and volk (a header and one source file, which the render
# interface compiles), concurrentqueue, stb, utfcpp and the SPIR-V headers for Linux only, but their files are the same text for every system:
# the headers alone are linked into a folder of the build's own, so that the cross compiler sees
# them and nothing else of /usr/include, and the targets take the names the Linux build's
# find_package and pkg-config give them.
set(VELM_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${VELM_HOST_HEADERS})
foreach(entry nlohmann xxhash.h xxh3.h fmt vulkan vk_video volk.h volk.c concurrentqueue stb utf8 utf8.h spirv)
  if(NOT EXISTS /usr/include/${entry})
    message(FATAL_ERROR "/usr/include/${entry} is missing: install tools/debian-packages.txt")
  endif()
  file(CREATE_LINK /usr/include/${entry} ${VELM_HOST_HEADERS}/${entry} SYMBOLIC)
endforeach()
# concurrentqueue, stb, utfcpp and the SPIR-V headers have no CMake target on Linux either, where their headers are
# found in the system's folder: here the folder of links takes its place.
include_directories(SYSTEM ${VELM_HOST_HEADERS})

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${VELM_HOST_HEADERS})

# xxHash's functions compiled into each user from the header, as there is no library to link.
add_library(xxhash INTERFACE)
target_include_directories(xxhash SYSTEM INTERFACE ${VELM_HOST_HEADERS})
target_compile_definitions(xxhash INTERFACE XXH_INLINE_ALL)
add_library(PkgConfig::XXHASH ALIAS xxhash)


# fmt compiled into each user from its headers, as there is no Windows library to link.
add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt SYSTEM INTERFACE ${VELM_HOST_HEADERS})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)

# asmjit, which the code-mod JIT emits with, has no header-only form: tools/windows-deps.sh
# cross-builds it from Debian's source package into the build folder.
set(VELM_WINDOWS_ASMJIT ${CMAKE_BINARY_DIR}/deps/asmjit CACHE PATH "asmjit built for the cross build")
if(NOT EXISTS ${VELM_WINDOWS_ASMJIT}/lib/libasmjit.a)
  message(FATAL_ERROR "${VELM_WINDOWS_ASMJIT} has no asmjit: run tools/windows-deps.sh")
endif()
find_package(asmjit REQUIRED CONFIG PATHS ${VELM_WINDOWS_ASMJIT} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
