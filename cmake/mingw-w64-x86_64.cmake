# Cross build for 64-bit Windows with Debian's mingw-w64 compilers. The posix flavour carries the
# C++ threads (std::thread, std::mutex) the program and GoogleTest use.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Test programs run under Wine, through tools/wine-run.sh (which tells a program Wine failed to
# start from one that failed); gtest_discover_tests lists their cases through it too.
find_program(VELM_WINE64 wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(VELM_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR sh "${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh" ${VELM_WINE64})
endif()
# A path's characters are wide on Windows: printed with %s it is garbage, which only this build's
# compiler sees, so a mismatched format is an error here.
set(CMAKE_C_FLAGS_INIT "-Werror=format")
set(CMAKE_CXX_FLAGS_INIT "-Werror=format")
# The runtime libraries of the compiler are linked in, so a test program runs without the DLLs
# beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
