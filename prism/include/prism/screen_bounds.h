#pragma once
// Quarter-pixel bounds of screen positions. Positions come from guest data divided by w, so they
// can be NaN or far outside the integer range (w = 0, vertices near the eye plane): those convert
// clamped, and a NaN makes the bounds null, so such a primitive grows no drawn area.

#include "prism/matrix.h"
#include "prism/subpixel_rect.h"

#include <cmath>
#include <cstddef>

namespace Prism {

// Far outside any framebuffer, and four times it still fits in an int32.
constexpr float kScreenLimit = 1u << 26;

inline std::int32_t clampedQuarterPixels(float pixels) {
    return static_cast<std::int32_t>(std::fmin(std::fmax(pixels, -kScreenLimit), kScreenLimit) * 4.0f);
}

// left/top = min trunc(4 x), right/bottom = max 4 ceil(x), over the first two coordinates.
template <typename Point>
SubpixelRect screenBounds(const Point* points, std::size_t count) {
    SubpixelRect bounds;
    for (std::size_t i = 0; i < count; ++i) {
        const float x = points[i][0], y = points[i][1];
        if (std::isnan(x) || std::isnan(y)) {
            return {};
        }
        bounds.ulx = std::min(bounds.ulx, clampedQuarterPixels(x));
        bounds.uly = std::min(bounds.uly, clampedQuarterPixels(y));
        bounds.lrx = std::max(bounds.lrx, clampedQuarterPixels(std::ceil(x)));
        bounds.lry = std::max(bounds.lry, clampedQuarterPixels(std::ceil(y)));
    }
    return bounds;
}

}  // namespace Prism
