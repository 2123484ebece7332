// Direct3D 12's acceleration-structure build records, read back through the API's own records.
#include <gtest/gtest.h>

// clang-format off
#include <windows.h>
#include <d3d12.h>
// clang-format on

#include <bit>
#include <cstring>

#include "address_only_buffer.h"
#include "rhi/d3d12/d3d12_acceleration_records.h"

namespace {

using namespace rhi;

using test::AddressOnlyBuffer;

TEST(D3D12AccelerationRecords, OneTriangleGeometryPerMeshAndNoIndexAddressWithoutIndices) {
    AddressOnlyBuffer vertices(0x10000);
    AddressOnlyBuffer indices(0x20000);
    RenderBottomLevelASMesh meshes[2];
    meshes[0].indexBuffer = {&indices, 0x40};
    meshes[0].vertexBuffer = {&vertices, 0x100};
    meshes[0].indexFormat = RenderFormat::R32_UINT;
    meshes[0].vertexFormat = RenderFormat::R32G32B32_FLOAT;
    meshes[0].indexCount = 9;
    meshes[0].vertexCount = 5;
    meshes[0].vertexStride = 12;
    meshes[0].isOpaque = true;
    meshes[1].vertexBuffer = {&vertices, 0x800};
    meshes[1].vertexFormat = RenderFormat::R16G16_FLOAT;
    meshes[1].vertexCount = 6;
    meshes[1].vertexStride = 20;
    RenderBottomLevelASBuildInfo info;
    fillD3D12BottomLevelGeometries(info, meshes, 2);
    ASSERT_EQ(info.buildData.size(), 2 * sizeof(D3D12_RAYTRACING_GEOMETRY_DESC));
    static_assert(sizeof(D3D12_RAYTRACING_GEOMETRY_DESC) == 56);
    EXPECT_EQ(info.meshCount, 2u);
    EXPECT_EQ(info.primitiveCount, 3u + 2u);
    D3D12_RAYTRACING_GEOMETRY_DESC records[2];
    std::memcpy(records, info.buildData.data(), sizeof(records));
    EXPECT_EQ(records[0].Type, D3D12_RAYTRACING_GEOMETRY_TYPE_TRIANGLES);
    EXPECT_EQ(uint32_t(records[0].Flags), uint32_t(D3D12_RAYTRACING_GEOMETRY_FLAG_OPAQUE |
                                                   D3D12_RAYTRACING_GEOMETRY_FLAG_NO_DUPLICATE_ANYHIT_INVOCATION));
    EXPECT_EQ(records[0].Triangles.IndexFormat, DXGI_FORMAT_R32_UINT);
    EXPECT_EQ(records[0].Triangles.VertexFormat, DXGI_FORMAT_R32G32B32_FLOAT);
    EXPECT_EQ(records[0].Triangles.IndexCount, 9u);
    EXPECT_EQ(records[0].Triangles.VertexCount, 5u);
    EXPECT_EQ(records[0].Triangles.IndexBuffer, 0x20040u);
    EXPECT_EQ(records[0].Triangles.VertexBuffer.StartAddress, 0x10100u);
    EXPECT_EQ(records[0].Triangles.VertexBuffer.StrideInBytes, 12u);
    EXPECT_EQ(records[0].Triangles.Transform3x4, 0u);
    EXPECT_EQ(uint32_t(records[1].Flags), uint32_t(D3D12_RAYTRACING_GEOMETRY_FLAG_NO_DUPLICATE_ANYHIT_INVOCATION));
    EXPECT_EQ(records[1].Triangles.VertexFormat, DXGI_FORMAT_R16G16_FLOAT);
    EXPECT_EQ(records[1].Triangles.IndexBuffer, 0u);
    EXPECT_EQ(records[1].Triangles.VertexBuffer.StartAddress, 0x10800u);
    EXPECT_EQ(records[1].Triangles.VertexBuffer.StrideInBytes, 20u);
}

TEST(D3D12AccelerationRecords, InstancesPackTheirFieldsAndTheDataRoundsTo256) {
    AddressOnlyBuffer blas(0x30000);
    RenderTopLevelASInstance instances[3];
    instances[0].bottomLevelAS = {&blas, 0x200};
    instances[0].instanceID = 0x1ABCDEF;
    instances[0].instanceMask = 0x1F0;
    instances[0].instanceContributionToHitGroupIndex = 0x2000005;
    instances[0].cullDisable = true;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            instances[0].transform.m[r][c] = float(r * 4 + c) + 0.25f;
        }
    }
    instances[2].bottomLevelAS = {&blas, 0x400};
    RenderTopLevelASBuildInfo info;
    fillD3D12Instances(info, instances, 3);
    static_assert(sizeof(D3D12_RAYTRACING_INSTANCE_DESC) == 64);
    EXPECT_EQ(info.instancesBufferData.size(), 256u);
    EXPECT_EQ(info.instanceCount, 3u);
    D3D12_RAYTRACING_INSTANCE_DESC records[3];
    std::memcpy(records, info.instancesBufferData.data(), sizeof(records));
    EXPECT_EQ(records[0].InstanceID, 0xABCDEFu);
    EXPECT_EQ(records[0].InstanceMask, 0xF0u);
    EXPECT_EQ(records[0].InstanceContributionToHitGroupIndex, 5u);
    EXPECT_EQ(records[0].Flags, uint32_t(D3D12_RAYTRACING_INSTANCE_FLAG_TRIANGLE_CULL_DISABLE));
    EXPECT_EQ(records[0].AccelerationStructure, 0x30200u);
    EXPECT_EQ(std::bit_cast<uint32_t>(records[0].Transform[1][2]), std::bit_cast<uint32_t>(6.25f));
    EXPECT_EQ(records[1].AccelerationStructure, 0u);
    EXPECT_EQ(records[2].Flags, 0u);
    EXPECT_EQ(records[2].AccelerationStructure, 0x30400u);
}

TEST(D3D12AccelerationRecords, BuildFlagsAreTheApis) {
    EXPECT_EQ(d3d12BuildFlags(false, false), 0u);
    EXPECT_EQ(d3d12BuildFlags(true, false),
              uint32_t(D3D12_RAYTRACING_ACCELERATION_STRUCTURE_BUILD_FLAG_PREFER_FAST_BUILD));
    EXPECT_EQ(d3d12BuildFlags(false, true),
              uint32_t(D3D12_RAYTRACING_ACCELERATION_STRUCTURE_BUILD_FLAG_PREFER_FAST_TRACE));
    EXPECT_EQ(d3d12BuildFlags(true, true), 0xCu);
}

}  // namespace
