#include <gtest/gtest.h>

#include <numeric>

#include "rhi/vulkan/vulkan_mapping.h"
#include "rhi/vulkan/vulkan_resources.h"
#include "vulkan_fixture.h"

namespace rhi::test {
namespace {

using VulkanResourceTest = VulkanTest;

std::vector<uint8_t> pattern(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; i++) {
        bytes[i] = static_cast<uint8_t>(seed + i * 13 + (i >> 7));
    }
    return bytes;
}

TEST_F(VulkanResourceTest, UploadAndReadbackBuffersKeepTheirBytes) {
    auto upload = makeBuffer(4096, RenderHeapType::UPLOAD);
    auto gpu = makeBuffer(4096, RenderHeapType::DEFAULT, RenderBufferFlag::STORAGE);
    auto readback = makeBuffer(4096, RenderHeapType::READBACK);
    const auto bytes = pattern(4096, 7);
    write(*upload, bytes.data(), bytes.size());

    list->begin();
    list->copyBuffer(gpu.get(), upload.get());
    const RenderBufferBarrier barrier{gpu.get(), RenderBufferAccess::READ};
    list->barriers(RenderBarrierStage::COPY, &barrier, 1, nullptr, 0);
    list->copyBufferRegion({readback.get(), 1024}, {gpu.get(), 0}, 1024);
    submitAndWait(*list);

    const auto back = read(*readback, 4096);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 1024, back.begin() + 1024));
}

TEST_F(VulkanResourceTest, MapWithAnEmptyReadRangeStillGivesTheStart) {
    auto buffer = makeBuffer(256, RenderHeapType::READBACK);
    const RenderRange empty{8, 8};
    void* withRange = buffer->map(0, &empty);
    void* whole = buffer->map();
    EXPECT_NE(withRange, nullptr);
    EXPECT_EQ(withRange, whole);
    const RenderRange backwards{16, 4};
    buffer->unmap(0, &backwards);
    buffer->unmap();
}

struct FormatCase {
    RenderFormat format;
    uint32_t width;
    uint32_t height;
};

class TextureCopy : public VulkanTest, public ::testing::WithParamInterface<FormatCase> {};

