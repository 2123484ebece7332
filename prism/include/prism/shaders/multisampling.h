#pragma once
// The sample count and sample positions every multisampled pipeline and target is made with.

#include <cstdint>

#include "rhi/render_types.h"

namespace Prism {

struct Multisampling : rhi::RenderMultisampling {
    // Without programmable sample locations there is no multisampling at all. Counts 2, 4 and 8
    // get fixed positions in eighths of a pixel; other counts keep all positions at (0, 0).
    static Multisampling make(uint32_t sampleCount, bool locationsSupported);
};

}  // namespace Prism
