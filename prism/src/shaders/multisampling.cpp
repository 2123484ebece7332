#include "prism/shaders/multisampling.h"

#include <algorithm>
#include <iterator>

namespace Prism {

Multisampling Multisampling::make(uint32_t sampleCount, bool locationsSupported) {
    Multisampling result;
    if (!locationsSupported) {
        return result;
    }
    result.sampleCount = sampleCount;
    if (sampleCount <= 1) {
        return result;
    }
    result.sampleLocationsEnabled = true;
    static constexpr rhi::RenderMultisamplingLocation k2[] = {{2, 2}, {6, 6}};
    static constexpr rhi::RenderMultisamplingLocation k4[] = {{3, 1}, {7, 3}, {1, 5}, {5, 7}};
    static constexpr rhi::RenderMultisamplingLocation k8[] = {{4, 2}, {3, 5}, {6, 4}, {2, 1},
                                                              {1, 6}, {0, 3}, {5, 7}, {7, 0}};
    auto fill = [&](const auto& locations) {
        std::copy(std::begin(locations), std::end(locations), result.sampleLocations);
    };
    if (sampleCount == 2) {
        fill(k2);
    } else if (sampleCount == 4) {
        fill(k4);
    } else if (sampleCount == 8) {
        fill(k8);
    }
    return result;
}

}  // namespace Prism
