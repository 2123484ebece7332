// Where no Direct3D 12 device can be had, a device test skips and says why. The Windows stage of
// CI sets VELM_REQUIRE_D3D12_DEVICE, and there a missing factory or device fails the test instead:
// a skip counts as a pass, so otherwise the back end's device paths could stop running unnoticed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

namespace d3d12_test {

inline bool device_required() {
    const char* value = std::getenv("VELM_REQUIRE_D3D12_DEVICE");
    return value != nullptr && value[0] != '\0' && value[0] != '0';
}

}  // namespace d3d12_test

#define VELM_D3D12_UNAVAILABLE(reason)       \
    do {                                     \
        if (d3d12_test::device_required()) { \
            GTEST_FAIL() << reason;          \
        }                                    \
        GTEST_SKIP() << reason;              \
    } while (0)
