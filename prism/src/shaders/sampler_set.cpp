#include "prism/shaders/sampler_set.h"

#include <limits>

namespace Prism {

using Address = rhi::RenderTextureAddressMode;

rhi::RenderSamplerDesc SamplerSet::describe(rhi::RenderFilter filter, bool anisotropy, uint32_t index) {
    static constexpr Address kPairs[kCount][2] = {
        {Address::WRAP, Address::WRAP},     {Address::WRAP, Address::MIRROR},   {Address::WRAP, Address::CLAMP},
        {Address::MIRROR, Address::WRAP},   {Address::MIRROR, Address::MIRROR}, {Address::MIRROR, Address::CLAMP},
        {Address::CLAMP, Address::WRAP},    {Address::CLAMP, Address::MIRROR},  {Address::CLAMP, Address::CLAMP},
        {Address::BORDER, Address::BORDER},
    };
    rhi::RenderSamplerDesc desc;
    desc.minFilter = filter;
    desc.magFilter = filter;
    desc.mipmapMode = rhi::RenderMipmapMode::LINEAR;
    desc.addressU = kPairs[index][0];
    desc.addressV = kPairs[index][1];
    desc.addressW = Address::CLAMP;
    desc.mipLODBias = -0.25f;
    desc.maxAnisotropy = 16;
    desc.anisotropyEnabled = anisotropy;
    desc.comparisonFunc = rhi::RenderComparisonFunction::NEVER;
    desc.comparisonEnabled = false;
    desc.borderColor = rhi::RenderBorderColor::OPAQUE_ZERO;
    desc.minLOD = 0.0f;
    desc.maxLOD = std::numeric_limits<float>::max();
    desc.shaderVisibility = rhi::RenderShaderVisibility::ALL;
    return desc;
}

void SamplerSet::create(rhi::RenderDevice* device, rhi::RenderFilter filter, bool anisotropy) {
    for (uint32_t i = 0; i < kCount; i++) {
        samplers_[i] = device->createSampler(describe(filter, anisotropy, i));
    }
}

SamplerSet::~SamplerSet() {
    for (uint32_t i = kCount; i > 0; i--) {
        samplers_[i - 1].reset();
    }
}

}  // namespace Prism
