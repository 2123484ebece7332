#include "rhi/vulkan/vulkan_raytracing.h"

#include <cstring>
#include <deque>

#include "rhi/vulkan/vulkan_descriptors.h"
#include "rhi/vulkan/vulkan_device.h"
#include "rhi/vulkan/vulkan_mapping.h"
#include "rhi/vulkan/vulkan_resources.h"
#include "vulkan_report.h"
#include "vulkan_specialization.h"

namespace rhi {

namespace vulkan_raytracing {

constexpr size_t kGeometrySize = sizeof(VkAccelerationStructureGeometryKHR);

uint64_t addressOf(const RenderBufferReference& reference) {
    return reference.ref != nullptr ? reference.ref->getDeviceAddress() + reference.offset : 0;
}

VkIndexType indexType(RenderFormat format) {
    switch (format) {
        case RenderFormat::R32_UINT:
            return VK_INDEX_TYPE_UINT32;
        case RenderFormat::R16_UINT:
            return VK_INDEX_TYPE_UINT16;
        case RenderFormat::R8_UINT:
            return VK_INDEX_TYPE_UINT8_EXT;
        default:
            return VK_INDEX_TYPE_NONE_KHR;
    }
}

VkShaderStageFlagBits stageOf(RenderRaytracingPipelineLibrarySymbolType type) {
    using T = RenderRaytracingPipelineLibrarySymbolType;
    switch (type) {
        case T::RAYGEN:
            return VK_SHADER_STAGE_RAYGEN_BIT_KHR;
        case T::MISS:
            return VK_SHADER_STAGE_MISS_BIT_KHR;
        case T::CLOSEST_HIT:
            return VK_SHADER_STAGE_CLOSEST_HIT_BIT_KHR;
        case T::ANY_HIT:
            return VK_SHADER_STAGE_ANY_HIT_BIT_KHR;
        case T::INTERSECTION:
            return VK_SHADER_STAGE_INTERSECTION_BIT_KHR;
        default:
            return VK_SHADER_STAGE_CALLABLE_BIT_KHR;
    }
}

uint64_t roundUp(uint64_t value, uint64_t alignment) { return (value + alignment - 1) / alignment * alignment; }

}  // namespace vulkan_raytracing

void fillVulkanBottomLevelGeometries(RenderBottomLevelASBuildInfo& info, const RenderBottomLevelASMesh* meshes,
                                     uint32_t meshCount) {
    using namespace vulkan_raytracing;
    info.buildData.assign(meshCount * (kGeometrySize + sizeof(uint32_t)), 0);
    auto* geometries = reinterpret_cast<VkAccelerationStructureGeometryKHR*>(info.buildData.data());
    uint8_t* counts = info.buildData.data() + meshCount * kGeometrySize;
    info.meshCount = meshCount;
    info.primitiveCount = 0;
    for (uint32_t i = 0; i < meshCount; ++i) {
        const RenderBottomLevelASMesh& mesh = meshes[i];
        VkAccelerationStructureGeometryKHR geometry{VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_GEOMETRY_KHR};
        geometry.geometryType = VK_GEOMETRY_TYPE_TRIANGLES_KHR;
        geometry.flags = VK_GEOMETRY_NO_DUPLICATE_ANY_HIT_INVOCATION_BIT_KHR |
                         (mesh.isOpaque ? VkGeometryFlagsKHR(VK_GEOMETRY_OPAQUE_BIT_KHR) : VkGeometryFlagsKHR(0));
        VkAccelerationStructureGeometryTrianglesDataKHR& triangles = geometry.geometry.triangles;
        triangles.sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_GEOMETRY_TRIANGLES_DATA_KHR;
        triangles.vertexFormat = toVk(mesh.vertexFormat);
        triangles.vertexData.deviceAddress = addressOf(mesh.vertexBuffer);
        triangles.vertexStride = mesh.vertexStride;
        triangles.maxVertex = mesh.vertexCount > 0 ? mesh.vertexCount - 1 : 0;
        uint32_t primitives = mesh.vertexCount / 3;
        if (mesh.indexBuffer.ref != nullptr) {
            triangles.indexType = indexType(mesh.indexFormat);
            triangles.indexData.deviceAddress = addressOf(mesh.indexBuffer);
            primitives = mesh.indexCount / 3;
        } else {
            triangles.indexType = VK_INDEX_TYPE_NONE_KHR;
        }
        std::memcpy(&geometries[i], &geometry, sizeof(geometry));
        std::memcpy(counts + i * sizeof(uint32_t), &primitives, sizeof(primitives));
        info.primitiveCount += primitives;
    }
}

const VkAccelerationStructureGeometryKHR* vulkanGeometries(const RenderBottomLevelASBuildInfo& info) {
    using vulkan_raytracing::kGeometrySize;
    if (info.buildData.size() != info.meshCount * (kGeometrySize + sizeof(uint32_t))) {
        return nullptr;
    }
    return reinterpret_cast<const VkAccelerationStructureGeometryKHR*>(info.buildData.data());
}

std::vector<uint32_t> vulkanPrimitiveCounts(const RenderBottomLevelASBuildInfo& info) {
    if (vulkanGeometries(info) == nullptr) {
        return {};
    }
    std::vector<uint32_t> counts(info.meshCount);
    std::memcpy(counts.data(), info.buildData.data() + info.meshCount * vulkan_raytracing::kGeometrySize,
                counts.size() * sizeof(uint32_t));
    return counts;
}

std::vector<VkAccelerationStructureBuildRangeInfoKHR> vulkanBuildRanges(const RenderBottomLevelASBuildInfo& info) {
    std::vector<VkAccelerationStructureBuildRangeInfoKHR> ranges;
    for (uint32_t count : vulkanPrimitiveCounts(info)) {
        ranges.push_back({count, 0, 0, 0});
    }
    return ranges;
}

void fillVulkanInstances(RenderTopLevelASBuildInfo& info, const RenderTopLevelASInstance* instances,
                         uint32_t instanceCount) {
    info.instancesBufferData.assign(instanceCount * sizeof(VkAccelerationStructureInstanceKHR), 0);
    for (uint32_t i = 0; i < instanceCount; ++i) {
        const RenderTopLevelASInstance& instance = instances[i];
        VkAccelerationStructureInstanceKHR record{};
        std::memcpy(record.transform.matrix, instance.transform.m, sizeof(record.transform.matrix));
        record.instanceCustomIndex = instance.instanceID & 0xFFFFFF;
        record.mask = instance.instanceMask & 0xFF;
        record.instanceShaderBindingTableRecordOffset = instance.instanceContributionToHitGroupIndex & 0xFFFFFF;
        record.flags = instance.cullDisable ? VK_GEOMETRY_INSTANCE_TRIANGLE_FACING_CULL_DISABLE_BIT_KHR : 0;
        record.accelerationStructureReference = vulkan_raytracing::addressOf(instance.bottomLevelAS);
        std::memcpy(info.instancesBufferData.data() + i * sizeof(record), &record, sizeof(record));
    }
    info.instanceCount = instanceCount;
}

VkBuildAccelerationStructureFlagsKHR vulkanBuildFlags(bool preferFastBuild, bool preferFastTrace) {
    return (preferFastBuild ? VK_BUILD_ACCELERATION_STRUCTURE_PREFER_FAST_BUILD_BIT_KHR : 0) |
           (preferFastTrace ? VK_BUILD_ACCELERATION_STRUCTURE_PREFER_FAST_TRACE_BIT_KHR : 0);
}

uint32_t vulkanShaderRecordStride(uint32_t handleSize, uint32_t handleAlignment, uint32_t baseAlignment) {
    using vulkan_raytracing::roundUp;
    return uint32_t(roundUp(roundUp(handleSize, handleAlignment), baseAlignment));
}

VulkanAccelerationStructure::VulkanAccelerationStructure(VulkanDevice* device,
                                                         const RenderAccelerationStructureDesc& desc)
    : device(device), type(desc.type) {
    if (!device->capabilities.raytracing || desc.buffer.ref == nullptr) {
        return;
    }
    VkAccelerationStructureCreateInfoKHR info{VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_CREATE_INFO_KHR};
    info.buffer = static_cast<const VulkanBuffer*>(desc.buffer.ref)->vk;
    info.offset = desc.buffer.offset;
    info.size = desc.size;
    info.type = desc.type == RenderAccelerationStructureType::TOP_LEVEL
                    ? VK_ACCELERATION_STRUCTURE_TYPE_TOP_LEVEL_KHR
                    : VK_ACCELERATION_STRUCTURE_TYPE_BOTTOM_LEVEL_KHR;
    const VkResult result = vkCreateAccelerationStructureKHR(device->vk, &info, nullptr, &vk);
    if (result != VK_SUCCESS) {
        reportFailure("vkCreateAccelerationStructureKHR", result);
        vk = VK_NULL_HANDLE;
    }
}

VulkanAccelerationStructure::~VulkanAccelerationStructure() {
    if (vk != VK_NULL_HANDLE) {
        vkDestroyAccelerationStructureKHR(device->vk, vk, nullptr);
    }
}

VulkanRaytracingPipeline::VulkanRaytracingPipeline(VulkanDevice* device, const RenderRaytracingPipelineDesc& desc)
    : VulkanPipeline(device, VulkanPipelineType::RAYTRACING) {
    if (!device->capabilities.raytracing || desc.pipelineLayout == nullptr) {
        return;
    }
    std::vector<VkPipelineShaderStageCreateInfo> stages;
    std::deque<VulkanSpecialization> specializations;
    std::unordered_map<std::string, uint32_t> stageIndices;
    std::vector<VkRayTracingShaderGroupCreateInfoKHR> groups;
    const auto general = [](uint32_t stage) {
        VkRayTracingShaderGroupCreateInfoKHR group{VK_STRUCTURE_TYPE_RAY_TRACING_SHADER_GROUP_CREATE_INFO_KHR};
        group.type = VK_RAY_TRACING_SHADER_GROUP_TYPE_GENERAL_KHR;
        group.generalShader = stage;
        group.closestHitShader = VK_SHADER_UNUSED_KHR;
        group.anyHitShader = VK_SHADER_UNUSED_KHR;
        group.intersectionShader = VK_SHADER_UNUSED_KHR;
        return group;
    };
    using T = RenderRaytracingPipelineLibrarySymbolType;
    for (uint32_t l = 0; l < desc.librariesCount; ++l) {
        const RenderRaytracingPipelineLibrary& library = desc.libraries[l];
        if (library.shader == nullptr) {
            // A library without its code leaves the pipeline invalid, as a failed creation does.
            return;
        }
        for (uint32_t s = 0; s < library.symbolsCount; ++s) {
            const RenderRaytracingPipelineLibrarySymbol& symbol = library.symbols[s];
            VkPipelineShaderStageCreateInfo stage{VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO};
            stage.stage = vulkan_raytracing::stageOf(symbol.type);
            stage.module = static_cast<const VulkanShader*>(library.shader)->vk;
            stage.pName = symbol.importName;
            stage.pSpecializationInfo =
                specializations.emplace_back().fill(symbol.specConstants, symbol.specConstantsCount);
            const std::string name = symbol.exportName != nullptr ? symbol.exportName : symbol.importName;
            const uint32_t index = uint32_t(stages.size());
            stages.push_back(stage);
            stageIndices[name] = index;
            if (symbol.type == T::RAYGEN || symbol.type == T::MISS) {
                programs[name] = uint32_t(groups.size());
                groups.push_back(general(index));
            }
        }
    }
    const auto stageNamed = [&](const char* name) {
        if (name == nullptr) {
            return VK_SHADER_UNUSED_KHR;
        }
        const auto found = stageIndices.find(name);
        return found != stageIndices.end() ? found->second : VK_SHADER_UNUSED_KHR;
    };
    for (uint32_t h = 0; h < desc.hitGroupsCount; ++h) {
        const RenderRaytracingPipelineHitGroup& hitGroup = desc.hitGroups[h];
        VkRayTracingShaderGroupCreateInfoKHR group = general(VK_SHADER_UNUSED_KHR);
        group.type = VK_RAY_TRACING_SHADER_GROUP_TYPE_TRIANGLES_HIT_GROUP_KHR;
        group.closestHitShader = stageNamed(hitGroup.closestHitName);
        group.anyHitShader = stageNamed(hitGroup.anyHitName);
        group.intersectionShader = stageNamed(hitGroup.intersectionName);
        programs[hitGroup.hitGroupName] = uint32_t(groups.size());
        groups.push_back(group);
    }
    const auto* layout = static_cast<const VulkanPipelineLayout*>(desc.pipelineLayout);
    VkRayTracingPipelineCreateInfoKHR info{VK_STRUCTURE_TYPE_RAY_TRACING_PIPELINE_CREATE_INFO_KHR};
    info.stageCount = uint32_t(stages.size());
    info.pStages = stages.data();
    info.groupCount = uint32_t(groups.size());
    info.pGroups = groups.data();
    info.maxPipelineRayRecursionDepth = desc.maxRecursionDepth;
    info.layout = layout->vk;
    const VkResult result =
        vkCreateRayTracingPipelinesKHR(device->vk, VK_NULL_HANDLE, VK_NULL_HANDLE, 1, &info, nullptr, &vk);
    if (result != VK_SUCCESS) {
        reportFailure("vkCreateRayTracingPipelinesKHR", result);
        vk = VK_NULL_HANDLE;
        return;
    }
    groupCount = uint32_t(groups.size());
    descriptorSetCount = uint32_t(layout->descriptorSetLayouts.size());
}

RenderPipelineProgram VulkanRaytracingPipeline::getProgram(const std::string& name) const {
    const auto found = programs.find(name);
    return found != programs.end() ? found->second : 0;
}

}  // namespace rhi
