#pragma once
// The binding tables of the shader library's image-effect passes: scaling and filtering, the
// ray-traced lighting's compose and post-process, and the auto-exposure histogram.

#include <cstdint>

#include "prism/framebuffers/descriptor_set_builder.h"
#include "prism/shaders/sampler_set.h"

namespace Prism {

// An input texture, an output image and the input's fixed sampler.
struct SampledImagePairDescriptorSet : DescriptorSetBuilder {
    SampledImagePairDescriptorSet(rhi::RenderDevice* device, const rhi::RenderSampler* sampler);
    uint32_t input;
    uint32_t output;
};

// The fixed sampler and the six lighting images.
struct ComposeDescriptorSet : DescriptorSetBuilder {
    ComposeDescriptorSet(rhi::RenderDevice* device, const rhi::RenderSampler* sampler);
    uint32_t diffuse;
    uint32_t directLight;
    uint32_t indirectLight;
    uint32_t reflection;
    uint32_t refraction;
    uint32_t transparent;
};

// The frame constants, the image, its motion and the adapted luminance, and the fixed sampler.
struct PostProcessDescriptorSet : DescriptorSetBuilder {
    PostProcessDescriptorSet(rhi::RenderDevice* device, const rhi::RenderSampler* sampler);
    uint32_t params;
    uint32_t input;
    uint32_t flow;
    uint32_t luminance;
};

// The HDR image counted into the histogram buffer.
struct LuminanceHistogramDescriptorSet : DescriptorSetBuilder {
    explicit LuminanceHistogramDescriptorSet(rhi::RenderDevice* device);
    uint32_t input;
    uint32_t histogram;
};

// The presented image and the fixed sampler the filtering chose. Without a device only the
// description is built, from which the shader library makes its pipeline layouts.
struct SampledTextureDescriptorSet : DescriptorSetBuilder {
    SampledTextureDescriptorSet(const rhi::RenderSampler* sampler, rhi::RenderDevice* device);
    uint32_t textureIndex = 0;
    uint32_t samplerIndex = 1;
};
// The video-interface pass's set, by the name of the pass.
using VideoInterfaceDescriptorSet = SampledTextureDescriptorSet;

// The histogram read and the 1x1 adapted luminance it updates.
struct HistogramAverageDescriptorSet : DescriptorSetBuilder {
    explicit HistogramAverageDescriptorSet(rhi::RenderDevice* device);
    uint32_t histogram;
    uint32_t luminance;
};

struct HistogramClearDescriptorSet : DescriptorSetBuilder {
    explicit HistogramClearDescriptorSet(rhi::RenderDevice* device);
    uint32_t histogram;
};

struct HistogramSetDescriptorSet : DescriptorSetBuilder {
    explicit HistogramSetDescriptorSet(rhi::RenderDevice* device);
    uint32_t luminance;
};

}  // namespace Prism
