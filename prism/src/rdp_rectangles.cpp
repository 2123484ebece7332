// Fill and texture rectangles, each a draw call of its own over a unit square, and batches of raw
// RDP triangles. Both keep the framebuffer pair's scissor union and drawn areas up to date.

#include "prism/rdp.h"

#include "formats/other_mode.h"
#include "prism/screen_bounds.h"
#include "prism/state.h"

#include <cstdlib>

namespace Prism {

namespace {

namespace mode_h = formats::gbi::other_mode_h;
constexpr std::int32_t kStretchLeft = -4096;
constexpr std::int32_t kStretchRight = 5376;
constexpr std::uint16_t kOriginStretch = 2051;

// Top-left, top-right, bottom-left, bottom-right, top-right, bottom-left.
constexpr std::array<Vector4, 6> kUnitSquare{{
    {-1, 1, 0, 1},
    {1, 1, 0, 1},
    {-1, -1, 0, 1},
    {1, -1, 0, 1},
    {1, 1, 0, 1},
    {-1, -1, 0, 1},
}};

std::int32_t roundedUp(std::int32_t quarterPixels) { return (quarterPixels + 3) >> 2; }

// Texel coordinate reached `pixels` whole pixels from the rectangle's edge.
float texelAt(std::int32_t pixels, std::int32_t step, std::int32_t start) {
    return static_cast<float>((pixels * 4 * step + start * 128) >> 7) / 32.0f;
}

}  // namespace

std::uint32_t RDP::cycleType() const { return formats::gbi::OtherModeHigh{otherModeHigh_}.cycle_type(); }

bool RDP::setTextureState(std::uint8_t on, std::uint8_t tile, std::uint8_t levels) {
    DrawCall& dc = state_.drawCall();
    if (dc.textureOn == on && dc.textureTile == tile && dc.textureLevels == levels) {
        return false;
    }
    dc.textureOn = on;
    dc.textureTile = tile;
    dc.textureLevels = levels;
    mark(kAttributeTexture);
    return true;
}

void RDP::texRect(std::int32_t ulx, std::int32_t uly, std::int32_t lrx, std::int32_t lry, std::uint8_t tile,
                  std::int16_t s, std::int16_t t, std::int16_t dsdx, std::int16_t dtdy, bool flip) {
    texRectWithAlign(ulx, uly, lrx, lry, tile, s, t, dsdx, dtdy, flip, rectAlign_);
}

void RDP::texRectWithAlign(std::int32_t ulx, std::int32_t uly, std::int32_t lrx, std::int32_t lry, std::uint8_t tile,
                           std::int16_t s, std::int16_t t, std::int16_t dsdx, std::int16_t dtdy, bool flip,
                           const AlignmentRecord& align) {
    setTextureState(1, tile & 7, 1);
    if (cycleType() == mode_h::kCycleCopy) {
        // Copy mode draws the last column and row and steps four texels per pixel.
        lrx |= 3;
        lry |= 3;
        dsdx = static_cast<std::int16_t>(dsdx >> 2);
    }
    drawRect(ulx, uly, lrx, lry, s, t, dsdx, dtdy, flip, align);
}

void RDP::fillRect(std::int32_t ulx, std::int32_t uly, std::int32_t lrx, std::int32_t lry) {
    fillRectWithAlign(ulx, uly, lrx, lry, rectAlign_);
}

void RDP::fillRectWithAlign(std::int32_t ulx, std::int32_t uly, std::int32_t lrx, std::int32_t lry,
                            const AlignmentRecord& align) {
    if (lrx < ulx || lry < uly) {
        return;
    }
    if (cycleType() == mode_h::kCycleFill || cycleType() == mode_h::kCycleCopy) {
        lrx |= 3;
        lry |= 3;
    }
    drawRect(ulx, uly, lrx, lry, 0, 0, 0, 0, false, align);
}

void RDP::growDrawnAreas(const SubpixelRect& rect) {
    const SubpixelRect& scissor = scissors_.top().rect;
    if (scissor.isNull()) {
        return;
    }
    FramebufferPair& pair = state_.workload().currentFramebufferPair();
    pair.scissorUnion.merge(scissor);
    const SubpixelRect drawn = scissor.intersection(rect);
    if (drawn.isNull()) {
        return;
    }
    pair.drawColorRect.merge(drawn);
    if (formats::gbi::OtherModeLow{otherModeLow_}.depth_update() != 0) {
        pair.drawDepthRect.merge(drawn);
    }
}

void RDP::drawRect(std::int32_t ulx, std::int32_t uly, std::int32_t lrx, std::int32_t lry, std::int16_t s,
                   std::int16_t t, std::int16_t dsdx, std::int16_t dtdy, bool flip, const AlignmentRecord& align) {
    state_.countWork(WorkKind::Rectangles);
    if (cycleType() == mode_h::kCycleFill || cycleType() == mode_h::kCycleCopy) {
        ulx &= ~3;
        uly &= ~3;
    }
    std::int32_t left = ulx + align.leftOffset;
    const std::int32_t top = uly + align.topOffset;
    std::int32_t right = lrx + align.rightOffset;
    std::int32_t bottom = lry + align.bottomOffset;
    const SubpixelRect& scissor = scissors_.top().rect;
    if (state_.enhancement().fixLRWithScissor && align.leftOrigin != 2049 && align.leftOrigin != 2050 &&
        !scissor.isNull()) {
        if (std::abs(right - scissor.lrx) < 5 && left < scissor.lrx) {
            right = scissor.lrx;
        }
        if (std::abs(bottom - scissor.lry) < 5 && top < scissor.lry) {
            bottom = scissor.lry;
        }
    }
    const std::int32_t unstretchedLeft = left;
    if (align.leftOrigin == kOriginStretch) {
        if (dsdx != 0 && dtdy != 0) {
            left = std::min(left, kStretchLeft);
            right = std::max(right, kStretchRight);
        } else {
            if (left > kStretchLeft && left <= 0) {
                left = kStretchLeft;
            }
            if (right >= 1276) {
                right = std::max(right, kStretchRight);
            }
        }
    }
    right = movedFromOrigin(right, align.rightOrigin);
    left = movedFromOrigin(left, align.leftOrigin);
    const SubpixelRect rect(left, top, right, bottom);
    if (rect.isEmpty()) {
        return;
    }

    checkFramebufferPair();
    state_.flush();
    FramebufferPair& pair = state_.workload().currentFramebufferPair();
    if (!pair.lastProjectionMatches(0, ProjectionType::Rectangle)) {
        state_.workload().addProjection(0, ProjectionType::Rectangle);
    }
    growDrawnAreas(rect);

    const bool changed = state_.flushIfChanged();
    DrawCall& dc = state_.drawCall();
    dc.rect = rect;
    dc.rectDsdx = static_cast<std::uint16_t>(dsdx);
    dc.rectDtdy = static_cast<std::uint16_t>(dtdy);
    dc.rectOriginLeft = align.leftOrigin;
    dc.rectOriginRight = align.rightOrigin;
    dc.rectKind = rectFlags_;
    dc.minWorldIndex = dc.maxWorldIndex = 0;
    if (changed) {
        state_.updateDrawCall();
    }

    std::int32_t w = roundedUp(right) - roundedUp(left);
    std::int32_t h = roundedUp(bottom) - roundedUp(top);
    if (flip) {
        std::swap(w, h);
    }
    const float x = (top & 3) != 0 ? static_cast<float>(dtdy >> 5) / 32.0f : 0.0f;
    float s0 = static_cast<float>(s) / 32.0f;
    const float t0 = static_cast<float>(t) / 32.0f + x;
    float s1 = texelAt(w, dsdx, s);
    const float t1 = texelAt(h, dtdy, t) + x;
    if (align.leftOrigin == kOriginStretch && !flip) {
        const float shift = std::ldexp(static_cast<float>((left - unstretchedLeft) * dsdx), -12);
        s0 += shift;
        s1 += shift;
    }
    const std::array<float, 2> a{s0, t0}, d{s1, t1};
    const std::array<float, 2> b = flip ? std::array<float, 2>{s0, t1} : std::array<float, 2>{s1, t0};
    const std::array<float, 2> c = flip ? std::array<float, 2>{s1, t0} : std::array<float, 2>{s0, t1};
    Workload& workload = state_.workload();
    workload.rectPositions.insert(workload.rectPositions.end(), kUnitSquare.begin(), kUnitSquare.end());
    workload.rectTexcoords.insert(workload.rectTexcoords.end(), {a, b, c, d, b, c});
    workload.rectColors.insert(workload.rectColors.end(), 6, Vector4{});
    dc.triangleCount += 2;

    if (rectFlags_ == 2 || scissor.isNull() || scissor.contains(rect)) {
        extendTileTexcoordBounds(s0, t0);
        extendTileTexcoordBounds(s1, t1);
        return;
    }
    const SubpixelRect visible = scissor.intersection(rect);
    if (visible.isNull()) {
        return;
    }
    std::array<std::int32_t, 2> dx{roundedUp(visible.ulx) - roundedUp(left), roundedUp(visible.lrx) - roundedUp(left)};
    std::array<std::int32_t, 2> dy{roundedUp(visible.uly) - roundedUp(top), roundedUp(visible.lry) - roundedUp(top)};
    if (flip) {
        std::swap(dx, dy);
    }
    for (int corner = 0; corner < 2; ++corner) {
        extendTileTexcoordBounds(texelAt(dx[corner], dsdx, s), texelAt(dy[corner], dtdy, t) + x);
    }
}

void RDP::drawTriangles(std::uint32_t count, const std::array<float, 4>* positions,
                        const std::array<float, 2>* texcoords, const std::array<float, 4>* colors, std::uint8_t tile,
                        std::uint8_t levels) {
    setTextureState(1, tile & 7, static_cast<std::uint8_t>(levels + 1));
    checkFramebufferPair();
    if (!state_.workload().currentFramebufferPair().lastProjectionMatches(0, ProjectionType::RawTriangles)) {
        state_.flush();
        state_.workload().addProjection(0, ProjectionType::RawTriangles);
    }
    const bool changed = state_.flushIfChanged();
    DrawCall& dc = state_.drawCall();
    dc.minWorldIndex = dc.maxWorldIndex = 0;
    if (changed) {
        state_.updateDrawCall();
    }
    state_.countWork(WorkKind::Triangles, count);
    const std::size_t vertices = 3 * static_cast<std::size_t>(count);
    Workload& workload = state_.workload();
    workload.rectPositions.insert(workload.rectPositions.end(), positions, positions + vertices);
    workload.rectTexcoords.insert(workload.rectTexcoords.end(), texcoords, texcoords + vertices);
    workload.rectColors.insert(workload.rectColors.end(), colors, colors + vertices);
    dc.triangleCount += count;
    growDrawnAreas(screenBounds(positions, vertices));
}

}  // namespace Prism
