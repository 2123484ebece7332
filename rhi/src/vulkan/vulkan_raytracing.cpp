#include "rhi/vulkan/vulkan_raytracing.h"

#include <cstdio>

namespace rhi {

namespace {

void reportRaytracingAbsent() { std::fprintf(stderr, "Ray tracing is not built into the Vulkan back end.\n"); }

}  // namespace

VulkanRaytracingPipeline::VulkanRaytracingPipeline(VulkanDevice* device)
    : VulkanPipeline(device, VulkanPipelineType::RAYTRACING) {
    reportRaytracingAbsent();
}

VulkanAccelerationStructure::VulkanAccelerationStructure(RenderAccelerationStructureType type) : type(type) {
    reportRaytracingAbsent();
}

}  // namespace rhi
