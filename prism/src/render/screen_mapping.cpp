#include "prism/render/screen_mapping.h"

#include <algorithm>
#include <cmath>

namespace Prism {

namespace {

// Anchors are computed from whole native pixels, as the console's positions are.
std::int32_t originPixels(const ScreenMapping& mapping, std::uint16_t origin) {
    return static_cast<std::int32_t>(mapping.nativeWidth * origin / 1024);
}

std::int32_t halfWidth(const ScreenMapping& mapping) { return static_cast<std::int32_t>(mapping.nativeWidth / 2); }

float roundedAnchor(const ScreenMapping& m, std::uint16_t origin) {
    if (origin >= kOriginNone) {
        return static_cast<float>(halfWidth(m));
    }
    const float q = static_cast<float>(originPixels(m, origin));
    const float n = static_cast<float>(halfWidth(m));
    return std::round(q * m.extension + (1.0f - m.extension) * n);
}

float exactAnchor(const ScreenMapping& m, std::uint16_t origin) {
    if (origin >= kOriginNone) {
        return static_cast<float>(m.nativeWidth) * 0.5f;
    }
    const float q = static_cast<float>(originPixels(m, origin));
    const float n = static_cast<float>(halfWidth(m));
    return q * m.extension + n * (1.0f - m.extension);
}

float mapped(float edge, float anchor, const ScreenMapping& m) {
    return ((edge - anchor) * m.horizontalScale + anchor) * m.scale[0];
}

// An anchored edge snaps to the scale's pixel grid. A scale below one half has no grid to snap
// to (its step rounds to 0), so the edge is left where it is rather than divided by zero.
std::int32_t snapped(std::int32_t edge, std::int32_t step, std::int32_t margin) {
    return (step == 0 ? edge : edge - edge % step) - margin;
}

}  // namespace

TargetRect scaledScissorRect(const SubpixelRect& rect, const ScreenMapping& m, std::int32_t margin,
                             std::uint16_t leftOrigin, std::uint16_t rightOrigin) {
    if (rect.isNull()) {
        return {};
    }
    const auto left = static_cast<float>(rect.left(true));
    const auto right = static_cast<float>(rect.right(true));
    TargetRect result;
    result.left = static_cast<std::int32_t>(std::floor(mapped(left, roundedAnchor(m, leftOrigin), m)));
    result.right = static_cast<std::int32_t>(std::ceil(mapped(right, roundedAnchor(m, rightOrigin), m)));
    result.top = static_cast<std::int32_t>(std::round(static_cast<float>(rect.top(true)) * m.scale[1]));
    result.bottom = static_cast<std::int32_t>(std::round(static_cast<float>(rect.bottom(true)) * m.scale[1]));
    const auto step = static_cast<std::int32_t>(std::round(m.scale[1]));
    if (leftOrigin < kOriginNone) {
        result.left = snapped(result.left, step, margin);
    }
    if (rightOrigin < kOriginNone) {
        result.right = snapped(result.right, step, margin);
    }
    return result;
}

FloatViewport scaledViewport(const SubpixelRect& rect, const ScreenMapping& m, float margin, std::uint16_t leftOrigin,
                             std::uint16_t rightOrigin) {
    float x0 = std::round(mapped(static_cast<float>(rect.left(true)), exactAnchor(m, leftOrigin), m));
    float x1 = std::round(mapped(static_cast<float>(rect.right(true)), exactAnchor(m, rightOrigin), m));
    const float y0 = std::round(static_cast<float>(rect.top(true)) * m.scale[1]);
    const float y1 = std::round(static_cast<float>(rect.bottom(true)) * m.scale[1]);
    if (leftOrigin < kOriginNone) {
        x0 = x0 - std::fmod(x0, m.scale[1]) - margin;
    }
    if (rightOrigin < kOriginNone) {
        x1 = x1 - std::fmod(x1, m.scale[1]) - margin;
    }
    return {x0, y0, x1 - x0, y1 - y0, 0.0f, 1.0f};
}

std::array<float, 4> unpackColorRGBA8(std::uint32_t color) {
    auto channel = [color](int shift) { return static_cast<float>((color >> shift) & 0xFF) / 255.0f; };
    return {channel(24), channel(16), channel(8), channel(0)};
}

std::array<float, 4> unpackColorRGBA5551(std::uint16_t color) {
    auto channel = [color](int shift) {
        const std::uint32_t c = (color >> shift) & 0x1F;
        return static_cast<float>((c << 3) | (c >> 2)) / 255.0f;
    };
    return {channel(11), channel(6), channel(1), (color & 1) != 0 ? 1.0f : 0.0f};
}

float decodeFillDepth(std::uint16_t value) {
    const std::uint32_t exponent = value >> 13;
    const std::uint32_t mantissa = (value >> 2) & 0x7FF;
    const std::uint32_t shift = value < 0xC000 ? 6 - exponent : 0;
    const std::uint32_t depth = (mantissa << shift) + 0x40000 - (0x40000 >> exponent);
    // Depth images hold z / 2^18, as the shaders that bring RAM in and write depth back read them:
    // on any other scale a cleared depth written back would come out a step higher where a step
    // is one unit of z. The largest value clears to exactly 1.0, the far end of the depth range,
    // which writes back as the largest value all the same.
    constexpr std::uint32_t kLargest = 0x3FFFF;
    return depth == kLargest ? 1.0f : static_cast<float>(depth) / 262144.0f;
}

std::uint32_t packColorRGBA8(const std::array<float, 4>& color) {
    constexpr float kBelowTwo = 1.9999999f;  // 0x3FFFFFFF: a fraction of exactly one half stays below 1
    std::uint32_t packed = 0;
    for (float channel : color) {
        const float scaled = std::clamp(channel * 255.0f, 0.0f, 255.0f);
        const float whole = std::trunc(scaled);
        const float rounded = whole + std::trunc((scaled - whole) * kBelowTwo);
        packed = (packed << 8) | static_cast<std::uint32_t>(rounded);
    }
    return packed;
}

}  // namespace Prism
