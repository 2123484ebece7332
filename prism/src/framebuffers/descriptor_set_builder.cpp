#include "prism/framebuffers/descriptor_set_builder.h"

namespace Prism {

using Kind = rhi::RenderDescriptorRangeType;

void DescriptorSetBuilder::begin() {
    ranges_.clear();
    samplerArrays_.clear();
    description_ = {};
    nextIndex_ = 0;
    open_ = true;
}

uint32_t DescriptorSetBuilder::addRange(Kind kind, uint32_t binding, uint32_t count) {
    rhi::RenderDescriptorRange range;
    range.type = kind;
    range.count = count;
    range.binding = binding;
    ranges_.push_back(range);
    const uint32_t index = nextIndex_;
    nextIndex_ += count;
    return index;
}

uint32_t DescriptorSetBuilder::addKind2Range(uint32_t binding, uint32_t count) {
    return addRange(Kind::FORMATTED_BUFFER, binding, count);
}

uint32_t DescriptorSetBuilder::addKind3Range(uint32_t binding, uint32_t count) {
    return addRange(Kind::READ_WRITE_FORMATTED_BUFFER, binding, count);
}

uint32_t DescriptorSetBuilder::addKind4Range(uint32_t binding, uint32_t count) {
    return addRange(Kind::TEXTURE, binding, count);
}

uint32_t DescriptorSetBuilder::addKind5Range(uint32_t binding, uint32_t count) {
    return addRange(Kind::READ_WRITE_TEXTURE, binding, count);
}

uint32_t DescriptorSetBuilder::addKind7Range(uint32_t binding, uint32_t count) {
    return addRange(Kind::STRUCTURED_BUFFER, binding, count);
}

uint32_t DescriptorSetBuilder::addKind8Range(uint32_t binding, uint32_t count) {
    return addRange(Kind::READ_WRITE_STRUCTURED_BUFFER, binding, count);
}

uint32_t DescriptorSetBuilder::addImmutableSamplers(uint32_t binding, const rhi::RenderSampler* const* samplers,
                                                    uint32_t count) {
    // A deque keeps earlier arrays where they are while later ones are added.
    const auto& copy = samplerArrays_.emplace_back(samplers, samplers + count);
    const uint32_t index = addRange(Kind::SAMPLER, binding, count);
    ranges_.back().immutableSampler = copy.data();
    return index;
}

void DescriptorSetBuilder::end(rhi::RenderDevice* device, uint32_t variableCount) {
    description_.descriptorRanges = ranges_.data();
    description_.descriptorRangesCount = static_cast<uint32_t>(ranges_.size());
    description_.lastRangeIsBoundless = variableCount > 0;
    description_.boundlessRangeSize = variableCount;
    open_ = false;
    if (device != nullptr) {
        set_ = device->createDescriptorSet(description_);
    }
}

SingleTextureDescriptorSet::SingleTextureDescriptorSet(rhi::RenderDevice* device) {
    begin();
    texture = addKind4Range(1);
    end(device);
}

ImagePairDescriptorSet::ImagePairDescriptorSet(rhi::RenderDevice* device) {
    begin();
    input = addKind4Range(1);
    output = addKind5Range(2);
    end(device);
}

CounterDescriptorSet::CounterDescriptorSet(rhi::RenderDevice* device) {
    begin();
    counter = addKind8Range(0);
    end(device);
}

RAMWriteDescriptorSet::RAMWriteDescriptorSet(rhi::RenderDevice* device) {
    begin();
    currentRAM = addKind2Range(1);
    previousRAM = addKind2Range(2);
    counter = addKind8Range(3);
    end(device);
}

ReadbackOutputDescriptorSet::ReadbackOutputDescriptorSet(rhi::RenderDevice* device) {
    begin();
    output = addKind3Range(1);
    end(device);
}

ReadbackInputDescriptorSet::ReadbackInputDescriptorSet(rhi::RenderDevice* device) {
    begin();
    input = addKind4Range(0);
    end(device);
}

ReinterpretDescriptorSet::ReinterpretDescriptorSet(rhi::RenderDevice* device) {
    begin();
    source = addKind4Range(1);
    palette = addKind4Range(2);
    destination = addKind5Range(3);
    end(device);
}

FramebufferChangeDescriptorSet::FramebufferChangeDescriptorSet(rhi::RenderDevice* device, Kind kind,
                                                               uint32_t firstBinding) {
    begin();
    color = addRange(kind, firstBinding);
    depth = addRange(kind, firstBinding + 1);
    mask = addRange(kind, firstBinding + 2);
    end(device);
}

}  // namespace Prism
