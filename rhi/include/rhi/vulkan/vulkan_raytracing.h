// Ray tracing is not built into this back end yet. Its create operations still hand out objects,
// as every failed creation does, and those objects report themselves invalid; the device's
// capabilities say ray tracing is absent, so the renderer takes its other paths.
#pragma once

#include "rhi/render_interface.h"
#include "rhi/vulkan/vulkan_pipelines.h"

namespace rhi {

class VulkanRaytracingPipeline : public VulkanPipeline {
public:
    explicit VulkanRaytracingPipeline(VulkanDevice* device);
    uint32_t getStatus() const override { return PIPELINE_FAILED; }
};

class VulkanAccelerationStructure : public RenderAccelerationStructure {
public:
    explicit VulkanAccelerationStructure(RenderAccelerationStructureType type);
    bool isValid() const override { return false; }

    RenderAccelerationStructureType type;
};

}  // namespace rhi
