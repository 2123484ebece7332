#pragma once
// How a console rectangle lands on a target wider than the console's screen, and the fill-colour
// and fill-depth conversions of the clears. Horizontal origins: 2048 none, below 2048 an anchor at
// origin / 1024 of the native width that moves outwards with the widened screen by `extension`.

#include <array>
#include <cstdint>

#include "prism/render/framebuffer_records.h"
#include "prism/subpixel_rect.h"

namespace Prism {

constexpr std::uint16_t kOriginNone = 2048;

struct ScreenMapping {
    std::array<float, 2> scale{1.0f, 1.0f};  // target pixels per native pixel
    std::uint32_t nativeWidth = 320;
    float horizontalScale = 1.0f;  // how much narrower than the target the content is drawn
    float extension = 1.0f;
};

// Whole target pixels covering the rectangle; all zeros for an inverted rectangle.
TargetRect scaledScissorRect(const SubpixelRect& rect, const ScreenMapping& mapping, std::int32_t margin,
                             std::uint16_t leftOrigin, std::uint16_t rightOrigin);
FloatViewport scaledViewport(const SubpixelRect& rect, const ScreenMapping& mapping, float margin,
                             std::uint16_t leftOrigin, std::uint16_t rightOrigin);

std::array<float, 4> unpackColorRGBA8(std::uint32_t color);
std::array<float, 4> unpackColorRGBA5551(std::uint16_t color);
// The console's compressed depth as a value in [0, 1].
float decodeFillDepth(std::uint16_t value);
// Rounds to nearest with exact halves rounded down; R in the top byte.
std::uint32_t packColorRGBA8(const std::array<float, 4>& color);

}  // namespace Prism
