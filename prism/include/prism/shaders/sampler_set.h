#pragma once
// Ten samplers of one filter, one per pair of U and V address modes:
// 0 (wrap, wrap), 1 (wrap, mirror), 2 (wrap, clamp), 3 (mirror, wrap), 4 (mirror, mirror),
// 5 (mirror, clamp), 6 (clamp, wrap), 7 (clamp, mirror), 8 (clamp, clamp), 9 (border, border).

#include <array>
#include <cstdint>
#include <memory>

#include "rhi/render_interface.h"

namespace Prism {

class SamplerSet {
public:
    static constexpr uint32_t kCount = 10;

    void create(rhi::RenderDevice* device, rhi::RenderFilter filter, bool anisotropy);
    ~SamplerSet();

    const rhi::RenderSampler* sampler(uint32_t index) const { return samplers_[index].get(); }
    // The description sampler `index` is created from.
    static rhi::RenderSamplerDesc describe(rhi::RenderFilter filter, bool anisotropy, uint32_t index);

private:
    std::array<std::unique_ptr<rhi::RenderSampler>, kCount> samplers_;
};

}  // namespace Prism