// Buffer -> texture -> second texture -> buffer, which must give back every byte.
TEST_P(TextureCopy, RoundTripIsByteExact) {
    const FormatCase& c = GetParam();
    VkFormatProperties properties;
    vkGetPhysicalDeviceFormatProperties(vulkanDevice->physicalDevice, toVk(c.format), &properties);
    const VkFormatFeatureFlags needed =
        VK_FORMAT_FEATURE_TRANSFER_SRC_BIT | VK_FORMAT_FEATURE_TRANSFER_DST_BIT | VK_FORMAT_FEATURE_SAMPLED_IMAGE_BIT;
    if ((properties.optimalTilingFeatures & needed) != needed) {
        GTEST_SKIP() << "the driver has no optimal images of this format";
    }
    const bool blocks = formatIsBlockCompressed(c.format);
    const uint32_t unit = blocks ? 4 : 1;
    const size_t rowBytes = (c.width + unit - 1) / unit * formatBytesPerBlock(c.format);
    const size_t size = rowBytes * ((c.height + unit - 1) / unit);
    const auto bytes = pattern(size, static_cast<uint8_t>(c.format));

    auto upload = makeBuffer(size, RenderHeapType::UPLOAD);
    auto readback = makeBuffer(size, RenderHeapType::READBACK);
    auto first = makeTexture2D(c.width, c.height, c.format);
    auto second = makeTexture2D(c.width, c.height, c.format);
    ASSERT_TRUE(first->isValid() && second->isValid());
    write(*upload, bytes.data(), size);

    list->begin();
    RenderTextureBarrier toDest[] = {{first.get(), RenderTextureLayout::COPY_DEST},
                                     {second.get(), RenderTextureLayout::COPY_DEST}};
    list->barriers(RenderBarrierStage::COPY, nullptr, 0, toDest, 2);
    list->copyTextureRegion(
        RenderTextureCopyLocation::Subresource(first.get()),
        RenderTextureCopyLocation::PlacedFootprint(upload.get(), c.format, c.width, c.height, 1, c.width));
    RenderTextureBarrier firstToSource{first.get(), RenderTextureLayout::COPY_SOURCE};
    list->barriers(RenderBarrierStage::COPY, nullptr, 0, &firstToSource, 1);
    list->copyTexture(second.get(), first.get());
    RenderTextureBarrier secondToSource{second.get(), RenderTextureLayout::COPY_SOURCE};
    list->barriers(RenderBarrierStage::COPY, nullptr, 0, &secondToSource, 1);
    list->copyTextureRegion(
        RenderTextureCopyLocation::PlacedFootprint(readback.get(), c.format, c.width, c.height, 1, c.width),
        RenderTextureCopyLocation::Subresource(second.get()));
    submitAndWait(*list);

    EXPECT_EQ(read(*readback, size), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, TextureCopy,
    ::testing::Values(FormatCase{RenderFormat::R8G8B8A8_UNORM, 7, 5}, FormatCase{RenderFormat::B8G8R8A8_UNORM, 4, 4},
                      FormatCase{RenderFormat::R16G16B16A16_FLOAT, 3, 3},
                      FormatCase{RenderFormat::R32G32B32A32_UINT, 2, 2}, FormatCase{RenderFormat::R32G32_SINT, 5, 2},
                      FormatCase{RenderFormat::R32_FLOAT, 9, 3}, FormatCase{RenderFormat::R16G16_SNORM, 4, 2},
                      FormatCase{RenderFormat::R16_UINT, 6, 6}, FormatCase{RenderFormat::R8G8_UINT, 3, 7},
                      FormatCase{RenderFormat::R8_UNORM, 13, 3}, FormatCase{RenderFormat::BC1_UNORM, 8, 8},
                      FormatCase{RenderFormat::BC3_UNORM, 4, 8}, FormatCase{RenderFormat::BC7_UNORM, 8, 4}),
    [](const auto& info) { return "Format" + std::to_string(static_cast<uint32_t>(info.param.format)); });

TEST_F(VulkanResourceTest, ViewsNeverReachPastTheirTexture) {
    auto texture = makeTexture2D(16, 16, RenderFormat::R8G8B8A8_UNORM, 0, 4, 3);
    ASSERT_TRUE(texture->isValid());
    RenderTextureViewDesc desc;
    desc.format = RenderFormat::R8G8B8A8_UNORM;
    desc.dimension = RenderTextureViewDimension::TEXTURE_2D;
    desc.mipSlice = 2;
    desc.mipLevels = 10;
    desc.arrayIndex = 1;
    desc.arraySize = 10;
    desc.componentMapping = {RenderSwizzle::B, RenderSwizzle::G, RenderSwizzle::R, RenderSwizzle::ONE};
    auto view = texture->createTextureView(desc);
    EXPECT_TRUE(view->isValid());
}

TEST_F(VulkanResourceTest, CubeTexturesGetCubeAndCubeArrayViews) {
    auto texture = makeTexture2D(4, 4, RenderFormat::R8G8B8A8_UNORM, RenderTextureFlag::CUBE, 1, 12);
    ASSERT_TRUE(texture->isValid());
    RenderTextureViewDesc desc;
    desc.format = RenderFormat::R8G8B8A8_UNORM;
    desc.dimension = RenderTextureViewDimension::TEXTURE_CUBE;
    desc.mipLevels = 1;
    desc.arraySize = 6;
    EXPECT_TRUE(texture->createTextureView(desc)->isValid());
    desc.arraySize = 12;
    EXPECT_TRUE(texture->createTextureView(desc)->isValid());
}

TEST_F(VulkanResourceTest, FormattedViewOfAStorageBuffer) {
    auto buffer = makeBuffer(256, RenderHeapType::DEFAULT, RenderBufferFlag::FORMATTED | RenderBufferFlag::STORAGE);
    auto* vulkanBuffer = static_cast<VulkanBuffer*>(buffer.get());
    constexpr VkBufferUsageFlags texel = VK_BUFFER_USAGE_UNIFORM_TEXEL_BUFFER_BIT |
                                         VK_BUFFER_USAGE_STORAGE_TEXEL_BUFFER_BIT | VK_BUFFER_USAGE_STORAGE_BUFFER_BIT;
    EXPECT_EQ(vulkanBuffer->usage & texel, texel);
    EXPECT_TRUE(buffer->createBufferFormattedView(RenderFormat::R32_FLOAT)->isValid());
}

TEST_F(VulkanResourceTest, ImpossibleResourcesAreReportedAndLeftInvalid) {
    testing::internal::CaptureStderr();
    RenderBufferDesc hugeDesc;
    hugeDesc.size = 1ull << 50;
    hugeDesc.heapType = RenderHeapType::DEFAULT;
    hugeDesc.flags = RenderBufferFlag::VERTEX;
    auto huge = device->createBuffer(hugeDesc);
    const std::string bufferMessage = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(huge->isValid());
    EXPECT_EQ(huge->map(), nullptr);
    EXPECT_EQ(bufferMessage,
              "vmaCreateBuffer failed with error code 0xFFFFFFFE, size=1125899906842624, usage=0x83, heap=1.\n");

    const uint32_t tooWide = vulkanDevice->physicalDeviceProperties.limits.maxImageDimension2D + 1;
    testing::internal::CaptureStderr();
    auto wide = makeTexture2D(tooWide, 1, RenderFormat::R8G8B8A8_UNORM);
    const std::string textureMessage = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(wide->isValid());
    EXPECT_EQ(textureMessage, "vmaCreateImage failed with error code 0xFFFFFFF5.\n");

    testing::internal::CaptureStderr();
    hugeDesc.size = 0;
    auto empty = device->createBuffer(hugeDesc);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vmaCreateBuffer failed with error code 0xFFFFFFFD, size=0, usage=0x83, heap=1.\n");
    EXPECT_FALSE(empty->isValid());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(device->createQueryPool(0)->isValid());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "vkCreateQueryPool failed with error code 0xFFFFFFFD.\n");

    // Views and formatted views of invalid objects are invalid too, without touching the driver.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(huge->createBufferFormattedView(RenderFormat::R32_FLOAT)->isValid());
    EXPECT_FALSE(wide->createTextureView(RenderTextureViewDesc{})->isValid());
    testing::internal::GetCapturedStderr();
}

