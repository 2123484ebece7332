// Ray tracing's records on the Vulkan back end. The software driver has no ray tracing, so the
// records are read as the build and the binding table would hand them to the driver.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "address_only_buffer.h"
#include "rhi/vulkan/vulkan_raytracing.h"
#include "vulkan_fixture.h"

namespace rhi::test {
namespace {

struct TwoMeshes {
    AddressOnlyBuffer vertices{0x10000};
    AddressOnlyBuffer indices{0x20000};
    RenderBottomLevelASMesh meshes[2];

    TwoMeshes() {
        meshes[0].indexBuffer = {&indices, 0x40};
        meshes[0].vertexBuffer = {&vertices, 0x100};
        meshes[0].indexFormat = RenderFormat::R16_UINT;
        meshes[0].vertexFormat = RenderFormat::R32G32B32_FLOAT;
        meshes[0].indexCount = 9;
        meshes[0].vertexCount = 5;
        meshes[0].vertexStride = 12;
        meshes[0].isOpaque = true;
        meshes[1].vertexBuffer = {&vertices, 0x800};
        meshes[1].vertexFormat = RenderFormat::R32G32B32_FLOAT;
        meshes[1].vertexCount = 6;
        meshes[1].vertexStride = 16;
    }
};

TEST(VulkanRaytracingRecords, EveryMeshIsOneGeometryWithItsOwnBuildRange) {
    TwoMeshes fixture;
    RenderBottomLevelASBuildInfo info;
    fillVulkanBottomLevelGeometries(info, fixture.meshes, 2);
    EXPECT_EQ(info.meshCount, 2u);
    EXPECT_EQ(info.primitiveCount, 5u);
    // An indexed mesh of 9 indices has 3 triangles, a plain one of 6 vertices 2; each range of
    // the build carries its own geometry's count, not the total.
    const std::vector<VkAccelerationStructureBuildRangeInfoKHR> ranges = vulkanBuildRanges(info);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].primitiveCount, 3u);
    EXPECT_EQ(ranges[1].primitiveCount, 2u);
    EXPECT_EQ(ranges[0].primitiveOffset, 0u);

    const VkAccelerationStructureGeometryKHR* geometries = vulkanGeometries(info);
    ASSERT_NE(geometries, nullptr);
    const VkAccelerationStructureGeometryTrianglesDataKHR& indexed = geometries[0].geometry.triangles;
    EXPECT_EQ(geometries[0].geometryType, VK_GEOMETRY_TYPE_TRIANGLES_KHR);
    EXPECT_EQ(geometries[0].flags,
              VkGeometryFlagsKHR(VK_GEOMETRY_OPAQUE_BIT_KHR | VK_GEOMETRY_NO_DUPLICATE_ANY_HIT_INVOCATION_BIT_KHR));
    EXPECT_EQ(indexed.vertexFormat, VK_FORMAT_R32G32B32_SFLOAT);
    EXPECT_EQ(indexed.vertexData.deviceAddress, 0x10100u);
    EXPECT_EQ(indexed.vertexStride, 12u);
    EXPECT_EQ(indexed.maxVertex, 4u);
    EXPECT_EQ(indexed.indexType, VK_INDEX_TYPE_UINT16);
    EXPECT_EQ(indexed.indexData.deviceAddress, 0x20040u);
    const VkAccelerationStructureGeometryTrianglesDataKHR& plain = geometries[1].geometry.triangles;
    EXPECT_EQ(geometries[1].flags, VkGeometryFlagsKHR(VK_GEOMETRY_NO_DUPLICATE_ANY_HIT_INVOCATION_BIT_KHR));
    EXPECT_EQ(plain.vertexData.deviceAddress, 0x10800u);
    EXPECT_EQ(plain.vertexStride, 16u);
    EXPECT_EQ(plain.maxVertex, 5u);
    EXPECT_EQ(plain.indexType, VK_INDEX_TYPE_NONE_KHR);
    EXPECT_EQ(plain.indexData.deviceAddress, 0u);
}

