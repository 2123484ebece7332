// The ray tracing operations of the Vulkan device and command list. On a device without ray
// tracing the build-info operations still fill their records (the sizes stay 0) and the command
// list records nothing.
#include <cstring>

#include "rhi/shader_binding_table.h"
#include "rhi/vulkan/vulkan_command_list.h"
#include "rhi/vulkan/vulkan_device.h"
#include "rhi/vulkan/vulkan_raytracing.h"
#include "vulkan_report.h"

namespace rhi {

namespace vulkan_raytracing_operations {

constexpr uint64_t kBuildAlignment = 256;

uint64_t roundUp(uint64_t value, uint64_t alignment) { return (value + alignment - 1) / alignment * alignment; }

uint64_t addressOf(const RenderBufferReference& reference) {
    return reference.ref != nullptr ? reference.ref->getDeviceAddress() + reference.offset : 0;
}

VkAccelerationStructureGeometryKHR instancesGeometry(uint64_t address) {
    VkAccelerationStructureGeometryKHR geometry{VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_GEOMETRY_KHR};
    geometry.geometryType = VK_GEOMETRY_TYPE_INSTANCES_KHR;
    geometry.geometry.instances.sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_GEOMETRY_INSTANCES_DATA_KHR;
    geometry.geometry.instances.arrayOfPointers = VK_FALSE;
    geometry.geometry.instances.data.deviceAddress = address;
    return geometry;
}

void querySizes(VulkanDevice* device, const VkAccelerationStructureBuildGeometryInfoKHR& build,
                const uint32_t* primitiveCounts, uint64_t& scratchSize, uint64_t& structureSize) {
    VkAccelerationStructureBuildSizesInfoKHR sizes{VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_BUILD_SIZES_INFO_KHR};
    vkGetAccelerationStructureBuildSizesKHR(device->vk, VK_ACCELERATION_STRUCTURE_BUILD_TYPE_DEVICE_KHR, &build,
                                            primitiveCounts, &sizes);
    scratchSize = roundUp(sizes.buildScratchSize, kBuildAlignment);
    structureSize = roundUp(sizes.accelerationStructureSize, kBuildAlignment);
}

}  // namespace vulkan_raytracing_operations

std::unique_ptr<RenderPipeline> VulkanDevice::createRaytracingPipeline(const RenderRaytracingPipelineDesc& desc,
                                                                       const RenderPipeline*) {
    return std::make_unique<VulkanRaytracingPipeline>(this, desc);
}

std::unique_ptr<RenderAccelerationStructure> VulkanDevice::createAccelerationStructure(
    const RenderAccelerationStructureDesc& desc) {
    return std::make_unique<VulkanAccelerationStructure>(this, desc);
}

void VulkanDevice::setBottomLevelASBuildInfo(RenderBottomLevelASBuildInfo& info, const RenderBottomLevelASMesh* meshes,
                                             uint32_t meshCount, bool preferFastBuild, bool preferFastTrace) {
    fillVulkanBottomLevelGeometries(info, meshes, meshCount);
    info.preferFastBuild = preferFastBuild;
    info.preferFastTrace = preferFastTrace;
    info.scratchSize = 0;
    info.accelerationStructureSize = 0;
    if (!capabilities.raytracing) {
        return;
    }
    VkAccelerationStructureBuildGeometryInfoKHR build{VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_BUILD_GEOMETRY_INFO_KHR};
    build.type = VK_ACCELERATION_STRUCTURE_TYPE_BOTTOM_LEVEL_KHR;
    build.flags = vulkanBuildFlags(preferFastBuild, preferFastTrace);
    build.mode = VK_BUILD_ACCELERATION_STRUCTURE_MODE_BUILD_KHR;
    build.geometryCount = meshCount;
    build.pGeometries = vulkanGeometries(info);
    const std::vector<uint32_t> counts = vulkanPrimitiveCounts(info);
    vulkan_raytracing_operations::querySizes(this, build, counts.data(), info.scratchSize,
                                             info.accelerationStructureSize);
}

void VulkanDevice::setTopLevelASBuildInfo(RenderTopLevelASBuildInfo& info, const RenderTopLevelASInstance* instances,
                                          uint32_t instanceCount, bool preferFastBuild, bool preferFastTrace) {
    fillVulkanInstances(info, instances, instanceCount);
    info.preferFastBuild = preferFastBuild;
    info.preferFastTrace = preferFastTrace;
    info.scratchSize = 0;
    info.accelerationStructureSize = 0;
    if (!capabilities.raytracing) {
        return;
    }
    const VkAccelerationStructureGeometryKHR geometry = vulkan_raytracing_operations::instancesGeometry(0);
    VkAccelerationStructureBuildGeometryInfoKHR build{VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_BUILD_GEOMETRY_INFO_KHR};
    build.type = VK_ACCELERATION_STRUCTURE_TYPE_TOP_LEVEL_KHR;
    build.flags = vulkanBuildFlags(preferFastBuild, preferFastTrace);
    build.mode = VK_BUILD_ACCELERATION_STRUCTURE_MODE_BUILD_KHR;
    build.geometryCount = 1;
    build.pGeometries = &geometry;
    vulkan_raytracing_operations::querySizes(this, build, &instanceCount, info.scratchSize,
                                             info.accelerationStructureSize);
}

void VulkanDevice::setShaderBindingTableInfo(RenderShaderBindingTableInfo& info,
                                             const RenderShaderBindingGroups& groups, const RenderPipeline* pipeline,
                                             RenderDescriptorSet**) {
    const auto* raytracing = static_cast<const VulkanRaytracingPipeline*>(pipeline);
    if (!capabilities.raytracing || raytracing == nullptr || !raytracing->isValid()) {
        return;
    }
    const uint32_t handleSize = rayTracingProperties.shaderGroupHandleSize;
    std::vector<uint8_t> handles(size_t(handleSize) * raytracing->groupCount);
    const VkResult result = vkGetRayTracingShaderGroupHandlesKHR(vk, raytracing->vk, 0, raytracing->groupCount,
                                                                 handles.size(), handles.data());
    if (result != VK_SUCCESS) {
        reportFailure("vkGetRayTracingShaderGroupHandlesKHR", result);
        return;
    }
    layoutShaderBindingTable(info, groups,
                             vulkanShaderRecordStride(handleSize, rayTracingProperties.shaderGroupHandleAlignment,
                                                      rayTracingProperties.shaderGroupBaseAlignment));
    forEachShaderRecord(info, groups, [&](uint8_t* record, RenderPipelineProgram program) {
        if (program < raytracing->groupCount) {
            std::memcpy(record, handles.data() + size_t(program) * handleSize, handleSize);
        }
    });
}

void VulkanCommandList::traceRays(uint32_t width, uint32_t height, uint32_t depth,
                                  RenderBufferReference shaderBindingTable,
                                  const RenderShaderBindingGroupsInfo& groupsInfo) {
    if (!device->capabilities.raytracing) {
        return;
    }
    const uint64_t base = vulkan_raytracing_operations::addressOf(shaderBindingTable);
    const auto region = [base](const RenderShaderBindingGroupInfo& group, bool sizeIsStride) {
        VkStridedDeviceAddressRegionKHR r{};
        if (group.size == 0) {
            return r;
        }
        r.deviceAddress = base + group.offset + uint64_t(group.startIndex) * group.stride;
        r.stride = group.stride;
        r.size = sizeIsStride ? group.stride : group.size;
        return r;
    };
    const VkStridedDeviceAddressRegionKHR rayGen = region(groupsInfo.rayGen, true);
    const VkStridedDeviceAddressRegionKHR miss = region(groupsInfo.miss, false);
    const VkStridedDeviceAddressRegionKHR hitGroup = region(groupsInfo.hitGroup, false);
    const VkStridedDeviceAddressRegionKHR callable = region(groupsInfo.callable, false);
    vkCmdTraceRaysKHR(vk, &rayGen, &miss, &hitGroup, &callable, width, height, depth);
}

void VulkanCommandList::buildBottomLevelAS(const RenderAccelerationStructure* dstAccelerationStructure,
                                           RenderBufferReference scratchBuffer,
                                           const RenderBottomLevelASBuildInfo& buildInfo) {
    const VkAccelerationStructureGeometryKHR* geometries = vulkanGeometries(buildInfo);
    if (!device->capabilities.raytracing || geometries == nullptr) {
        return;
    }
    VkAccelerationStructureBuildGeometryInfoKHR build{VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_BUILD_GEOMETRY_INFO_KHR};
    build.type = VK_ACCELERATION_STRUCTURE_TYPE_BOTTOM_LEVEL_KHR;
    build.flags = vulkanBuildFlags(buildInfo.preferFastBuild, buildInfo.preferFastTrace);
    build.mode = VK_BUILD_ACCELERATION_STRUCTURE_MODE_BUILD_KHR;
    build.dstAccelerationStructure = static_cast<const VulkanAccelerationStructure*>(dstAccelerationStructure)->vk;
    build.geometryCount = buildInfo.meshCount;
    build.pGeometries = geometries;
    build.scratchData.deviceAddress = vulkan_raytracing_operations::addressOf(scratchBuffer);
    // One range per geometry, each with that mesh's own primitive count.
    const std::vector<VkAccelerationStructureBuildRangeInfoKHR> ranges = vulkanBuildRanges(buildInfo);
    const VkAccelerationStructureBuildRangeInfoKHR* rangeList = ranges.data();
    vkCmdBuildAccelerationStructuresKHR(vk, 1, &build, &rangeList);
}

void VulkanCommandList::buildTopLevelAS(const RenderAccelerationStructure* dstAccelerationStructure,
                                        RenderBufferReference scratchBuffer, RenderBufferReference instancesBuffer,
                                        const RenderTopLevelASBuildInfo& buildInfo) {
    if (!device->capabilities.raytracing) {
        return;
    }
    const VkAccelerationStructureGeometryKHR geometry =
        vulkan_raytracing_operations::instancesGeometry(vulkan_raytracing_operations::addressOf(instancesBuffer));
    VkAccelerationStructureBuildGeometryInfoKHR build{VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_BUILD_GEOMETRY_INFO_KHR};
    build.type = VK_ACCELERATION_STRUCTURE_TYPE_TOP_LEVEL_KHR;
    build.flags = vulkanBuildFlags(buildInfo.preferFastBuild, buildInfo.preferFastTrace);
    build.mode = VK_BUILD_ACCELERATION_STRUCTURE_MODE_BUILD_KHR;
    build.dstAccelerationStructure = static_cast<const VulkanAccelerationStructure*>(dstAccelerationStructure)->vk;
    build.geometryCount = 1;
    build.pGeometries = &geometry;
    build.scratchData.deviceAddress = vulkan_raytracing_operations::addressOf(scratchBuffer);
    const VkAccelerationStructureBuildRangeInfoKHR range{buildInfo.instanceCount, 0, 0, 0};
    const VkAccelerationStructureBuildRangeInfoKHR* rangeList = &range;
    vkCmdBuildAccelerationStructuresKHR(vk, 1, &build, &rangeList);
}

}  // namespace rhi