TEST_F(VulkanResourceTest, PoolsHonourTheirBlockLimit) {
    RenderPoolDesc desc;
    desc.heapType = RenderHeapType::UPLOAD;
    desc.minBlockCount = 1;
    desc.maxBlockCount = 1;
    desc.useLinearAlgorithm = true;
    auto pool = device->createPool(desc);
    ASSERT_TRUE(pool->isValid());
    auto* vulkanPool = static_cast<VulkanPool*>(pool.get());
    EXPECT_EQ(vulkanDevice->allocator->poolBlockCount(vulkanPool->pool), 1u) << "minimum blocks exist at once";

    RenderBufferDesc bufferDesc;
    bufferDesc.size = 1024;
    bufferDesc.heapType = RenderHeapType::UPLOAD;
    auto first = pool->createBuffer(bufferDesc);
    auto second = pool->createBuffer(bufferDesc);
    ASSERT_TRUE(first->isValid() && second->isValid());
    const auto firstInfo = vulkanDevice->allocator->getInfo(static_cast<VulkanBuffer*>(first.get())->allocation);
    const auto secondInfo = vulkanDevice->allocator->getInfo(static_cast<VulkanBuffer*>(second.get())->allocation);
    EXPECT_EQ(firstInfo.memory, secondInfo.memory);
    EXPECT_GE(secondInfo.offset, firstInfo.offset + 1024) << "linear placement follows the previous buffer";

    bufferDesc.size = 1ull << 40;  // larger than any block: the pool may not grow
    testing::internal::CaptureStderr();
    auto tooLarge = pool->createBuffer(bufferDesc);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(tooLarge->isValid());
    EXPECT_EQ(vulkanDevice->allocator->poolBlockCount(vulkanPool->pool), 1u);
}

TEST_F(VulkanResourceTest, SamplersOfEveryAddressMode) {
    for (auto mode : {RenderTextureAddressMode::WRAP, RenderTextureAddressMode::MIRROR, RenderTextureAddressMode::CLAMP,
                      RenderTextureAddressMode::BORDER}) {
        RenderSamplerDesc desc;
        desc.minFilter = RenderFilter::LINEAR;
        desc.magFilter = RenderFilter::NEAREST;
        desc.mipmapMode = RenderMipmapMode::LINEAR;
        desc.addressU = desc.addressV = desc.addressW = mode;
        desc.borderColor = RenderBorderColor::OPAQUE_ONE;
        desc.maxLOD = 16.0f;
        EXPECT_TRUE(device->createSampler(desc)->isValid());
    }
}

TEST_F(VulkanResourceTest, QueryPoolCountsAndStartsAtZero) {
    auto pool = device->createQueryPool(3);
    ASSERT_TRUE(pool->isValid());
    EXPECT_EQ(pool->getCount(), 3u);
    EXPECT_EQ(pool->getResults()[0] + pool->getResults()[1] + pool->getResults()[2], 0u);

    list->begin();
    list->resetQueryPool(pool.get(), 0, 3);
    list->writeTimestamp(pool.get(), 0);
    list->writeTimestamp(pool.get(), 1);
    list->writeTimestamp(pool.get(), 2);
    submitAndWait(*list);
    pool->queryResults();
    EXPECT_LE(pool->getResults()[0], pool->getResults()[1]);
    EXPECT_LE(pool->getResults()[1], pool->getResults()[2]);
    EXPECT_GT(pool->getResults()[2], 0u);
}

TEST(TimestampConversion, PeriodScalesTicksWithoutOverflow) {
    EXPECT_EQ(timestampTicksToNanoseconds(123456789, 1.0f), 123456789u);
    EXPECT_EQ(timestampTicksToNanoseconds(1000, 52.08333f), 52083u);
    EXPECT_EQ(timestampTicksToNanoseconds(UINT64_MAX / 2, 1.0f), UINT64_MAX / 2);
}

}  // namespace
}  // namespace rhi::test
