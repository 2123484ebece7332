// Ray tracing on VK_KHR_acceleration_structure and VK_KHR_ray_tracing_pipeline, on devices whose
// ray tracing capability is true. The geometry records, build ranges, instance records and the
// record stride are computed without calling the driver, so they are tested on any device.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "rhi/render_interface.h"
#include "rhi/vulkan/vulkan_pipelines.h"

namespace rhi {

class VulkanDevice;

class VulkanAccelerationStructure : public RenderAccelerationStructure {
public:
    VulkanAccelerationStructure(VulkanDevice* device, const RenderAccelerationStructureDesc& desc);
    ~VulkanAccelerationStructure() override;
    bool isValid() const override { return vk != VK_NULL_HANDLE; }

    VkAccelerationStructureKHR vk = VK_NULL_HANDLE;
    VulkanDevice* device;
    RenderAccelerationStructureType type;
};

class VulkanRaytracingPipeline : public VulkanPipeline {
public:
    VulkanRaytracingPipeline(VulkanDevice* device, const RenderRaytracingPipelineDesc& desc);
    uint32_t getStatus() const override { return vk != VK_NULL_HANDLE ? PIPELINE_CREATED : PIPELINE_FAILED; }
    RenderPipelineProgram getProgram(const std::string& name) const override;

    std::unordered_map<std::string, RenderPipelineProgram> programs;
    uint32_t groupCount = 0;
    uint32_t descriptorSetCount = 0;
};

// `buildData` of a bottom-level build: one geometry record per mesh, then the meshes' primitive
// counts, which the build's ranges take one per geometry.
void fillVulkanBottomLevelGeometries(RenderBottomLevelASBuildInfo& info, const RenderBottomLevelASMesh* meshes,
                                     uint32_t meshCount);
// Null when `buildData` does not hold `meshCount` records and counts.
const VkAccelerationStructureGeometryKHR* vulkanGeometries(const RenderBottomLevelASBuildInfo& info);
std::vector<uint32_t> vulkanPrimitiveCounts(const RenderBottomLevelASBuildInfo& info);
std::vector<VkAccelerationStructureBuildRangeInfoKHR> vulkanBuildRanges(const RenderBottomLevelASBuildInfo& info);

void fillVulkanInstances(RenderTopLevelASBuildInfo& info, const RenderTopLevelASInstance* instances,
                         uint32_t instanceCount);

VkBuildAccelerationStructureFlagsKHR vulkanBuildFlags(bool preferFastBuild, bool preferFastTrace);

// The handle size rounded up to the handle alignment, then to the group base alignment.
uint32_t vulkanShaderRecordStride(uint32_t handleSize, uint32_t handleAlignment, uint32_t baseAlignment);

}  // namespace rhi
