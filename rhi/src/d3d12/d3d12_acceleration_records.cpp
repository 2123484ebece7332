#include "rhi/d3d12/d3d12_acceleration_records.h"

#include <cstring>

#include "d3d12_api.h"
#include "rhi/d3d12/d3d12_mapping.h"
#include "rhi/render_interface.h"

namespace rhi {

namespace d3d12_acceleration_records {

constexpr uint64_t kInstanceDataAlignment = 256;

uint64_t bufferAddress(const RenderBufferReference& reference) {
    return reference.ref != nullptr ? reference.ref->getDeviceAddress() + reference.offset : 0;
}

}  // namespace d3d12_acceleration_records

void fillD3D12BottomLevelGeometries(RenderBottomLevelASBuildInfo& info, const RenderBottomLevelASMesh* meshes,
                                    uint32_t meshCount) {
    using d3d12_acceleration_records::bufferAddress;
    info.buildData.assign(sizeof(D3D12_RAYTRACING_GEOMETRY_DESC) * meshCount, 0);
    auto* geometries = reinterpret_cast<D3D12_RAYTRACING_GEOMETRY_DESC*>(info.buildData.data());
    info.meshCount = meshCount;
    info.primitiveCount = 0;
    for (uint32_t i = 0; i < meshCount; ++i) {
        const RenderBottomLevelASMesh& mesh = meshes[i];
        D3D12_RAYTRACING_GEOMETRY_DESC& geometry = geometries[i];
        geometry.Type = D3D12_RAYTRACING_GEOMETRY_TYPE_TRIANGLES;
        geometry.Flags = D3D12_RAYTRACING_GEOMETRY_FLAGS(D3D12_RAYTRACING_GEOMETRY_FLAG_NO_DUPLICATE_ANYHIT_INVOCATION |
                                                         (mesh.isOpaque ? D3D12_RAYTRACING_GEOMETRY_FLAG_OPAQUE : 0));
        geometry.Triangles.IndexFormat = DXGI_FORMAT(d3d12DxgiFormat(mesh.indexFormat));
        geometry.Triangles.VertexFormat = DXGI_FORMAT(d3d12DxgiFormat(mesh.vertexFormat));
        geometry.Triangles.IndexCount = mesh.indexCount;
        geometry.Triangles.VertexCount = mesh.vertexCount;
        geometry.Triangles.IndexBuffer = bufferAddress(mesh.indexBuffer);
        geometry.Triangles.VertexBuffer.StartAddress = bufferAddress(mesh.vertexBuffer);
        geometry.Triangles.VertexBuffer.StrideInBytes = mesh.vertexStride;
        info.primitiveCount += (mesh.indexBuffer.ref != nullptr ? mesh.indexCount : mesh.vertexCount) / 3;
    }
}

void fillD3D12Instances(RenderTopLevelASBuildInfo& info, const RenderTopLevelASInstance* instances,
                        uint32_t instanceCount) {
    using namespace d3d12_acceleration_records;
    const uint64_t bytes = sizeof(D3D12_RAYTRACING_INSTANCE_DESC) * uint64_t(instanceCount);
    info.instancesBufferData.assign(
        (bytes + kInstanceDataAlignment - 1) / kInstanceDataAlignment * kInstanceDataAlignment, 0);
    auto* records = reinterpret_cast<D3D12_RAYTRACING_INSTANCE_DESC*>(info.instancesBufferData.data());
    for (uint32_t i = 0; i < instanceCount; ++i) {
        const RenderTopLevelASInstance& instance = instances[i];
        D3D12_RAYTRACING_INSTANCE_DESC& record = records[i];
        std::memcpy(record.Transform, instance.transform.m, sizeof(record.Transform));
        record.InstanceID = instance.instanceID & 0xFFFFFF;
        record.InstanceMask = instance.instanceMask & 0xFF;
        record.InstanceContributionToHitGroupIndex = instance.instanceContributionToHitGroupIndex & 0xFFFFFF;
        record.Flags = instance.cullDisable ? D3D12_RAYTRACING_INSTANCE_FLAG_TRIANGLE_CULL_DISABLE : 0;
        record.AccelerationStructure = bufferAddress(instance.bottomLevelAS);
    }
    info.instanceCount = instanceCount;
}

uint32_t d3d12BuildFlags(bool preferFastBuild, bool preferFastTrace) {
    return (preferFastBuild ? D3D12_RAYTRACING_ACCELERATION_STRUCTURE_BUILD_FLAG_PREFER_FAST_BUILD : 0) |
           (preferFastTrace ? D3D12_RAYTRACING_ACCELERATION_STRUCTURE_BUILD_FLAG_PREFER_FAST_TRACE : 0);
}

}  // namespace rhi
