#include "prism/shaders/pipeline_layout_builder.h"

namespace Prism {

void PipelineLayoutBuilder::begin() {
    pushConstants_.clear();
    ranges_.clear();
    samplers_.clear();
    sets_.clear();
    description_ = {};
    description_.isLocal = false;
    description_.allowInputLayout = false;
}

void PipelineLayoutBuilder::addPushConstant(uint32_t size, rhi::RenderShaderStageFlags stages) {
    rhi::RenderPushConstantRange range;
    range.size = size;
    range.stageFlags = stages;
    pushConstants_.push_back(range);
}

void PipelineLayoutBuilder::addDescriptorSet(const DescriptorSetBuilder& set) {
    auto& ranges = ranges_.emplace_back(set.ranges());
    for (rhi::RenderDescriptorRange& range : ranges) {
        if (range.immutableSampler != nullptr) {
            range.immutableSampler =
                samplers_.emplace_back(range.immutableSampler, range.immutableSampler + range.count).data();
        }
    }
    rhi::RenderDescriptorSetDesc desc = set.description();
    desc.descriptorRanges = ranges.data();
    desc.descriptorRangesCount = static_cast<uint32_t>(ranges.size());
    sets_.push_back(desc);
}

const rhi::RenderPipelineLayoutDesc& PipelineLayoutBuilder::end() {
    description_.pushConstantRanges = pushConstants_.data();
    description_.pushConstantRangesCount = static_cast<uint32_t>(pushConstants_.size());
    description_.descriptorSetDescs = sets_.data();
    description_.descriptorSetDescsCount = static_cast<uint32_t>(sets_.size());
    return description_;
}

std::unique_ptr<rhi::RenderPipelineLayout> PipelineLayoutBuilder::create(rhi::RenderDevice* device) {
    return device->createPipelineLayout(end());
}

}  // namespace Prism
