# The Windows build's tests of the Vulkan back end: those that need no device, as everywhere, and
# the Win32 window system's surface and size and a swap chain on a Win32 window, on Wine's Vulkan
# loader and device under a private X display (Wine makes no window without one).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_SOURCE_DIR}/with_display.sh ${VELM_WINE64})
velm_add_test(rhi_vulkan_tests
  SOURCES ${rhi_vulkan_device_free_tests} vulkan_window_win32_test.cpp
  DEPS velm_rhi_vulkan velm_gpu_memory velm_platform)
unset(CMAKE_CROSSCOMPILING_EMULATOR)
# The window system's seam is the back end's own header.
target_include_directories(rhi_vulkan_tests PRIVATE ${PROJECT_SOURCE_DIR}/rhi/src/vulkan)
target_compile_options(rhi_vulkan_tests PRIVATE -Wno-missing-field-initializers)
