#include <gtest/gtest.h>

#include "rhi/d3d12/d3d12_interface.h"

namespace {

// Without Direct3D 12 the factory makes nothing, so the renderer's automatic choice is Vulkan.
TEST(D3D12Interface, IsAbsentOffWindows) { EXPECT_EQ(rhi::createD3D12Interface(), nullptr); }

}  // namespace
