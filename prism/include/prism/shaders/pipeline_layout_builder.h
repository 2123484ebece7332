#pragma once
// A pipeline layout described from push-constant ranges and copies of descriptor-set
// descriptions, so the holders it was built from need not outlive it.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "prism/framebuffers/descriptor_set_builder.h"
#include "rhi/render_interface.h"

namespace Prism {

class PipelineLayoutBuilder {
public:
    void begin();
    // A range at binding 0, set 0, offset 0 of `size` bytes for the given stages.
    void addPushConstant(uint32_t size, rhi::RenderShaderStageFlags stages);
    // Appends the next set (in set order) as a copy of a closed holder's ranges and samplers.
    void addDescriptorSet(const DescriptorSetBuilder& set);
    const rhi::RenderPipelineLayoutDesc& end();
    std::unique_ptr<rhi::RenderPipelineLayout> create(rhi::RenderDevice* device);

private:
    std::vector<rhi::RenderPushConstantRange> pushConstants_;
    std::deque<std::vector<rhi::RenderDescriptorRange>> ranges_;
    std::deque<std::vector<const rhi::RenderSampler*>> samplers_;
    std::vector<rhi::RenderDescriptorSetDesc> sets_;
    rhi::RenderPipelineLayoutDesc description_;
};

}  // namespace Prism
