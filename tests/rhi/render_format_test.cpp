#include <gtest/gtest.h>

#include "rhi/render_types.h"
#include "rhi/vulkan/vulkan_mapping.h"

namespace rhi {
namespace {

TEST(RenderFormat, BytesPerBlockFollowTheFormatGroups) {
    auto bytes = [](uint32_t value) { return formatBytesPerBlock(static_cast<RenderFormat>(value)); };
    for (uint32_t v = 1; v <= 4; v++)
        EXPECT_EQ(bytes(v), 16u) << v;
    for (uint32_t v = 5; v <= 8; v++)
        EXPECT_EQ(bytes(v), 12u) << v;
    for (uint32_t v = 9; v <= 18; v++)
        EXPECT_EQ(bytes(v), 8u) << v;
    for (uint32_t v = 19; v <= 32; v++)
        EXPECT_EQ(bytes(v), 4u) << v;
    EXPECT_EQ(bytes(33), 8u);
    for (uint32_t v = 34; v <= 36; v++)
        EXPECT_EQ(bytes(v), 4u) << v;
    for (uint32_t v = 37; v <= 48; v++)
        EXPECT_EQ(bytes(v), 2u) << v;
    for (uint32_t v = 49; v <= 53; v++)
        EXPECT_EQ(bytes(v), 1u) << v;
    for (uint32_t v = 54; v <= 56; v++)
        EXPECT_EQ(bytes(v), 8u) << v;
    for (uint32_t v = 57; v <= 62; v++)
        EXPECT_EQ(bytes(v), 16u) << v;
    for (uint32_t v = 63; v <= 65; v++)
        EXPECT_EQ(bytes(v), 8u) << v;
    for (uint32_t v = 66; v <= 74; v++)
        EXPECT_EQ(bytes(v), 16u) << v;
    EXPECT_EQ(bytes(0), 1u);
    EXPECT_EQ(bytes(75), 1u);
    EXPECT_EQ(bytes(0xFFFFFFFF), 1u);
}

TEST(RenderFormat, VulkanFormatsKeepChannelsAndNumericType) {
    const std::pair<RenderFormat, VkFormat> table[] = {
        {RenderFormat::UNKNOWN, VK_FORMAT_UNDEFINED},
        {RenderFormat::R32G32B32A32_TYPELESS, VK_FORMAT_R32G32B32A32_SFLOAT},
        {RenderFormat::R32G32B32_UINT, VK_FORMAT_R32G32B32_UINT},
        {RenderFormat::R16G16B16A16_SNORM, VK_FORMAT_R16G16B16A16_SNORM},
        {RenderFormat::R32G32_UINT, VK_FORMAT_R32G32_UINT},
        {RenderFormat::R32G32_SINT, VK_FORMAT_R32G32_SINT},
        {RenderFormat::R8G8B8A8_TYPELESS, VK_FORMAT_R8G8B8A8_UNORM},
        {RenderFormat::B8G8R8A8_UNORM, VK_FORMAT_B8G8R8A8_UNORM},
        {RenderFormat::R16G16_TYPELESS, VK_FORMAT_R16G16_SFLOAT},
        {RenderFormat::R32_TYPELESS, VK_FORMAT_R32_SFLOAT},
        {RenderFormat::D32_FLOAT, VK_FORMAT_D32_SFLOAT},
        {RenderFormat::D32_FLOAT_S8_UINT, VK_FORMAT_D32_SFLOAT_S8_UINT},
        {RenderFormat::R32_SINT, VK_FORMAT_R32_SINT},
        {RenderFormat::R8G8_SNORM, VK_FORMAT_R8G8_SNORM},
        {RenderFormat::R16_TYPELESS, VK_FORMAT_R16_SFLOAT},
        {RenderFormat::D16_UNORM, VK_FORMAT_D16_UNORM},
        {RenderFormat::R16_SINT, VK_FORMAT_R16_SINT},
        {RenderFormat::R8_TYPELESS, VK_FORMAT_R8_UNORM},
        {RenderFormat::R8_SINT, VK_FORMAT_R8_SINT},
        {RenderFormat::BC1_UNORM, VK_FORMAT_BC1_RGBA_UNORM_BLOCK},
        {RenderFormat::BC1_UNORM_SRGB, VK_FORMAT_BC1_RGBA_SRGB_BLOCK},
        {RenderFormat::BC2_TYPELESS, VK_FORMAT_BC2_UNORM_BLOCK},
        {RenderFormat::BC3_UNORM_SRGB, VK_FORMAT_BC3_SRGB_BLOCK},
        {RenderFormat::BC4_SNORM, VK_FORMAT_BC4_SNORM_BLOCK},
        {RenderFormat::BC5_TYPELESS, VK_FORMAT_BC5_UNORM_BLOCK},
        {RenderFormat::BC6H_TYPELESS, VK_FORMAT_BC6H_UFLOAT_BLOCK},
        {RenderFormat::BC6H_SF16, VK_FORMAT_BC6H_SFLOAT_BLOCK},
        {RenderFormat::BC7_UNORM_SRGB, VK_FORMAT_BC7_SRGB_BLOCK},
        {static_cast<RenderFormat>(75), VK_FORMAT_UNDEFINED},
    };
    for (const auto& [format, vkFormat] : table) {
        EXPECT_EQ(toVk(format), vkFormat) << static_cast<uint32_t>(format);
    }
}

TEST(RenderFormat, BufferUsageFollowsTheFlags) {
    namespace F = RenderBufferFlag;
    struct Case {
        RenderBufferFlags flags;
        bool deviceAddress;
        VkBufferUsageFlags usage;
    };
    const Case cases[] = {
        {F::VERTEX, true, VK_BUFFER_USAGE_VERTEX_BUFFER_BIT},
        {F::FORMATTED, false, VK_BUFFER_USAGE_UNIFORM_TEXEL_BUFFER_BIT},
        {F::FORMATTED | F::STORAGE, false,
         VK_BUFFER_USAGE_UNIFORM_TEXEL_BUFFER_BIT | VK_BUFFER_USAGE_STORAGE_TEXEL_BUFFER_BIT |
             VK_BUFFER_USAGE_STORAGE_BUFFER_BIT},
        {F::CONSTANT, false, VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT},
        {F::CONSTANT, true, VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT | VK_BUFFER_USAGE_SHADER_DEVICE_ADDRESS_BIT},
        {F::ACCELERATION_STRUCTURE_SCRATCH, false, VK_BUFFER_USAGE_STORAGE_BUFFER_BIT},
        {F::UNORDERED_ACCESS, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toVkBufferUsage(c.flags, c.deviceAddress), c.usage) << std::hex << c.flags;
    }
}

TEST(RenderFormat, ShaderStagesDropIntersection) {
    namespace S = RenderShaderStageFlag;
    EXPECT_EQ(toVkShaderStages(S::VERTEX | S::PIXEL), VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT);
    EXPECT_EQ(toVkShaderStages(S::INTERSECTION), 0u);
}

TEST(RenderFormat, DepthStencilTexturesBarrierBothAspectsButViewDepthOnly) {
    EXPECT_EQ(aspectOf(RenderFormat::D32_FLOAT_S8_UINT, RenderTextureFlag::DEPTH_TARGET),
              VK_IMAGE_ASPECT_DEPTH_BIT | VK_IMAGE_ASPECT_STENCIL_BIT);
    EXPECT_EQ(viewAspectOf(RenderFormat::D32_FLOAT_S8_UINT, RenderTextureFlag::DEPTH_TARGET),
              VK_IMAGE_ASPECT_DEPTH_BIT);
    EXPECT_EQ(aspectOf(RenderFormat::R8G8B8A8_UNORM, RenderTextureFlag::RENDER_TARGET), VK_IMAGE_ASPECT_COLOR_BIT);
}

TEST(RenderRecords, DefaultCapabilitiesPromiseOnlyBlendingAndEightTargets) {
    const RenderDeviceCapabilities capabilities;
    EXPECT_TRUE(capabilities.dualSourceBlending);
    EXPECT_TRUE(capabilities.independentBlending);
    EXPECT_EQ(capabilities.maxColorAttachments, 8u);
    EXPECT_EQ(capabilities.maxTextureSize, 0u);
    EXPECT_FALSE(capabilities.descriptorIndexing || capabilities.presentWait || capabilities.raytracing ||
                 capabilities.dynamicDepthBias || capabilities.triangleFan);
    EXPECT_EQ(RenderDeviceDescription().name, "Unknown");
}

}  // namespace
}  // namespace rhi
