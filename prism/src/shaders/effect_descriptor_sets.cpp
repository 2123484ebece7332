#include "prism/shaders/effect_descriptor_sets.h"

namespace Prism {

using Kind = rhi::RenderDescriptorRangeType;

SampledTextureDescriptorSet::SampledTextureDescriptorSet(const rhi::RenderSampler* sampler, rhi::RenderDevice* device) {
    begin();
    textureIndex = addKind4Range(1);
    samplerIndex = addImmutableSamplers(2, &sampler, 1);
    end(device);
}

SampledImagePairDescriptorSet::SampledImagePairDescriptorSet(rhi::RenderDevice* device,
                                                             const rhi::RenderSampler* sampler) {
    begin();
    input = addKind4Range(1);
    output = addKind5Range(2);
    addImmutableSamplers(3, &sampler, 1);
    end(device);
}

ComposeDescriptorSet::ComposeDescriptorSet(rhi::RenderDevice* device, const rhi::RenderSampler* sampler) {
    begin();
    addImmutableSamplers(0, &sampler, 1);
    diffuse = addKind4Range(2);
    directLight = addKind4Range(3);
    indirectLight = addKind4Range(4);
    reflection = addKind4Range(5);
    refraction = addKind4Range(6);
    transparent = addKind4Range(7);
    end(device);
}

PostProcessDescriptorSet::PostProcessDescriptorSet(rhi::RenderDevice* device, const rhi::RenderSampler* sampler) {
    begin();
    params = addRange(Kind::CONSTANT_BUFFER, 0);
    input = addKind4Range(1);
    flow = addKind4Range(2);
    luminance = addKind4Range(3);
    addImmutableSamplers(4, &sampler, 1);
    end(device);
}

LuminanceHistogramDescriptorSet::LuminanceHistogramDescriptorSet(rhi::RenderDevice* device) {
    begin();
    input = addKind4Range(1);
    histogram = addRange(Kind::READ_WRITE_BYTE_ADDRESS_BUFFER, 2);
    end(device);
}

HistogramAverageDescriptorSet::HistogramAverageDescriptorSet(rhi::RenderDevice* device) {
    begin();
    histogram = addRange(Kind::BYTE_ADDRESS_BUFFER, 1);
    luminance = addKind5Range(2);
    end(device);
}

HistogramClearDescriptorSet::HistogramClearDescriptorSet(rhi::RenderDevice* device) {
    begin();
    histogram = addRange(Kind::READ_WRITE_BYTE_ADDRESS_BUFFER, 0);
    end(device);
}

HistogramSetDescriptorSet::HistogramSetDescriptorSet(rhi::RenderDevice* device) {
    begin();
    luminance = addKind5Range(1);
    end(device);
}

}  // namespace Prism