TEST(VulkanRaytracingRecords, DamagedBuildDataGivesNoGeometryAndNoRange) {
    TwoMeshes fixture;
    RenderBottomLevelASBuildInfo info;
    fillVulkanBottomLevelGeometries(info, fixture.meshes, 2);
    info.buildData.pop_back();
    EXPECT_EQ(vulkanGeometries(info), nullptr);
    EXPECT_TRUE(vulkanBuildRanges(info).empty());
    info = {};
    info.meshCount = 3;
    EXPECT_TRUE(vulkanBuildRanges(info).empty());
}

TEST(VulkanRaytracingRecords, InstanceRecordsPackTheirFields) {
    AddressOnlyBuffer blas(0x30000);
    RenderTopLevelASInstance instances[2];
    instances[0].bottomLevelAS = {&blas, 0x200};
    instances[0].instanceID = 0x1ABCDEF;  // wider than its 24 bits
    instances[0].instanceMask = 0x1F0;
    instances[0].instanceContributionToHitGroupIndex = 7;
    instances[0].cullDisable = true;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            instances[0].transform.m[r][c] = float(r * 4 + c) + 0.5f;
        }
    }
    instances[1].bottomLevelAS = {&blas, 0};
    RenderTopLevelASBuildInfo info;
    fillVulkanInstances(info, instances, 2);
    ASSERT_EQ(info.instancesBufferData.size(), 128u);
    EXPECT_EQ(info.instanceCount, 2u);
    VkAccelerationStructureInstanceKHR records[2];
    std::memcpy(records, info.instancesBufferData.data(), sizeof(records));
    EXPECT_EQ(records[0].instanceCustomIndex, 0xABCDEFu);
    EXPECT_EQ(records[0].mask, 0xF0u);
    EXPECT_EQ(records[0].instanceShaderBindingTableRecordOffset, 7u);
    EXPECT_EQ(records[0].flags, uint32_t(VK_GEOMETRY_INSTANCE_TRIANGLE_FACING_CULL_DISABLE_BIT_KHR));
    EXPECT_EQ(records[0].accelerationStructureReference, 0x30200u);
    EXPECT_EQ(std::bit_cast<uint32_t>(records[0].transform.matrix[2][3]), std::bit_cast<uint32_t>(11.5f));
    EXPECT_EQ(std::bit_cast<uint32_t>(records[0].transform.matrix[0][1]), std::bit_cast<uint32_t>(1.5f));
    EXPECT_EQ(records[1].flags, 0u);
    EXPECT_EQ(records[1].accelerationStructureReference, 0x30000u);
}

TEST(VulkanRaytracingRecords, RecordStridesRoundToTheHandleThenTheBaseAlignment) {
    EXPECT_EQ(vulkanShaderRecordStride(32, 32, 64), 64u);
    EXPECT_EQ(vulkanShaderRecordStride(32, 32, 32), 32u);
    EXPECT_EQ(vulkanShaderRecordStride(20, 16, 64), 64u);
    EXPECT_EQ(vulkanShaderRecordStride(48, 32, 64), 64u);
    EXPECT_EQ(vulkanShaderRecordStride(72, 32, 64), 128u);
    EXPECT_EQ(vulkanBuildFlags(true, true),
              VkBuildAccelerationStructureFlagsKHR(VK_BUILD_ACCELERATION_STRUCTURE_PREFER_FAST_BUILD_BIT_KHR |
                                                   VK_BUILD_ACCELERATION_STRUCTURE_PREFER_FAST_TRACE_BIT_KHR));
}

using VulkanRaytracingDeviceTest = VulkanTest;

TEST_F(VulkanRaytracingDeviceTest, WithoutRayTracingTheBuildInfoIsStillFilled) {
    if (device->getCapabilities().raytracing) {
        GTEST_SKIP() << "this driver has ray tracing; the test is of a driver without it";
    }
    TwoMeshes fixture;
    RenderBottomLevelASBuildInfo info;
    device->setBottomLevelASBuildInfo(info, fixture.meshes, 2, true, false);
    EXPECT_EQ(vulkanBuildRanges(info).size(), 2u);
    EXPECT_TRUE(info.preferFastBuild);
    EXPECT_FALSE(info.preferFastTrace);
    EXPECT_EQ(info.scratchSize, 0u);
    EXPECT_EQ(info.accelerationStructureSize, 0u);
}

}  // namespace
}  // namespace rhi::test
