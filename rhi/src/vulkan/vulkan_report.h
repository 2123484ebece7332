// Every failed Vulkan call is reported the same way, with the call's name and its result.
#pragma once

#include <volk.h>

#include <cstdio>

namespace rhi {

inline void reportFailure(const char* call, VkResult result) {
    std::fprintf(stderr, "%s failed with error code 0x%X.\n", call, static_cast<unsigned>(result));
}

}  // namespace rhi
