# The Windows build's tests of the Direct3D 12 back end: the API-free half as everywhere, with the
# value tables checked against the API's own headers, and the tests that need the API, which run
# under a private X display because Wine's DXGI makes no factory without one.
find_path(VELM_DIRECTX_TEST_HEADERS d3d12.h PATHS /usr/include/directx NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_path(VELM_DXGUIDS_TEST_HEADERS dxguids.h PATHS /usr/include/dxguids NO_CMAKE_FIND_ROOT_PATH REQUIRED)
velm_add_test(rhi_d3d12_tests
  SOURCES ${rhi_d3d12_plan_tests} d3d12/d3d12_acceleration_records_test.cpp
    d3d12/d3d12_api_values_test.cpp d3d12/d3d12_text_test.cpp
  DEPS velm_rhi_d3d12)
target_include_directories(rhi_d3d12_tests SYSTEM PRIVATE ${VELM_DIRECTX_TEST_HEADERS} ${VELM_DXGUIDS_TEST_HEADERS})
target_include_directories(rhi_d3d12_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_SOURCE_DIR}/with_display.sh ${VELM_WINE64})
velm_add_test(rhi_d3d12_device_tests
  SOURCES d3d12/d3d12_device_test.cpp d3d12/d3d12_draw_test.cpp d3d12/d3d12_present_test.cpp
    d3d12/d3d12_recorded_commands_test.cpp d3d12/d3d12_recorded_descriptions_test.cpp
    d3d12/d3d12_bytecode.cpp d3d12/recording_command_list.cpp
    d3d12/recording_device.cpp d3d12/recording_swap_chain.cpp
  DEPS velm_rhi_d3d12)
# The recording stand-ins take the place of the API's list and device inside the back end's.
target_include_directories(rhi_d3d12_device_tests PRIVATE ${PROJECT_SOURCE_DIR}/rhi/src/d3d12
  ${CMAKE_CURRENT_SOURCE_DIR})
target_include_directories(rhi_d3d12_device_tests SYSTEM PRIVATE ${VELM_DIRECTX_TEST_HEADERS}
  ${VELM_DXGUIDS_TEST_HEADERS})
unset(CMAKE_CROSSCOMPILING_EMULATOR)
